#pragma once

#include <QListWidget>

namespace qc {

// The template list's box: its item-selected event fires for the user's selections only: a press
// on an item (also on the one already selected), a drag across rows or a key that moves the
// selection. Program writes of the selection fire nothing. The mouse and keys can move the
// selection but never empty it, so the highlighted row is always the one last reported.
class ListBox : public QListWidget {
    Q_OBJECT
  public:
    explicit ListBox(QWidget* parent = nullptr) : QListWidget(parent) {}

    // The highlighted row, −1 when none.
    int selectedRow() const;

  signals:
    void itemSelectedEvent();

  protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace qc
