#include "shell/command_line_file.h"

#include <QDir>
#include <QWidget>

#include "picture/drop_target.h"
#include "shell/controls.h"

namespace qc {

QString CommandLineDropText(const QStringList& arguments, const QString& startFolder) {
    QStringList paths;
    const QDir start(startFolder);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].isEmpty()) continue;
        paths.append(QDir::cleanPath(start.absoluteFilePath(arguments[i])));
    }
    return paths.isEmpty() ? QString() : DroppedFileText(paths);
}

void OpenCommandLineFiles(Controls& ui, const QString& dropText) {
    if (dropText.isEmpty()) return;
    // Through the drop object's own event, so whatever a drop does (box size, read-outs, a GIF
    // that plays) happens here too.
    emit ui.dropTarget->fileReceived(dropText);
}

}  // namespace qc
