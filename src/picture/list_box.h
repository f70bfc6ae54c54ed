#pragma once

#include <QListWidget>
#include <QPersistentModelIndex>

namespace qc {

// The template list's box: its item-selected event fires for the user's selections only: a press
// on an item (also on the one already selected), a drag across rows or a key that moves the
// selection. Program writes of the selection fire nothing. The mouse and keys can move the
// selection but never empty it, so the highlighted row is always the one last reported.
//
// The box also knows which row's template the picture box shows, if any, and keeps the highlight
// on that row alone: while the row is hidden, or when the picture came from elsewhere or its row
// went away, nothing is highlighted, and the highlight comes back with the row.
class ListBox : public QListWidget {
    Q_OBJECT
  public:
    explicit ListBox(QWidget* parent = nullptr);

    // The highlighted row, −1 when none.
    int selectedRow() const;

    // The row whose template the picture box shows, −1 when none; it follows the row as rows
    // before it come and go.
    int shownRow() const;
    // A program write, firing nothing: the highlight follows.
    void setShownRow(int row);
    // Puts the highlight back on the shown row, or on nothing, after rows were hidden or shown.
    void refreshHighlight();

  signals:
    void itemSelectedEvent();

  protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void userSelected();
    void syncHighlight(bool scroll);

    QPersistentModelIndex m_shown;
};

}  // namespace qc
