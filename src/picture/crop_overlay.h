#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

namespace qc {

class PictureBox;

// 裁剪: lies over the part of the picture box the user sees while a crop is chosen. A drag draws
// the rectangle; its corner and edge handles resize it and a drag inside moves it; Enter or a
// double-click inside applies it, Esc cancels. The rectangle is kept in the box's pixels, inside
// the box. Any change of the box's size or place (a new picture, a zoom) cancels the crop, since
// the rectangle would no longer lie over what the user chose.
class CropOverlay : public QWidget {
    Q_OBJECT
  public:
    // Over `box` within `visible` (the picture area, in the box's parent's coordinates).
    CropOverlay(PictureBox* box, const QRect& visible);
    ~CropOverlay() override;

    // The rectangle so far, in the box's coordinates; empty until one is drawn.
    QRect selection() const { return m_selection; }

  signals:
    // Once, then the overlay goes.
    void applied(const QRect& inBox);
    void cancelled();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    // Which part of the rectangle a drag holds: none, the inside, or an edge (a corner is two).
    enum Edge { None = 0, Left = 1, Right = 2, Top = 4, Bottom = 8, Inside = 16 };
    int edgeAt(QPoint inBox) const;
    QPoint toBox(QPoint inOverlay) const;
    QRect toOverlay(const QRect& inBox) const;
    void finish(bool apply);

    QPointer<PictureBox> m_box;
    QRect m_selection;
    int m_held = None;
    QPoint m_pressedAt;        // in the box
    QRect m_pressedSelection;  // the rectangle when the drag began
    bool m_done = false;
};

}  // namespace qc
