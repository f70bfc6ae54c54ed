#pragma once

#include <Qt>

namespace qc {

// What a template list row stands for, kept on the row itself so that it holds wherever the row
// is moved (favourites and recent templates come first): a built-in's place in the catalogue,
// or a user template's file.
inline constexpr int kCatalogIndexRole = Qt::UserRole + 2;
inline constexpr int kTemplatePathRole = Qt::UserRole + 1;

// Which part of the list a row is in, for drawing: see TemplateListOrder.
inline constexpr int kListSectionRole = Qt::UserRole + 3;
enum class ListSection { Rest = 0, Favourite = 1, Recent = 2 };

}  // namespace qc
