#include "picture/screen_region_picker.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace qc {

ScreenRegionPicker::ScreenRegionPicker(QPixmap screen, const QRect& geometry)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_screen(std::move(screen)) {
    setWindowTitle(QStringLiteral("截图"));
    // The main window is hidden meanwhile; closing this one must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setCursor(Qt::CrossCursor);
    setGeometry(geometry);
}

QImage ScreenRegionPicker::regionOf(const QRect& inWindow) const {
    const qreal ratio = m_screen.devicePixelRatio();
    const QRect pixels(
        QPoint(int(std::lround(inWindow.left() * ratio)), int(std::lround(inWindow.top() * ratio))),
        QSize(int(std::lround(inWindow.width() * ratio)),
              int(std::lround(inWindow.height() * ratio))));
    const QRect inside = pixels.intersected(QRect(QPoint(), m_screen.size()));
    if (inside.isEmpty()) return {};
    QImage region = m_screen.copy(inside).toImage();
    region.setDevicePixelRatio(1);
    return region;
}

QRect ScreenRegionPicker::selection() const {
    // The pointer's end points bound the rectangle: a drag from (10, 10) to (20, 20), either
    // way, takes 10 × 10 pixels.
    const QPoint topLeft(std::min(m_from.x(), m_to.x()), std::min(m_from.y(), m_to.y()));
    const QPoint bottomRight(std::max(m_from.x(), m_to.x()), std::max(m_from.y(), m_to.y()));
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

void ScreenRegionPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(rect(), m_screen);
    // Dimmed but for the rectangle, so the user sees what will be taken.
    QRegion dim(rect());
    if (m_dragging) dim -= QRegion(selection());
    painter.setClipRegion(dim);
    painter.fillRect(rect(), QColor(0, 0, 0, 96));
    painter.setClipping(false);
    if (m_dragging) {
        painter.setPen(QPen(QColor(0, 120, 215), 1));
        const QRect shown = selection();
        if (!shown.isEmpty()) painter.drawRect(shown.adjusted(0, 0, -1, -1));
    }
}

void ScreenRegionPicker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    activateWindow();
    raise();
    // Esc must reach us even where no window manager gives the focus; the grab needs the window
    // mapped, which happens after this.
    QTimer::singleShot(0, this, [this] { grabKeyboard(); });
}

void ScreenRegionPicker::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        emit cancelled();
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    m_from = m_to = event->position().toPoint();
    m_dragging = true;
    update();
}

void ScreenRegionPicker::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) return;
    m_to = event->position().toPoint();
    update();
}

void ScreenRegionPicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging) return;
    m_to = event->position().toPoint();
    m_dragging = false;
    update();
    const QRect taken = selection();
    if (taken.isEmpty()) return;
    const QImage region = regionOf(taken);
    if (!region.isNull()) emit regionChosen(region);
}

void ScreenRegionPicker::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit cancelled();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Closed by the window manager, it gives up too, or the hidden main window would never return.
void ScreenRegionPicker::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit cancelled();
}

}  // namespace qc
