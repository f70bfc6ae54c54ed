#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class QFont;

namespace qc {

// The font the font button applies to the caption as a whole.
struct CaptionFont {
    std::int32_t angle = 0;  // tenths of a degree
    bool bold = false;
    bool italic = false;
    bool strikeout = false;
    bool underline = false;
    std::int32_t size = 9;                                 // points
    std::optional<QString> name = QStringLiteral("宋体");  // none: 宋体

    bool operator==(const CaptionFont&) const = default;
};

// A font as controls hold it: what a font is made from, and the turn of the text line.
struct FontDescription {
    std::int32_t height = 0;      // pixels; negative = character height; 0 = default
    std::int32_t width = 0;       // 0 = the platform's choice
    std::int32_t escapement = 0;  // tenths of a degree
    std::int32_t weight = 0;      // 700 bold; 0 default (normal)
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeout = 0;
    QString faceName;

    bool operator==(const FontDescription&) const = default;
};

// "宋体", the face the font button falls back to.
QString SongTiFace();

// The screen's vertical dots per inch, as fonts are sized by.
int ScreenDotsPerInch();

// −round(points × DPI / 72), halves away from zero; saturates at the 32-bit range.
std::int32_t PointsToHeight(double points, int dotsPerInch);

// round(|height| × 72 / DPI), the point size a height stands for.
std::int32_t HeightToPoints(std::int32_t height, int dotsPerInch);

// Whether a font can be made with this face, directly or through a substitution the shell
// installed; any other face draws with the default GUI font.
bool FaceIsAvailable(const QString& faceName);

// The font a control draws with; none, or a description that cannot be made, gives the default
// GUI font. The escapement is not part of a QFont: painters rotate by it.
QFont MakeFont(const std::optional<FontDescription>& description);

// The description of a font as the font chooser hands it back.
FontDescription DescriptionOfFont(const QFont& font, int dotsPerInch);

// The description of the default GUI font, used when one field changes on a label without one.
FontDescription DefaultGuiFontDescription(int dotsPerInch);

// The whole font that the font button applies.
FontDescription DescriptionFromCaptionFont(const CaptionFont& font, int dotsPerInch);

// One field changed on the current description (the default GUI font's when none).
FontDescription WithBold(const std::optional<FontDescription>& current, bool bold);
FontDescription WithSize(const std::optional<FontDescription>& current, int points,
                         int dotsPerInch);

}  // namespace qc
