#pragma once

#include <QImage>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "meme/meme.h"

namespace qc {

// One face in a template's slot: draws its layer as every export draws it, and takes the mouse
// inside the slot's ellipse only. A drag moves the picture within the slot, the wheel zooms it
// about the pointer (never below covering the ellipse), Shift+wheel moves the black-and-white
// threshold; Ctrl+wheel is the picture's zoom and goes to the box. The layer is kept in the
// box's coordinates and follows the box as it scrolls and zooms.
class FaceView : public QWidget {
    Q_OBJECT
  public:
    FaceView(FaceLayer layer, QWidget* box, QWidget* parent);

    // In the box's coordinates, as the meme holds it.
    const FaceLayer& layer() const { return m_layer; }
    void setLayer(FaceLayer layer);

    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);

    // The part of the window where the picture shows: the face is seen only there.
    void setVisibleArea(std::function<QRect()> area);
    // Places and shapes itself over the box again.
    void refit();

  signals:
    void pressed(qc::FaceView* view);
    // A drag ended with the face moved: one step to undo.
    void changed(qc::FaceView* view);
    // One notch of the wheel changed the face (zoom, or the threshold); a run of them ends
    // with wheelRested once the wheel has been still for a moment.
    void wheeled(qc::FaceView* view, bool threshold);
    void wheelRested(qc::FaceView* view);
    void menuRequested(qc::FaceView* view, const QPoint& globalPos);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    QPointF inBox(QPointF local) const;
    const QImage& drawn();

    FaceLayer m_layer;
    QWidget* m_box;
    QSize m_forBox;  // the box size the layer was made for; a zoom scales it
    std::function<QRect()> m_area;
    bool m_current = false;
    // The face as drawn, made again only when it or the part shown changed.
    QImage m_drawn;
    FaceLayer m_drawnFor;
    QRect m_drawnPart;  // what m_drawn covers, in the box's coordinates
    bool m_dragging = false;
    QPointF m_pressedAt;  // in the box's coordinates
    FaceLayer m_atPress;
    int m_wheelEighths = 0;
    QTimer m_rest;
};

}  // namespace qc
