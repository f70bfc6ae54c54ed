#include "face/face_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "meme/face_geometry.h"
#include "meme/render_meme.h"

namespace qc {
namespace {

constexpr int kNotch = 120;             // eighths of a degree in one wheel notch
constexpr double kZoomPerNotch = 1.1;   // a tenth more or less per notch
constexpr int kThresholdPerNotch = 8;   // of 0..255: a few notches visibly change the look
constexpr int kRestMilliseconds = 600;  // a wheel still this long ends its undo step

// The ellipse's outline in the box's coordinates.
QPainterPath Outline(const FaceLayer& face) {
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), face.radiusX, face.radiusY);
    return FaceTransform(face).map(path);
}

}  // namespace

FaceView::FaceView(FaceLayer layer, QWidget* box, QWidget* parent)
    : QWidget(parent), m_layer(std::move(layer)), m_box(box), m_forBox(box->size()) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QStringLiteral("脸部"));
    setCursor(Qt::SizeAllCursor);
    m_rest.setSingleShot(true);
    m_rest.setInterval(kRestMilliseconds);
    connect(&m_rest, &QTimer::timeout, this, [this] { emit wheelRested(this); });
    box->installEventFilter(this);
    refit();
}

void FaceView::setLayer(FaceLayer layer) {
    m_layer = std::move(layer);
    m_forBox = m_box->size();
    refit();
    update();
}

void FaceView::setCurrent(bool current) {
    if (m_current == current) return;
    m_current = current;
    update();
}

void FaceView::setVisibleArea(std::function<QRect()> area) {
    m_area = std::move(area);
    refit();
}

QPointF FaceView::inBox(QPointF local) const {
    return local + QPointF(pos() - m_box->pos());
}

void FaceView::refit() {
    // A zoomed box scales the face with the picture it lies on.
    if (m_box->size() != m_forBox && !m_forBox.isEmpty()) {
        m_layer = ScaledFace(m_layer, double(m_box->width()) / m_forBox.width(),
                             double(m_box->height()) / m_forBox.height());
        m_forBox = m_box->size();
    }
    const QRect place = m_layer.bounds().translated(m_box->pos());
    setGeometry(place);
    // Only the ellipse takes the mouse, and only where the picture area shows it.
    QRegion shape(Outline(m_layer)
                      .translated(QPointF(m_box->pos() - place.topLeft()))
                      .toFillPolygon()
                      .toPolygon());
    if (m_area) shape &= QRegion(m_area().translated(-place.topLeft()));
    // An empty mask would mean no mask at all; one pixel beside the widget shows nothing.
    if (shape.isEmpty()) shape = QRegion(-1, -1, 1, 1);
    setMask(shape);
}

const QImage& FaceView::drawn() {
    // Only the part the picture area shows: a face on a box zoomed far is far larger than that.
    QRect part = m_layer.bounds();
    if (m_area) part &= m_area().translated(-m_box->pos());
    if (!m_drawn.isNull() && m_layer == m_drawnFor && part == m_drawnPart) return m_drawn;
    m_drawnFor = m_layer;
    m_drawnPart = part;
    m_drawn = QImage();
    if (part.isEmpty()) return m_drawn;
    // Drawn at its own place in the box, so the pixels are those every export draws there.
    m_drawn = QImage(part.size(), QImage::Format_ARGB32_Premultiplied);
    m_drawn.fill(Qt::transparent);
    QPainter painter(&m_drawn);
    painter.translate(-part.topLeft());
    PaintMemeLayer(painter, m_layer);
    return m_drawn;
}

bool FaceView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        refit();
    return QWidget::eventFilter(watched, event);
}

void FaceView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage& face = drawn();
    if (!face.isNull()) painter.drawImage(m_drawnPart.topLeft() + m_box->pos() - pos(), face);
    if (!m_current) return;
    // Dashes of both colours, so the slot shows over dark and light faces alike.
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = Outline(m_layer).translated(QPointF(m_box->pos() - pos()));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawPath(outline);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawPath(outline);
}

void FaceView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    emit pressed(this);
    m_dragging = true;
    m_pressedAt = inBox(event->position());
    m_atPress = m_layer;
    event->accept();
}

void FaceView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) return;
    // The drag in the slot's own frame, so a turned slot moves the face the way the mouse goes.
    const QPointF delta =
        InSlotFrame(m_atPress, inBox(event->position())) - InSlotFrame(m_atPress, m_pressedAt);
    FaceLayer moved = m_layer;
    moved.offset = ClampedFaceOffset(moved, m_atPress.offset + delta);
    if (moved == m_layer) return;
    m_layer = std::move(moved);
    update();
}

void FaceView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging) return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    if (!(m_layer == m_atPress)) emit changed(this);
}

void FaceView::wheelEvent(QWheelEvent* event) {
    const Qt::KeyboardModifiers keys = event->modifiers();
    if (keys & Qt::ControlModifier) {
        // The picture's own zoom: handed to the box, where the picture's wheel listens.
        const QPointF at = m_box->mapFromGlobal(event->globalPosition());
        QWheelEvent passed(at, event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                           event->buttons(), keys, event->phase(), event->inverted());
        QApplication::sendEvent(m_box, &passed);
        return;
    }
    event->accept();
    const QPoint angle = event->angleDelta();
    // Some desktops turn Shift+wheel sideways.
    m_wheelEighths += angle.y() != 0 ? angle.y() : angle.x();
    const int notches = m_wheelEighths / kNotch;
    m_wheelEighths %= kNotch;
    if (notches == 0) return;
    const bool threshold = keys & Qt::ShiftModifier;
    FaceLayer changed = m_layer;
    if (threshold) {
        if (!changed.blackAndWhite) return;
        // Up darkens: more of the face falls below the threshold.
        changed.threshold = std::clamp(changed.threshold + notches * kThresholdPerNotch, 0, 255);
    } else {
        changed = ZoomedFace(changed, changed.zoom * std::pow(kZoomPerNotch, notches),
                             InSlotFrame(m_layer, inBox(event->position())));
    }
    if (changed == m_layer) return;
    m_layer = std::move(changed);
    update();
    emit wheeled(this, threshold);
    m_rest.start();
}

void FaceView::contextMenuEvent(QContextMenuEvent* event) {
    emit menuRequested(this, event->globalPos());
    event->accept();
}

}  // namespace qc
