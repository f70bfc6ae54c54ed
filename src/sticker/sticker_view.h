#pragma once

#include <QPointF>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>

#include "meme/meme.h"
#include "meme/sticker_geometry.h"
#include "picture/formats/animation.h"

class QPainter;

namespace qc {

// One sticker over the picture: draws its layer as every export draws it and, while it is the
// current layer, a dashed frame, four corner handles and a turn handle above it. A drag moves it,
// a corner resizes it (keeping its proportions; Shift: free), the turn handle turns it (Shift:
// 15° steps). The layer's rect is in the coordinates of the widget's parent, the window, as a
// caption's box is; only the turned rect and, while current, its handles take the mouse, so a
// click beside a round sticker reaches what lies beneath.
class StickerView : public QWidget {
    Q_OBJECT
  public:
    StickerView(StickerLayer layer, QWidget* parent);

    const StickerLayer& layer() const { return m_layer; }
    void setLayer(StickerLayer layer);
    // Moves it by `delta` with the picture it lies on (a scroll).
    void moveBy(QPoint delta);

    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);

    // The part of the window where the picture shows: the sticker is seen only there.
    void setVisibleArea(std::function<QRect()> area);
    // Shapes itself to its layer again, as after the area it is seen in changed.
    void refit();

    // An animated sticker plays on its own delays while it is shown: the frame on show, 0 for a
    // still one.
    int frameIndex() const { return m_canvas ? std::max(m_canvas->frameIndex(), 0) : 0; }

  signals:
    // A press on it: it becomes the current layer.
    void pressed(qc::StickerView* view);
    // A drag, resize or turn ended with the sticker changed: one step to undo.
    void changed(qc::StickerView* view);
    void menuRequested(qc::StickerView* view, const QPoint& globalPos);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    enum class Grip { None, Body, TopLeft, TopRight, BottomRight, BottomLeft, Turn };
    Grip gripAt(QPointF inParent) const;
    QRect reach() const;  // what it may paint and take, in the parent's coordinates
    void updateCursor(Grip grip);

    // The sticker as drawn, made again only when more than its place changed: a drag then only
    // copies it. `m_drawnAt` is where its corner lies from the rect's corner.
    const QImage& drawn();
    // The whole widget as shown: the sticker and, while current, its frame and handles, at the
    // screen's pixel ratio, made again only when the drawing or the current layer changed.
    // `m_shownAt` is where its corner lies from the rect's corner.
    const QImage& shown();
    void paintFrame(QPainter& painter) const;
    // Starts the layer's animation from its first frame, or stops playing for a still one.
    void restartAnimation();
    void showNextFrame();

    // The frame on show of an animated sticker (premultiplied), drawn in place of the layer's
    // first frame; the layer itself keeps the first, as undo compares it.
    std::optional<AnimationCanvas> m_canvas;
    QImage m_frame;
    QTimer m_frameTimer;
    int m_delay = 0;  // milliseconds the frame on show stays up

    StickerLayer m_layer;
    QImage m_drawn;
    StickerLayer m_drawnFor;  // what m_drawn shows, its rect at the origin
    QPoint m_drawnAt;
    QImage m_shown;
    qint64 m_shownFor = 0;  // the drawing m_shown holds
    bool m_shownCurrent = false;
    QPoint m_shownAt;
    bool m_current = false;
    std::function<QRect()> m_area;
    Grip m_grip = Grip::None;
    QPointF m_pressedAt;     // in the parent's coordinates
    StickerLayer m_atPress;  // as it was when the drag began
};

}  // namespace qc
