/*
 * Draws and drives a pop-up grid of palette swatches with one wide entry below them, picked by
 * mouse or arrow keys. Cells are numbered by their index in kPaletteColours row by row, then
 * kOtherEntry follows. entryRect maps a number to a rect and entryAt does the reverse; painting,
 * tooltips and input all go through these two. m_finished makes confirm, cancel and the hide that
 * close() causes emit only one of picked or cancelled.
 */
#include "caption/color_palette_popup.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

#include "caption/palette_colours.h"

namespace qc {
namespace {

constexpr int kMargin = 4;
// Rows round up: with 32 colours in 7 columns, (32 + 6) / 7 = 5 rows, the last holding 4 cells.
constexpr int kRows =
    (int(kPaletteColours.size()) + ColorPalettePopup::kColumns - 1) / ColorPalettePopup::kColumns;
constexpr int kOtherHeight = 22;
constexpr int kEntries = int(kPaletteColours.size()) + 1;

// Compares rgb(), which is always opaque, so alpha is ignored. A colour not in the palette gives
// kNone, and no cell shows pressed in.
int CellHolding(const QColor& colour) {
    for (int i = 0; i < int(kPaletteColours.size()); ++i) {
        if (kPaletteColours[i].colour.rgb() == colour.rgb()) return i;
    }
    return ColorPalettePopup::kNone;
}

}  // namespace

QPoint PopupPosition(const QRect& anchor, const QSize& size, const QRect& screen) {
    int x = anchor.left();
    int y = anchor.bottom() + 1;
    // QRect edges are inclusive, hence the +1. On a screen spanning x 0..1919, a 134-wide pop-up
    // anchored at 1850 moves to 1920 − 134 = 1786. The left and top checks run last, so an
    // oversized pop-up keeps its top-left corner on screen.
    if (x + size.width() > screen.right() + 1) x = screen.right() + 1 - size.width();
    if (x < screen.left()) x = screen.left();
    if (y + size.height() > screen.bottom() + 1) y = screen.bottom() + 1 - size.height();
    if (y < screen.top()) y = screen.top();
    return {x, y};
}

ColorPalettePopup::ColorPalettePopup(const QColor& current, QWidget* parent)
    : QWidget(parent, Qt::Popup), m_current(CellHolding(current)) {
    // Deletes itself once closed, so whoever opened it must not delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Move events arrive with no button held, so the highlight follows the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Width is 2·4 + 7·18 = 134. Height is three margins, five rows and the wide entry: 12 + 90 +
    // 22 = 124.
    setFixedSize(2 * kMargin + kColumns * kCellSize,
                 3 * kMargin + kRows * kCellSize + kOtherHeight);
    m_highlighted = m_current;
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // Switching to another application counts as a cancel.
                if (state != Qt::ApplicationActive) cancel();
            });
}

QRect ColorPalettePopup::entryRect(int entry) const {
    if (entry == kOtherEntry) {
        return {kMargin, 2 * kMargin + kRows * kCellSize, kColumns * kCellSize, kOtherHeight};
    }
    // Other numbers give an empty rect, which contains no point, so entryAt never returns them.
    if (entry < 0 || entry >= int(kPaletteColours.size())) return {};
    return {kMargin + (entry % kColumns) * kCellSize, kMargin + (entry / kColumns) * kCellSize,
            kCellSize, kCellSize};
}

int ColorPalettePopup::entryAt(const QPoint& at) const {
    for (int entry = 0; entry < kEntries; ++entry) {
        if (entryRect(entry).contains(at)) return entry;
    }
    return kNone;
}

bool ColorPalettePopup::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int entry = entryAt(help->pos());
        // Only cells have tooltips; over the wide entry or a margin any tooltip is hidden. The
        // event is consumed either way.
        if (entry >= 0 && entry < int(kPaletteColours.size())) {
            QToolTip::showText(help->globalPos(), QString::fromUtf8(kPaletteColours[entry].name),
                               this, entryRect(entry));
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

void ColorPalettePopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    qDrawWinPanel(&painter, rect(), pal, false, &pal.brush(QPalette::Button));
    for (int entry = 0; entry < kEntries; ++entry) {
        const QRect r = entryRect(entry);
        if (entry == kOtherEntry) {
            painter.setPen(pal.color(QPalette::ButtonText));
            painter.drawText(r, Qt::AlignCenter, QString::fromUtf8("其它颜色..."));
        } else {
            // The swatch sits 3 px inside its cell, leaving room for the shaded frame. The outline
            // shrinks by one so drawRect stays on the swatch.
            const QRect swatch = r.adjusted(3, 3, -3, -3);
            painter.fillRect(swatch, kPaletteColours[entry].colour);
            painter.setPen(pal.color(QPalette::Dark));
            painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        }
        // The current colour is pressed in; the entry under the pointer or the keys stands out.
        if (entry == m_current) {
            qDrawShadePanel(&painter, r, pal, true, 1);
        } else if (entry == m_highlighted) {
            qDrawShadePanel(&painter, r, pal, false, 1);
        }
    }
}

void ColorPalettePopup::setHighlighted(int entry) {
    // Repaints only on a real change, since every mouse move lands here.
    if (entry == m_highlighted) return;
    m_highlighted = entry;
    update();
}

void ColorPalettePopup::moveHighlight(int key) {
    const int last = int(kPaletteColours.size()) - 1;
    const int from = m_highlighted == kNone ? 0 : m_highlighted;
    int to = from;
    switch (key) {
        case Qt::Key_Left:
            // Left and Right wrap through all entries in reading order. Right from cell 31 goes to
            // the wide entry, and from there to cell 0.
            to = (from + kEntries - 1) % kEntries;
            break;
        case Qt::Key_Right:
            to = (from + 1) % kEntries;
            break;
        case Qt::Key_Down:
            // Down from a cell with no cell 7 below drops to the wide entry (from 25: 25 + 7 = 32
            // > 31). Down from the wide entry goes to cell 0.
            to = from == kOtherEntry ? 0 : (from + kColumns > last ? kOtherEntry : from + kColumns);
            break;
        case Qt::Key_Up:
            // Up from the wide entry lands on the last row's first cell, (31 / 7) · 7 = 28. Up
            // from the top row goes to the wide entry.
            to = from == kOtherEntry ? (last / kColumns) * kColumns
                                     : (from < kColumns ? kOtherEntry : from - kColumns);
            break;
        default:
            break;
    }
    // The first key only shows where the highlight starts.
    setHighlighted(m_highlighted == kNone ? from : to);
}

void ColorPalettePopup::mouseMoveEvent(QMouseEvent* event) {
    setHighlighted(entryAt(event->position().toPoint()));
}

void ColorPalettePopup::mousePressEvent(QMouseEvent* event) {
    // The pop-up receives presses outside itself, and such a press cancels.
    if (!rect().contains(event->position().toPoint())) {
        cancel();
        return;
    }
    // Remembered so that a release confirms only after a left press that began inside.
    m_pressedInside = event->button() == Qt::LeftButton;
}

void ColorPalettePopup::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    if (!rect().contains(at)) {
        cancel();
        return;
    }
    const bool pressedHere = m_pressedInside;
    m_pressedInside = false;
    const int entry = entryAt(at);
    // A release over a margin picks nothing and leaves the pop-up open.
    if (pressedHere && entry != kNone) confirm(entry);
}

void ColorPalettePopup::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            cancel();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (m_highlighted != kNone) confirm(m_highlighted);
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            moveHighlight(event->key());
            break;
        default:
            // Returns before accept, so other keys stay unaccepted for the base class's handling.
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void ColorPalettePopup::hideEvent(QHideEvent* event) {
    // Qt closes a pop-up by itself on a click outside it; that is a cancel too.
    QWidget::hideEvent(event);
    // Already finished means confirm or cancel called close(), whose hide lands here, so nothing
    // is emitted twice.
    if (m_finished) return;
    m_finished = true;
    emit cancelled();
}

void ColorPalettePopup::confirm(int entry) {
    if (m_finished) return;
    // Set before close() so the hide it causes emits no cancelled.
    m_finished = true;
    close();
    emit picked(entry);
}

void ColorPalettePopup::cancel() {
    if (m_finished) return;
    m_finished = true;
    close();
    emit cancelled();
}

}  // namespace qc
