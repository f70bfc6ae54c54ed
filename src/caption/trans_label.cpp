#include "caption/trans_label.h"

#include <QColor>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "base/control_geometry.h"

namespace qc {
int ModifierKeys(Qt::KeyboardModifiers modifiers) {
    int keys = 0;
    if (modifiers & Qt::ControlModifier) keys |= 1;
    if (modifiers & Qt::ShiftModifier) keys |= 2;
    if (modifiers & Qt::AltModifier) keys |= 4;
    return keys;
}

TransLabel::TransLabel(QWidget* parent) : QWidget(parent) {
    // No background: Qt paints the parent and the siblings beneath before the label.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // Pointer messages over a control are not the main window's (only the drag grab routes
    // them there).
    setAttribute(Qt::WA_NoMousePropagation);
}

TransLabel::~TransLabel() = default;

void TransLabel::changed() {
    update();
}

const CaptionText& TransLabel::text() const {
    if (m_caption.size() != size()) m_caption.setSize(size());
    return m_caption;
}

void TransLabel::setCaptionText(const QString& text) {
    m_caption.setText(text);
    changed();
}

void TransLabel::setStyle(CaptionStyle style) {
    m_caption.setStyle(std::move(style));
    changed();
}

void TransLabel::setFontDescription(std::optional<FontDescription> description) {
    m_caption.setFont(std::move(description));
    changed();
}

void TransLabel::setTextColour(const QColor& colour) {
    m_caption.setColour(colour);
    changed();
}

void TransLabel::setHorizontalAlignment(int alignment) {
    m_caption.setHorizontalAlignment(alignment);
    changed();
}

void TransLabel::setVerticalAlignment(int alignment) {
    m_caption.setVerticalAlignment(alignment);
    changed();
}

void TransLabel::setWordWrap(bool on) {
    m_caption.setWordWrap(on);
    changed();
}

// Moving a non-opaque child makes Qt repaint the parent beneath both the old and the new box.
void TransLabel::setCaptionLeft(int left) {
    move(ClampPlace(left), y());
}

void TransLabel::setCaptionTop(int top) {
    move(x(), ClampPlace(top));
}

void TransLabel::setCaptionWidth(int width) {
    resize(ClampExtent(width), height());
}

void TransLabel::setCaptionHeight(int height) {
    resize(width(), ClampExtent(height));
}

QRect TransLabel::textRect() const {
    return text().textRect();
}

std::vector<QRect> TransLabel::textLineRects() const {
    return text().textLineRects();
}

QSize TransLabel::characterSize() const {
    return text().characterSize();
}

double TransLabel::textBlockHeight() const {
    return text().textBlockHeight();
}

bool TransLabel::wrappedTextFits() const {
    return text().wrappedTextFits();
}

QString TransLabel::textOfWholeLines() const {
    return text().textOfWholeLines();
}

void TransLabel::paintCaption(QPainter& painter) const {
    text().paint(painter);
}

void TransLabel::setMarked(bool marked) {
    if (m_marked == marked) return;
    m_marked = marked;
    update();
}

bool TransLabel::event(QEvent* event) {
    // A label without a description draws in the application font.
    if (event->type() == QEvent::ApplicationFontChange) {
        m_caption.forgetLayout();
        changed();
    }
    // The frame shows only while the window is active.
    if (m_marked &&
        (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate))
        update();
    return QWidget::event(event);
}

void TransLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCaption(painter);
    if (!m_marked || !isActiveWindow() || width() < 2 || height() < 2) return;
    // White beneath black dashes, so the frame shows on dark and light pictures alike.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(frame);
}

void TransLabel::resizeEvent(QResizeEvent* event) {
    m_caption.setSize(size());
    QWidget::resizeEvent(event);
}

void TransLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        emit leftButtonPressed(at.x(), at.y(), ModifierKeys(event->modifiers()));
    }
    event->accept();
}

// The second press of a double-click is not a press: it must not pick the caption up again.
void TransLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

}  // namespace qc
