#include "picture/list_box.h"

#include <QMouseEvent>

namespace qc {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    // Removing the highlighted row would otherwise hand the highlight to the next one, whose
    // template the box does not show. No scrolling here: a folder read takes rows away one by one.
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { syncHighlight(false); });
}

int ListBox::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.front().row();
}

int ListBox::shownRow() const {
    return m_shown.isValid() ? m_shown.row() : -1;
}

void ListBox::setShownRow(int row) {
    m_shown = row >= 0 && row < count() ? QPersistentModelIndex(model()->index(row, 0))
                                        : QPersistentModelIndex();
    refreshHighlight();
}

void ListBox::refreshHighlight() {
    syncHighlight(true);
}

void ListBox::syncHighlight(bool scroll) {
    const int row = shownRow();
    if (row >= 0 && !isRowHidden(row)) {
        if (selectedRow() != row || currentRow() != row)
            setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        if (scroll) scrollToItem(item(row));
    } else if (selectionModel()->hasSelection() || currentIndex().isValid()) {
        // No current row either: the arrow keys then start from the first row shown.
        selectionModel()->clear();
    }
}

void ListBox::userSelected() {
    const int row = selectedRow();
    m_shown = row >= 0 ? QPersistentModelIndex(model()->index(row, 0)) : QPersistentModelIndex();
    emit itemSelectedEvent();
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const {
    const auto command = QListWidget::selectionCommand(index, event);
    // Nothing under the pointer selects nothing, and Ctrl+click or Ctrl+Space on the selected
    // row keeps it: a selection that empties would leave a picture no row stands for.
    if (!index.isValid()) return QItemSelectionModel::NoUpdate;
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return command;
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    const int before = selectedRow();
    QListWidget::mousePressEvent(event);
    const bool onItem = event->button() == Qt::LeftButton && itemAt(event->position().toPoint());
    if (onItem || selectedRow() != before) userSelected();
}

void ListBox::mouseMoveEvent(QMouseEvent* event) {
    // A press dragged across rows moves the highlight; the picture follows it.
    const int before = selectedRow();
    QListWidget::mouseMoveEvent(event);
    if (selectedRow() != before) userSelected();
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
    const int before = selectedRow();
    QListWidget::mouseReleaseEvent(event);
    if (selectedRow() != before) userSelected();
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    const int before = selectedRow();
    QListWidget::keyPressEvent(event);
    if (selectedRow() != before) userSelected();
}

}  // namespace qc
