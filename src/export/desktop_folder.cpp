/*
 * Finds the folders that exports are written to. Both are cleaned paths in file-system encoding.
 */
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

std::string CopiedFilesFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // Only names the folder; nothing here creates it.
    return QFile::encodeName(QDir::cleanPath(cache + QStringLiteral("/quipcanvas"))).toStdString();
}

}  // namespace qc
