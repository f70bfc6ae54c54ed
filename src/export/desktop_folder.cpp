#include "export/desktop_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace qc {

std::string DesktopFolder() {
    // Qt follows the XDG rules, including their $HOME/Desktop default.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString folder =
        !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
    return QFile::encodeName(QDir::cleanPath(folder)).toStdString();
}

}  // namespace qc
