#pragma once

#include <QString>
#include <atomic>
#include <optional>
#include <vector>

namespace qc {

class NameOrder;

// A picture file of the user's template folder: the name the list shows and its path.
struct TemplateFile {
    QString name;
    QString path;
};

// The pictures in `folder`, named as ListTemplateNames does and sorted by `order` (by plain
// text without one). Only regular files whose first bytes are those of a format we read are
// taken; hidden files (our own half-written saves among them), folders, devices and empty or
// over-large files are passed over. Stops early, with what it has, once `cancel` is set.
std::vector<TemplateFile> ScanTemplateFolder(const QString& folder, const std::atomic<bool>& cancel,
                                             const NameOrder* order);

// A template file's name: its file name without the last extension.
QString TemplateNameOf(const QString& path);

// Gives each file the name the list shows, different for every file: its TemplateNameOf, unless
// another file or a built-in row has the same one, or a file is called that in full ("9.png" and
// "9.jpg" copied in by hand), when it is listed by its whole file name, which no other row has.
void ListTemplateNames(std::vector<TemplateFile>& files);

// The first of `name`, "name (2)", "name (3)", … that no file in `folder` has as its name,
// whatever its extension, so a save or rename never makes two rows of the same name. Nothing
// when thousands are taken.
std::optional<QString> FreeTemplateName(const QString& folder, const QString& name);

}  // namespace qc
