#include "picture/picture_wheel.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace qc {
namespace {

// One wheel notch is 120 eighths of a degree; a line is 20 pixels, as Qt's scroll areas take it.
constexpr int kNotch = 120;
constexpr int kLinePixels = 20;

}  // namespace

PictureWheel::PictureWheel(QWidget* window) : QObject(window), m_window(window) {}

void PictureWheel::watch(QWidget* widget) {
    if (widget) widget->installEventFilter(this);
}

bool PictureWheel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || !m_window) return QObject::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const auto* widget = static_cast<QWidget*>(watched);
    const Qt::KeyboardModifiers keys = wheel->modifiers();
    const QPoint angle = wheel->angleDelta();
    if (keys & Qt::ControlModifier) {
        m_zoomEighths += angle.y() != 0 ? angle.y() : angle.x();
        const int steps = m_zoomEighths / kNotch;
        m_zoomEighths %= kNotch;
        const QPoint at = widget->mapTo(m_window, wheel->position().toPoint());
        if (steps != 0) emit zoomRequested(steps, at);
        return true;
    }
    // A touchpad says how far in pixels; a wheel in notches of a few lines.
    QPoint moved = wheel->pixelDelta();
    if (moved.isNull()) moved = angle * QApplication::wheelScrollLines() * kLinePixels / kNotch;
    // Shift turns an up-and-down wheel sideways, as everywhere on the desktop.
    if ((keys & Qt::ShiftModifier) && moved.x() == 0) moved = {moved.y(), 0};
    // Turning the wheel away shows what lies further up: the picture moves down under the view.
    if (!moved.isNull()) emit scrollRequested(-moved);
    return true;
}

}  // namespace qc
