/*
 * FontChooser keeps the last confirmed choice as seven results and a colour, and both open()
 * overloads end in openOn. openOn hands a FontPick to the dialog hook and, on confirmation, copies
 * the returned description back into those fields. ShowPlatformFontDialog is the default hook: it
 * builds a QFont from the description, gives the dialog a point size, and turns the chosen QFont
 * back into a description at the screen's dots per inch. The colour goes through the platform
 * dialog unchanged.
 */
#include "caption/font_chooser.h"

#include <QFontDialog>
#include <algorithm>

namespace qc {

std::optional<FontPick> ShowPlatformFontDialog(const FontPick& initial, QWidget* parent) {
    bool ok = false;
    QFont font = MakeFont(initial.description);
    // The dialog lists sizes in points; a font sized in pixels would open on its default size.
    if (font.pixelSize() > 0)
        font.setPointSizeF(font.pixelSize() * 72.0 / std::max(1, ScreenDotsPerInch()));
    const QFont chosen = QFontDialog::getFont(&ok, font, parent);
    if (!ok) return std::nullopt;
    // QFontDialog offers no text colour; the caption never uses it anyway.
    return FontPick{DescriptionOfFont(chosen, ScreenDotsPerInch()), initial.colour};
}

FontChooser::FontChooser(QObject* parent) : QObject(parent) {}

FontDescription FontChooser::initialDescription(int dotsPerInch) const {
    FontDescription d;
    // With bold off the weight stays 0 rather than a normal weight.
    d.weight = m_bold ? 700 : 0;
    d.italic = m_italic ? 1 : 0;
    d.strikeout = m_strikeout ? 1 : 0;
    d.underline = m_underline ? 1 : 0;
    d.faceName = m_fontName;
    // A size of 0 leaves the height at its default.
    if (m_fontSize != 0) d.height = PointsToHeight(m_fontSize, dotsPerInch);
    return d;
}

bool FontChooser::open(QWidget* parent) {
    return openOn(parent, initialDescription(ScreenDotsPerInch()));
}

bool FontChooser::open(QWidget* parent, const FontDescription& current) {
    FontDescription initial;
    initial.height = current.height;
    initial.weight = current.weight;
    initial.italic = current.italic;
    initial.underline = current.underline;
    initial.strikeout = current.strikeout;
    initial.faceName = current.faceName;
    return openOn(parent, initial);
}

bool FontChooser::openOn(QWidget* parent, const FontDescription& initial) {
    // With no hook, nothing shows and the stored results stay as they were.
    if (!m_dialog) return false;
    const int dpi = ScreenDotsPerInch();
    const std::optional<FontPick> pick = m_dialog(FontPick{initial, m_colour}, parent);
    if (!pick) return false;
    const FontDescription& d = pick->description;
    // Rebuilding from rgb() drops any alpha the dialog handed back.
    m_colour = QColor(pick->colour.rgb());  // opaque
    m_bold = d.weight >= 700;
    m_italic = d.italic != 0;
    m_strikeout = d.strikeout != 0;
    m_underline = d.underline != 0;
    m_fontName = d.faceName;
    m_fontSize = HeightToPoints(d.height, dpi);
    return true;
}

}  // namespace qc
