#pragma once

#include <QString>
#include <atomic>
#include <vector>

namespace qc {

// A picture file of the user's template folder: the name the list shows and its path.
struct TemplateFile {
    QString name;
    QString path;
};

// The pictures in `folder`, sorted by name as people expect (NameOrder). Only regular files whose
// first bytes are those of a format we read are taken; hidden files (our own half-written saves
// among them), folders, devices and empty or over-large files are passed over. Stops early, with
// what it has, once `cancel` is set.
std::vector<TemplateFile> ScanTemplateFolder(const QString& folder,
                                             const std::atomic<bool>& cancel);

// The name a template file is listed under: its file name without the last extension.
QString TemplateNameOf(const QString& path);

}  // namespace qc
