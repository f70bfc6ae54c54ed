#pragma once

#include <QStyledItemDelegate>

namespace qc {

// How a template list row shows which part of the list it is in: a favourite's name after a ★,
// 最近使用 beside the first of the recent templates, and a line where the rest of the list begins.
// The row's text stays the template's name, for finding by typing and for screen readers.
class TemplateRowLook : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace qc
