#include "sticker/sticker_view.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <cmath>

#include "base/qimage_view.h"
#include "meme/render_meme.h"

namespace qc {
namespace {

constexpr double kHandleHalf = 4;     // a corner handle is 8 × 8 pixels
constexpr double kTurnDistance = 22;  // from the top edge to the turn handle's centre
constexpr double kTurnRadius = 5;
constexpr double kGrabSlack = 3;  // handles are a little easier to hit than to see

QPolygonF Outline(const StickerLayer& layer) {
    const auto corners = StickerCorners(layer);
    return QPolygonF({corners[0], corners[1], corners[2], corners[3]});
}

QRectF HandleRect(QPointF centre, double half) {
    return {centre.x() - half, centre.y() - half, half * 2, half * 2};
}

QPointF TopMiddle(const StickerLayer& layer) {
    return TurnHandlePoint(layer, 0);
}

}  // namespace

StickerView::StickerView(StickerLayer layer, QWidget* parent)
    : QWidget(parent), m_layer(std::move(layer)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("贴图"));
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, &StickerView::showNextFrame);
    restartAnimation();
    refit();
}

void StickerView::setLayer(StickerLayer layer) {
    const bool samePicture = layer.picture.animation == m_layer.picture.animation;
    m_layer = std::move(layer);
    if (!samePicture) restartAnimation();
    refit();
    update();
}

void StickerView::restartAnimation() {
    m_frameTimer.stop();
    m_canvas.reset();
    m_frame = QImage();
    const auto& animation = m_layer.picture.animation;
    if (!animation || animation->frames().size() < 2) return;
    auto canvas = AnimationCanvas::CreateClear(animation);
    // Without a canvas it stays on its first frame, as it exports when it cannot play.
    if (!canvas) return;
    m_canvas.emplace(std::move(canvas.value()));
    showNextFrame();
}

void StickerView::showNextFrame() {
    if (!m_canvas) return;
    m_delay = m_canvas->advance();
    m_frame = ImageView(m_canvas->canvas()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Only the sticker's own widget repaints, from a drawing made once per frame.
    update();
    if (isVisible()) m_frameTimer.start(m_delay);
}

void StickerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The frame on show gets its whole delay again; a hidden sticker did not play meanwhile.
    if (m_canvas && !m_frameTimer.isActive()) m_frameTimer.start(m_delay);
}

void StickerView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_frameTimer.stop();
}

void StickerView::moveBy(QPoint delta) {
    m_layer.rect.translate(delta);
    refit();
}

void StickerView::setCurrent(bool current) {
    if (m_current == current) return;
    m_current = current;
    refit();
    update();
}

void StickerView::setVisibleArea(std::function<QRect()> area) {
    m_area = std::move(area);
    refit();
}

QRect StickerView::reach() const {
    QRectF reach = Outline(m_layer).boundingRect().adjusted(-2, -2, 2, 2);
    if (m_current) {
        // A rect with area: uniting with an empty one would change nothing.
        reach |= HandleRect(TurnHandlePoint(m_layer, kTurnDistance), 1);
        const double grow = kHandleHalf + kTurnRadius + kGrabSlack;
        reach.adjust(-grow, -grow, grow, grow);
    }
    return reach.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void StickerView::refit() {
    const QRect place = reach();
    setGeometry(place);
    // What takes the mouse: the turned rect and, while current, its handles; then only what the
    // picture area shows.
    // A pixel more all round for the antialiased edge, two for the frame drawn on it.
    StickerLayer grown = m_layer;
    const int edge = m_current ? 2 : 1;
    grown.rect.adjust(-edge, -edge, edge, edge);
    QRegion shape(Outline(grown).translated(-place.topLeft()).toPolygon());
    if (m_current) {
        const double half = kHandleHalf + kGrabSlack;
        for (const QPointF& corner : StickerCorners(m_layer))
            shape += HandleRect(corner - place.topLeft(), half).toAlignedRect();
        const QPointF turn = TurnHandlePoint(m_layer, kTurnDistance) - place.topLeft();
        shape += HandleRect(turn, kTurnRadius + kGrabSlack).toAlignedRect();
        // The line to the turn handle is drawn, and dragging it should not fall through.
        shape += QRectF(TopMiddle(m_layer), TurnHandlePoint(m_layer, kTurnDistance))
                     .normalized()
                     .adjusted(-2, -2, 2, 2)
                     .translated(-place.topLeft())
                     .toAlignedRect();
    }
    if (m_area) shape &= QRegion(m_area().translated(-place.topLeft()));
    // An empty mask would mean no mask at all; one pixel beside the widget shows nothing.
    if (shape.isEmpty()) shape = QRegion(-1, -1, 1, 1);
    setMask(shape);
}

const QImage& StickerView::drawn() {
    StickerLayer key = m_layer;
    key.rect.moveTopLeft(QPoint(0, 0));
    if (!m_frame.isNull()) key.image = m_frame;
    if (!m_drawn.isNull() && key == m_drawnFor) return m_drawn;
    // Drawn at the rect's own place, so the pixels are those every export draws there; moved by
    // whole pixels they stay the same.
    const QRect bounds = m_layer.bounds();
    m_drawn = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    m_drawn.fill(Qt::transparent);
    QPainter painter(&m_drawn);
    painter.translate(-bounds.topLeft());
    StickerLayer shown = m_layer;
    shown.image = key.image;
    PaintMemeLayer(painter, shown);
    m_drawnFor = key;
    m_drawnAt = bounds.topLeft() - m_layer.rect.topLeft();
    return m_drawn;
}

const QImage& StickerView::shown() {
    const QImage& sticker = drawn();
    const qreal ratio = devicePixelRatioF();
    if (!m_shown.isNull() && !sticker.isNull() && m_shownFor == sticker.cacheKey() &&
        m_shownCurrent == m_current && m_shown.devicePixelRatio() == ratio)
        return m_shown;
    // The frame and handles are antialiased and dashed, which costs more to draw than the sticker
    // itself; drawn once with it, a drag copies one image.
    const QRect place = reach();
    m_shown = QImage((QSizeF(place.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    m_shown.setDevicePixelRatio(ratio);
    m_shown.fill(Qt::transparent);
    QPainter painter(&m_shown);
    painter.translate(-place.topLeft());
    if (!sticker.isNull()) painter.drawImage(m_layer.rect.topLeft() + m_drawnAt, sticker);
    if (m_current) paintFrame(painter);
    m_shownFor = sticker.cacheKey();
    m_shownCurrent = m_current;
    m_shownAt = place.topLeft() - m_layer.rect.topLeft();
    return m_shown;
}

void StickerView::paintFrame(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF outline = Outline(m_layer);
    // Dashes of both colours, so the frame shows over dark and light pictures alike.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawPolygon(outline);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawPolygon(outline);
    const QPointF turn = TurnHandlePoint(m_layer, kTurnDistance);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(TopMiddle(m_layer), turn);
    painter.setBrush(Qt::white);
    for (const QPointF& corner : StickerCorners(m_layer))
        painter.drawRect(HandleRect(corner, kHandleHalf));
    painter.drawEllipse(turn, kTurnRadius, kTurnRadius);
}

void StickerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.translate(-pos());
    const QImage& image = shown();
    painter.drawImage(m_layer.rect.topLeft() + m_shownAt, image);
}

StickerView::Grip StickerView::gripAt(QPointF at) const {
    if (m_current) {
        const double half = kHandleHalf + kGrabSlack;
        if (QLineF(at, TurnHandlePoint(m_layer, kTurnDistance)).length() <=
            kTurnRadius + kGrabSlack)
            return Grip::Turn;
        const auto corners = StickerCorners(m_layer);
        const Grip grips[] = {Grip::TopLeft, Grip::TopRight, Grip::BottomRight, Grip::BottomLeft};
        for (int i = 0; i < 4; ++i)
            if (HandleRect(corners[std::size_t(i)], half).contains(at)) return grips[i];
    }
    return Outline(m_layer).containsPoint(at, Qt::OddEvenFill) ? Grip::Body : Grip::None;
}

void StickerView::updateCursor(Grip grip) {
    switch (grip) {
        case Grip::Body:
            setCursor(Qt::SizeAllCursor);
            return;
        case Grip::Turn:
            setCursor(Qt::CrossCursor);
            return;
        case Grip::None:
            unsetCursor();
            return;
        default:
            break;
    }
    // The diagonal cursor nearest to the handle's direction from the centre.
    const auto corners = StickerCorners(m_layer);
    const QPointF centre = QRectF(m_layer.rect).center();
    const int index = int(grip) - int(Grip::TopLeft);
    const QPointF away = corners[std::size_t(index)] - centre;
    const bool falling = (away.x() < 0) == (away.y() < 0);
    setCursor(falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
}

void StickerView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const QPointF at = mapToParent(event->position());
    emit pressed(this);
    m_grip = gripAt(at);
    if (m_grip == Grip::None) m_grip = Grip::Body;
    m_pressedAt = at;
    m_atPress = m_layer;
    updateCursor(m_grip);
    event->accept();
}

void StickerView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = mapToParent(event->position());
    if (m_grip == Grip::None || !(event->buttons() & Qt::LeftButton)) {
        updateCursor(gripAt(at));
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    StickerLayer moved = m_atPress;
    switch (m_grip) {
        case Grip::Body: {
            QPointF delta = at - m_pressedAt;
            // The middle stays over the picture, so the sticker can always be grabbed again.
            if (m_area) {
                const QRect area = m_area();
                const QPointF centre = QRectF(m_atPress.rect).center() + delta;
                const QPointF kept(
                    std::clamp(centre.x(), double(area.left()), double(area.right())),
                    std::clamp(centre.y(), double(area.top()), double(area.bottom())));
                delta += kept - centre;
            }
            moved.rect.translate(delta.toPoint());
            break;
        }
        case Grip::Turn:
            moved.angle = AngleTowards(m_atPress, at, shift);
            break;
        default:
            moved.rect = ResizedByCorner(m_atPress, StickerCorner(int(m_grip) - int(Grip::TopLeft)),
                                         at, shift);
            break;
    }
    if (moved == m_layer) return;
    m_layer = std::move(moved);
    refit();
    update();
}

void StickerView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_grip == Grip::None)
        return QWidget::mouseReleaseEvent(event);
    m_grip = Grip::None;
    updateCursor(gripAt(mapToParent(event->position())));
    if (!(m_layer == m_atPress)) emit changed(this);
}

void StickerView::contextMenuEvent(QContextMenuEvent* event) {
    emit menuRequested(this, event->globalPos());
    event->accept();
}

}  // namespace qc
