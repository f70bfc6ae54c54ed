/*
 * A row delegate that reads each row's kListSectionRole. initStyleOption prefixes a favourite's
 * drawn text with a star, changing only the option and not the item. paint draws the normal row
 * first, then a line along the top of any row whose section differs from the row above, with the
 * 最近使用 label where the recent section begins.
 */
#include "picture/template_row_look.h"

#include <QPainter>

#include "picture/template_rows.h"

namespace qc {
namespace {

ListSection SectionOf(const QModelIndex& index) {
    // A row that was never tagged reads as 0, which is Rest.
    return ListSection(index.data(kListSectionRole).toInt());
}

}  // namespace

void TemplateRowLook::initStyleOption(QStyleOptionViewItem* option,
                                      const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (SectionOf(index) == ListSection::Favourite)
        option->text = QStringLiteral("★ ") + option->text;
}

void TemplateRowLook::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const ListSection section = SectionOf(index);
    // The first row has no row above, so it gets no line; only section changes further down get
    // one.
    const QModelIndex above = index.siblingAtRow(index.row() - 1);
    if (!above.isValid() || SectionOf(above) == section) return;
    painter->save();
    painter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
    if (section == ListSection::Recent) {
        QFont small = option.font;
        // The label is drawn at 85% of the row's font size, right-aligned 4 pixels inside the row.
        small.setPointSizeF(small.pointSizeF() * 0.85);
        painter->setFont(small);
        painter->drawText(option.rect.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                          QStringLiteral("最近使用"));
    }
    // A line between the parts of the list.
    painter->drawLine(option.rect.topLeft(), option.rect.topRight());
    painter->restore();
}

}  // namespace qc
