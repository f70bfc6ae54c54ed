#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace qc {

class ColorPalettePopup;

// Shows a colour dialog starting on the initial colour; none when the user cancelled. Tests
// answer it without a modal dialog.
using ColourDialogHook =
    std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)>;

// The QColorDialog behind "其它颜色...".
std::optional<QColor> ShowPlatformColourDialog(const QColor& initial, QWidget* parent);

// Opens the 32-colour palette below `anchor` (global coordinates), starting on `current`. Once the
// pick is over `finished` runs; then `confirmed` gets the colour chosen, from a cell or through
// "其它颜色..." and `dialog`. Cancelling calls only `finished`. The pop-up deletes itself.
ColorPalettePopup* OpenColourPalette(QWidget* owner, const QRect& anchor, const QColor& current,
                                     ColourDialogHook dialog, std::function<void()> finished,
                                     std::function<void(const QColor&)> confirmed);

// The caption colour picker: a swatch button with a drop-down palette of 32 colours and
// "其它颜色...".
class ColorPicker : public QWidget {
    Q_OBJECT
  public:
    explicit ColorPicker(QWidget* parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);

    void setColourDialogHook(ColourDialogHook hook) { m_dialog = std::move(hook); }
    const ColourDialogHook& colourDialogHook() const { return m_dialog; }

    // Opens the palette below the picker, as a left-button release on it does.
    void openPalette();
    // The open palette, or null.
    ColorPalettePopup* palettePopup() const;

    QSize sizeHint() const override { return {48, 22}; }

  signals:
    // The user confirmed a colour, even the one already shown.
    void colourChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void confirm(const QColor& colour);

    QColor m_colour = Qt::black;
    ColourDialogHook m_dialog = ShowPlatformColourDialog;
    QPointer<ColorPalettePopup> m_popup;
};

}  // namespace qc
