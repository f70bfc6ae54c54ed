#pragma once

#include <QColor>
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "meme/font_description.h"

class QWidget;

namespace qc {

// What the platform font dialog is given and hands back.
struct FontPick {
    FontDescription description;
    QColor colour = Qt::black;
};

// Shows a font dialog on the initial pick; none when the user cancelled. Tests answer it
// without a modal dialog.
using FontDialogHook =
    std::function<std::optional<FontPick>(const FontPick& initial, QWidget* parent)>;

// The QFontDialog behind the chooser.
std::optional<FontPick> ShowPlatformFontDialog(const FontPick& initial, QWidget* parent);

// The common dialog as a font chooser: keeps the results of the last confirmed choice.
class FontChooser : public QObject {
    Q_OBJECT
  public:
    explicit FontChooser(QObject* parent = nullptr);

    // Shows the chooser modally; true when the user confirmed. Opens on the last confirmed
    // choice.
    bool open(QWidget* parent);
    // The same, opening on `current` (the font the caption shows) with the last confirmed
    // colour; OK without a change hands `current`'s face, size, weight and effects back.
    bool open(QWidget* parent, const FontDescription& current);

    void setDialogHook(FontDialogHook hook) { m_dialog = std::move(hook); }

    QColor colour() const { return m_colour; }
    bool bold() const { return m_bold; }
    bool italic() const { return m_italic; }
    bool strikeout() const { return m_strikeout; }
    bool underline() const { return m_underline; }
    const QString& fontName() const { return m_fontName; }  // empty = none
    int fontSize() const { return m_fontSize; }             // points; 0 = not set

    // The description the chooser opens on, built from the seven results.
    FontDescription initialDescription(int dotsPerInch) const;

  private:
    bool openOn(QWidget* parent, const FontDescription& initial);

    FontDialogHook m_dialog = ShowPlatformFontDialog;
    QColor m_colour = Qt::black;
    bool m_bold = false;
    bool m_italic = false;
    bool m_strikeout = false;
    bool m_underline = false;
    QString m_fontName;
    int m_fontSize = 0;
};

}  // namespace qc
