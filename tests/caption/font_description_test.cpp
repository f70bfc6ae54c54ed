/*
 * Tests the conversions between caption font settings, FontDescription and QFont. It covers point
 * sizes to signed heights and back, building a description from the stored caption font record,
 * and changing one field while keeping the rest. It also covers how MakeFont maps size, weight,
 * flags and face, including its fallbacks and its cap on absurd sizes.
 */
#include "meme/font_description.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <climits>

#include "shell/program_state.h"

namespace qc {
namespace {

TEST(PointsToHeight, RoundsHalvesAwayFromZeroAndSaturates) {
    struct Case {
        double points;
        int dpi;
        std::int32_t height;
    };
    // Height is −round(points × dpi / 72). 12 pt at 96 dpi gives −16, and 95 pt gives 126.67, so
    // −127. 1 pt at 120 dpi gives 1.67, so −2. A negative point size gives a positive height, and
    // values beyond the int32 range saturate.
    const Case cases[] = {
        {12, 96, -16},   {9, 96, -12}, {95, 96, -127},        {0, 96, 0},
        {0.375, 96, -1},  // −0.5 goes away from zero
        {1, 120, -2},    {-3, 96, 4},  {1e12, 96, INT32_MIN}, {-1e12, 96, INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointsToHeight(c.points, c.dpi), c.height) << c.points << " pt at " << c.dpi;
    }
    // HeightToPoints ignores the sign, so the cell form and the character form of 16 both read
    // back as 12 pt.
    EXPECT_EQ(HeightToPoints(-16, 96), 12);
    EXPECT_EQ(HeightToPoints(16, 96), 12);
}

TEST(DescriptionFromCaptionFont, BuildsEveryFieldFromTheRecord) {
    CaptionFont font;  // start values: 9 pt "宋体"
    font.angle = 450;
    font.bold = 1;
    font.italic = 5;  // any non-zero value counts as set
    font.underline = 1;
    // 9 pt at 96 dpi gives −12. A bold flag of 1 becomes weight 700, and an italic value of 5 is
    // normalised to 1.
    const FontDescription d = DescriptionFromCaptionFont(font, 96);
    EXPECT_EQ(d.height, -12);
    EXPECT_EQ(d.escapement, 450);
    EXPECT_EQ(d.weight, 700);
    EXPECT_EQ(d.italic, 1);
    EXPECT_EQ(d.underline, 1);
    EXPECT_EQ(d.strikeout, 0);
    EXPECT_EQ(d.faceName, SongTiFace());
    EXPECT_EQ(d.width, 0);
}

TEST(DescriptionFromCaptionFont, FallsBackToSongTiOnlyWithoutANameAndToTheDefaultHeight) {
    struct Case {
        std::optional<QString> name;
        std::int32_t size;
        QString face;
        std::int32_t height;
    };
    // A long face name is kept whole: only a missing one falls back.
    const QString long40(40, u'a');
    // Size 0 and negative sizes give height 0, which means the default height. 12 pt gives −16.
    const Case cases[] = {
        {std::nullopt, 0, SongTiFace(), 0},
        {long40, 12, long40, -16},
        {QStringLiteral("Arial"), -4, QStringLiteral("Arial"), 0},  // a negative size counts as 0
        {QStringLiteral("文泉驿正黑"), 12, QStringLiteral("文泉驿正黑"), -16},
    };
    for (const Case& c : cases) {
        CaptionFont font;
        font.name = c.name;
        font.size = c.size;
        const FontDescription d = DescriptionFromCaptionFont(font, 96);
        EXPECT_EQ(d.faceName, c.face);
        EXPECT_EQ(d.height, c.height);
    }
}

TEST(ChangeOneField, KeepsEveryOtherField) {
    FontDescription current;
    current.height = -16;
    current.weight = 700;
    current.italic = 1;
    current.faceName = "Face";

    FontDescription expected = current;
    expected.weight = 0;
    // Any non-zero bold value, such as 3 here, sets weight 700, and 0 clears the weight to 0.
    // Every other field must stay equal.
    EXPECT_EQ(WithBold(current, 0), expected);
    expected.weight = 700;
    EXPECT_EQ(WithBold(current, 3), expected);

    expected = current;
    expected.height = PointsToHeight(95, 96);
    EXPECT_EQ(WithSize(current, 95, 96), expected);
    expected.height = 0;
    // A negative point size clamps to height 0 rather than producing a positive height.
    EXPECT_EQ(WithSize(current, -7, 96), expected);
}

TEST(ChangeOneField, StartsFromTheDefaultGuiFontWithoutADescription) {
    const FontDescription base = DefaultGuiFontDescription(ScreenDotsPerInch());
    EXPECT_FALSE(base.faceName.isEmpty());
    EXPECT_LT(base.height, 0);

    // Without a description, the change starts from the default GUI font. Apart from the changed
    // field, the result equals that base.
    FontDescription bold = WithBold(std::nullopt, 1);
    EXPECT_EQ(bold.weight, 700);
    bold.weight = base.weight;
    EXPECT_EQ(bold, base);

    const FontDescription sized = WithSize(std::nullopt, 20, 96);
    // 20 pt at 96 dpi is 26.67 px, which rounds to −27.
    EXPECT_EQ(sized.height, -27);
    EXPECT_EQ(sized.faceName, base.faceName);
}

TEST(MakeFont, TakesSizeWeightFlagsAndFace) {
    const QFont standard = QApplication::font();
    EXPECT_EQ(MakeFont(std::nullopt), standard);

    FontDescription d;
    d.height = -16;
    d.weight = 700;
    d.italic = 1;
    d.underline = 1;
    d.strikeout = 1;
    d.faceName = "DejaVu Serif";
    const QFont made = MakeFont(d);
    // A negative height is a character height, so −16 becomes a pixel size of 16.
    EXPECT_EQ(made.pixelSize(), 16);
    EXPECT_EQ(made.weight(), QFont::Bold);
    EXPECT_TRUE(made.italic());
    EXPECT_TRUE(made.underline());
    EXPECT_TRUE(made.strikeOut());
    EXPECT_EQ(made.family(), "DejaVu Serif");

    FontDescription plain;
    plain.weight = 0;
    // Weight 0 maps to Normal. An empty face and height 0 fall back to the application font's
    // family and point size.
    const QFont normal = MakeFont(plain);
    EXPECT_EQ(normal.weight(), QFont::Normal);
    EXPECT_EQ(normal.family(), standard.family());          // empty face
    EXPECT_EQ(normal.pointSizeF(), standard.pointSizeF());  // height 0: default size

    // An uninstalled face also falls back to the application family.
    plain.faceName = "No Such Face Anywhere";
    EXPECT_EQ(MakeFont(plain).family(), standard.family());
}

TEST(MakeFont, PositiveHeightIsTheWholeCellAndAbsurdSizesAreCapped) {
    FontDescription d;
    d.height = 40;
    d.faceName = "DejaVu Sans";
    // A positive height sizes the whole line cell, so the metrics height lands within 1.5 px of
    // 40.
    EXPECT_NEAR(QFontMetricsF(MakeFont(d)).height(), 40.0, 1.5);

    d.height = INT32_MIN;
    // The most negative height is capped at a pixel size of 32767.
    EXPECT_EQ(MakeFont(d).pixelSize(), 32767);
}

}  // namespace
}  // namespace qc
