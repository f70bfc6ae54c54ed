/*
 * Provides the swatch button showing the caption colour and the shared routine that opens the
 * palette pop-up under an anchor. A left release calls openPalette, which opens at most one pop-up
 * at a time. The chosen colour comes back through confirm, which stores it and emits
 * colourChanged. The finished callback clears the button's pointer so a later click can open a new
 * pop-up.
 */
#include "caption/color_picker.h"

#include <qdrawutil.h>
#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "caption/color_palette_popup.h"
#include "caption/palette_colours.h"

namespace qc {
namespace {

constexpr int kArrowWidth = 12;

}  // namespace

std::optional<QColor> ShowPlatformColourDialog(const QColor& initial, QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // An invalid colour means the dialog was cancelled.
    if (!chosen.isValid()) return std::nullopt;
    // Rebuilt from red, green and blue alone, dropping any alpha.
    return QColor(chosen.red(), chosen.green(), chosen.blue());
}

ColorPicker::ColorPicker(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Clicks stop here instead of reaching the parent widget.
    setAttribute(Qt::WA_NoMousePropagation);
}

void ColorPicker::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void ColorPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    qDrawWinPanel(&painter, rect(), pal, true, &pal.brush(QPalette::Base));

    const QRect inner = rect().adjusted(2, 2, -2, -2);
    // The arrow takes the right 12 px; the colour fill is inset 2 px more and ends 2 px before the
    // arrow.
    const QRect arrow(inner.right() - kArrowWidth + 1, inner.top(), kArrowWidth, inner.height());
    painter.fillRect(inner.adjusted(2, 2, -kArrowWidth - 2, -2), m_colour);

    QStyleOption option;
    option.initFrom(this);
    option.rect = arrow;
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = inner.adjusted(0, 0, -kArrowWidth, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void ColorPicker::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left release still over the button opens the palette. Every release is accepted.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        openPalette();
    }
    event->accept();
}

ColorPalettePopup* ColorPicker::palettePopup() const {
    return m_popup;
}

void ColorPicker::openPalette() {
    // The QPointer stays set until finished clears it or the pop-up is deleted, so repeated clicks
    // open nothing more.
    if (m_popup) return;
    m_popup = OpenColourPalette(
        this, QRect(mapToGlobal(QPoint(0, 0)), size()), m_colour, m_dialog,
        [this] { m_popup.clear(); }, [this](const QColor& colour) { confirm(colour); });
}

ColorPalettePopup* OpenColourPalette(QWidget* owner, const QRect& anchor, const QColor& current,
                                     ColourDialogHook dialog, std::function<void()> finished,
                                     std::function<void(const QColor&)> confirmed) {
    auto* popup = new ColorPalettePopup(current, owner);
    const QScreen* screen = owner->screen();
    // With no screen, the anchor itself bounds the pop-up.
    const QRect bounds = screen ? screen->availableGeometry() : anchor;
    popup->move(PopupPosition(anchor, popup->size(), bounds));
    QObject::connect(popup, &ColorPalettePopup::cancelled, owner, finished);
    QObject::connect(popup, &ColorPalettePopup::picked, owner, [=](int entry) {
        // finished runs before any colour is applied, including before the dialog opens.
        finished();
        if (entry >= 0 && entry < int(kPaletteColours.size())) {
            confirmed(kPaletteColours[entry].colour);
            return;
        }
        // No colour results for an entry that is neither a cell nor the wide entry, or when there
        // is no dialog hook.
        if (entry != ColorPalettePopup::kOtherEntry || !dialog) return;
        // Cancelling the dialog cancels the whole pick.
        if (const std::optional<QColor> chosen = dialog(current, owner->window())) {
            confirmed(QColor(chosen->rgb()));  // opaque: captions have no see-through text
        }
    });
    popup->show();
    // Focus goes to the pop-up so its arrow, Enter and Escape keys work at once.
    popup->setFocus(Qt::PopupFocusReason);
    return popup;
}

void ColorPicker::confirm(const QColor& colour) {
    setColour(colour);
    emit colourChanged();
}

}  // namespace qc
