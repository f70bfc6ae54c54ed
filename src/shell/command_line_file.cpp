#include "shell/command_line_file.h"

#include <QDir>

#include "picture/drop_target.h"
#include "picture/picture_controls.h"

namespace qc {

QStringList CommandLineFiles(const QStringList& arguments, const QString& startFolder) {
    QStringList paths;
    const QDir start(startFolder);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].isEmpty()) continue;
        paths.append(QDir::cleanPath(start.absoluteFilePath(arguments[i])));
    }
    return paths;
}

void OpenCommandLineFiles(PictureControls& ui, const QStringList& paths) {
    if (paths.isEmpty()) return;
    // Through the drop object's own event, so whatever a drop does (box size, read-outs, a GIF
    // that plays) happens here too.
    emit ui.dropTarget->fileReceived(paths);
}

}  // namespace qc
