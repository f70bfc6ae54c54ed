#pragma once

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace qc {

// A frameless window over a whole screen showing that screen as it was grabbed, frozen, on which
// the user drags a rectangle: the part of the grab under it is chosen. Esc or a right click
// gives up, and so does closing it. A click without a drag chooses nothing and waits for a drag.
class ScreenRegionPicker : public QWidget {
    Q_OBJECT
  public:
    // `screen` is the grab; `geometry` is where the screen lies, in logical pixels.
    ScreenRegionPicker(QPixmap screen, const QRect& geometry);

    // The grab's pixels under a rectangle of this window (its device pixel ratio applied).
    QImage regionOf(const QRect& inWindow) const;

  signals:
    void regionChosen(const QImage& region);
    void cancelled();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QRect selection() const;

    QPixmap m_screen;
    QPoint m_from;
    QPoint m_to;
    bool m_dragging = false;
};

}  // namespace qc
