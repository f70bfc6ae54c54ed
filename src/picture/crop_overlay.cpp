/*
 * Lets the user drag out a crop rectangle, kept in the picture box's coordinates, on a widget
 * covering the seen part of the box. A press picks what the drag holds through edgeAt, each move
 * reshapes m_selection from the rectangle and point noted at the press, and painting darkens all
 * outside it. Event filters send Enter, Esc and changes of the box to finish, which runs once,
 * emits applied or cancelled and deletes the overlay later.
 */
#include "picture/crop_overlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "picture/picture_box.h"

namespace qc {
namespace {

constexpr int kHandle = 7;  // side of a handle's square, in screen pixels
constexpr int kGrip = 5;    // how near an edge a press takes it

}  // namespace

CropOverlay::CropOverlay(PictureBox* box, const QRect& visible)
    : QWidget(box->parentWidget()), m_box(box) {
    // Only the seen part of the box is covered; toBox and toOverlay shift by the gap between the
    // two positions, both in the parent's coordinates.
    setGeometry(box->geometry() & visible);
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("裁剪区域"));
    setAccessibleDescription(
        QStringLiteral("拖动选出要保留的部分，按回车键或双击应用，按 Esc 键取消"));
    // The keys come here first wherever the focus is: Esc must cancel the crop, not close the
    // window, and Enter must not confirm a number being typed in an edit box.
    qApp->installEventFilter(this);
    // Watching the box lets a resize, move or hide cancel the crop.
    box->installEventFilter(this);
    raise();
    show();
    setFocus();
}

CropOverlay::~CropOverlay() {
    // Also removed here, since the overlay can be destroyed before finish runs.
    qApp->removeEventFilter(this);
}

QPoint CropOverlay::toBox(QPoint inOverlay) const {
    return inOverlay + pos() - (m_box ? m_box->pos() : QPoint());
}

QRect CropOverlay::toOverlay(const QRect& inBox) const {
    return inBox.translated((m_box ? m_box->pos() : QPoint()) - pos());
}

int CropOverlay::edgeAt(QPoint p) const {
    if (m_selection.isEmpty()) return None;
    const QRect r = m_selection;
    const QRect reach = r.adjusted(-kGrip, -kGrip, kGrip, kGrip);
    if (!reach.contains(p)) return None;
    int edge = None;
    // Right and bottom are measured at the line past the last pixel: with r at (10,10) sized
    // 20×20, a point at (32,20) lies 2 from x 30 and gives Right alone.
    if (std::abs(p.x() - r.left()) <= kGrip)
        edge |= Left;
    else if (std::abs(p.x() - (r.right() + 1)) <= kGrip)
        edge |= Right;
    if (std::abs(p.y() - r.top()) <= kGrip)
        edge |= Top;
    else if (std::abs(p.y() - (r.bottom() + 1)) <= kGrip)
        edge |= Bottom;
    if (edge == None && r.contains(p)) edge = Inside;
    return edge;
}

bool CropOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box && (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
                             event->type() == QEvent::Hide)) {
        finish(false);
        return false;
    }
    if (event->type() == QEvent::KeyPress && isVisible()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both keys are swallowed so no other widget sees them, Enter even with no rectangle
        // drawn.
        if (key == Qt::Key_Escape) {
            finish(false);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!m_selection.isEmpty()) finish(true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CropOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPainterPath outside;
    // Odd-even filling turns the chosen rect into a hole, so only the outside is darkened.
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(rect());
    const QRect chosen = toOverlay(m_selection);
    if (!m_selection.isEmpty()) outside.addRect(chosen);
    painter.fillPath(outside, QColor(0, 0, 0, 110));
    if (m_selection.isEmpty()) return;
    // A dashed frame that shows on light and dark pictures alike.
    const QRect frame = chosen.adjusted(0, 0, -1, -1);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    const int xs[] = {frame.left(), frame.center().x(), frame.right()};
    const int ys[] = {frame.top(), frame.center().y(), frame.bottom()};
    // Eight handles, on the corners and edge midpoints; the centre is skipped.
    for (int x : xs)
        for (int y : ys)
            if (x != frame.center().x() || y != frame.center().y())
                painter.drawRect(x - kHandle / 2, y - kHandle / 2, kHandle - 1, kHandle - 1);
}

void CropOverlay::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_box) return;
    const QPoint at = toBox(event->position().toPoint());
    m_pressedAt = at;
    m_pressedSelection = m_selection;
    m_held = edgeAt(at);
    if (m_held == None) {
        // A new rectangle from here: its opposite corner follows the pointer.
        m_selection = QRect(at, QSize(0, 0));
        m_pressedSelection = m_selection;
        // Holding Right and Bottom sends the drag through the edge path, which turns the rectangle
        // over if the pointer goes up or left of the press.
        m_held = Right | Bottom;
    }
}

void CropOverlay::mouseMoveEvent(QMouseEvent* event) {
    if (!m_box) return;
    const QPoint at = toBox(event->position().toPoint());
    // With no button down, or nothing held, a move only sets the cursor.
    if (!(event->buttons() & Qt::LeftButton) || m_held == None) {
        const int edge = edgeAt(at);
        const bool across = (edge & (Left | Right)) && (edge & (Top | Bottom));
        // A corner is diagonal for top-left and bottom-right, anti-diagonal otherwise.
        const bool diagonal =
            ((edge & Left) && (edge & Top)) || ((edge & Right) && (edge & Bottom));
        setCursor(edge == Inside          ? Qt::SizeAllCursor
                  : across                ? (diagonal ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor)
                  : edge & (Left | Right) ? Qt::SizeHorCursor
                  : edge & (Top | Bottom) ? Qt::SizeVerCursor
                                          : Qt::CrossCursor);
        return;
    }
    const QRect bounds(QPoint(0, 0), m_box->size());
    const QPoint moved = at - m_pressedAt;
    QRect r = m_pressedSelection;
    if (m_held == Inside) {
        // Moved whole, and stopped at the box's edges without changing size.
        const int dx = std::clamp(moved.x(), -r.left(), bounds.width() - (r.left() + r.width()));
        const int dy = std::clamp(moved.y(), -r.top(), bounds.height() - (r.top() + r.height()));
        m_selection = r.translated(dx, dy);
    } else {
        // Edges as x and y coordinates between pixels, so a drag past the opposite edge turns
        // the rectangle over instead of giving it a negative size.
        int left = r.left(), right = r.left() + r.width();
        int top = r.top(), bottom = r.top() + r.height();
        const auto clampX = [&](int x) { return std::clamp(x, 0, bounds.width()); };
        const auto clampY = [&](int y) { return std::clamp(y, 0, bounds.height()); };
        if (m_held & Left) left = clampX(left + moved.x());
        if (m_held & Right) right = clampX(right + moved.x());
        if (m_held & Top) top = clampY(top + moved.y());
        if (m_held & Bottom) bottom = clampY(bottom + moved.y());
        // Left held and dragged from 50 to 80 past a right edge at 60 gives left 80 and right 60,
        // so the pixels 60 to 79.
        m_selection = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                            QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
        // A zero width or height leaves an empty rect, which edgeAt treats as nothing drawn.
        if (left == right || top == bottom) m_selection = QRect(m_selection.topLeft(), QSize(0, 0));
    }
    update();
}

void CropOverlay::mouseReleaseEvent(QMouseEvent* event) {
    // Clearing the hold makes moves set the cursor again.
    if (event->button() == Qt::LeftButton) m_held = None;
}

void CropOverlay::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !m_selection.isEmpty() &&
        m_selection.contains(toBox(event->position().toPoint())))
        finish(true);
}

void CropOverlay::finish(bool apply) {
    // A second call, say a box resize before the deferred deletion, does nothing, so only one of
    // applied and cancelled is ever emitted.
    if (m_done) return;
    m_done = true;
    qApp->removeEventFilter(this);
    if (m_box) m_box->removeEventFilter(this);
    hide();
    if (apply)
        emit applied(m_selection);
    else
        emit cancelled();
    // Deferred, since finish runs inside this overlay's own event handling.
    deleteLater();
}

}  // namespace qc
