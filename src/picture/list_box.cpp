#include "picture/list_box.h"

#include <QMouseEvent>

namespace qc {

int ListBox::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.front().row();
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
    if (onItem || selectedRow() != before) emit itemSelectedEvent();
}

void ListBox::mouseMoveEvent(QMouseEvent* event) {
    // A press dragged across rows moves the highlight; the picture follows it.
    const int before = selectedRow();
    QListWidget::mouseMoveEvent(event);
    if (selectedRow() != before) emit itemSelectedEvent();
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
    const int before = selectedRow();
    QListWidget::mouseReleaseEvent(event);
    if (selectedRow() != before) emit itemSelectedEvent();
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    const int before = selectedRow();
    QListWidget::keyPressEvent(event);
    if (selectedRow() != before) emit itemSelectedEvent();
}

}  // namespace qc
