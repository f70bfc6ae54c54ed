/*
 * Compares ReadIcon with ImageMagick. Each parameter case has convert write a 64 × 64 plasma image
 * as an .ico, sized as the case says and optionally given alpha. The image ReadIcon returns must
 * then match, pixel for pixel, the one ImageMagick reads from the entry at the case's chosen
 * index.
 */
#include <gtest/gtest.h>

#include "bmp_test_tools.h"
#include "picture/formats/icon_reader.h"

namespace qc::test {
namespace {

struct IconCase {
    const char* name;
    const char* sizing;  // how ImageMagick sizes the icon's images
    bool alpha;
    int chosen;  // index of the image our entry rule picks
};

class IconAgreesWithImageMagick : public ::testing::TestWithParam<IconCase> {
  protected:
    // The tool check runs in SetUp, so every instance needs convert.
    void SetUp() override { QC_REQUIRE_TOOLS("convert"); }
    ScratchDir m_dir;
};

TEST_P(IconAgreesWithImageMagick, ChosenImageMatchesPixelForPixel) {
    const IconCase& c = GetParam();
    const auto file = m_dir / "out.ico";
    // ImageMagick writes 32-bit images (colour-count byte 0) with AND masks, and PNG for 256.
    std::string command = "convert -size 64x64 -seed 9 plasma:fractal -depth 8";
    // The -fx expression leaves alpha 0 on rows with j/h up to 0.3 and puts a left-to-right ramp
    // on the rest, so both clear and partial alpha occur.
    if (c.alpha) command += " -alpha set -channel A -fx 'j/h>0.3?i/w:0' +channel";
    command += " " + std::string(c.sizing) + " '" + file.string() + "'";
    ASSERT_TRUE(RunQuietly(command));
    auto picture = ReadIcon(ReadFile(file));
    ASSERT_TRUE(picture) << picture.error();
    // The [n] suffix makes ImageMagick read only image n of the icon.
    const std::string frame = file.string() + "[" + std::to_string(c.chosen) + "]";
    ExpectSamePixels(picture->image, MagickPixels(frame), c.name);
}

// In the 16/32/48 icon, index 2 is the last and largest image, and in the 16/256 icon, index 1 is
// the 256 entry, which ImageMagick writes as PNG.
INSTANTIATE_TEST_SUITE_P(Icon, IconAgreesWithImageMagick,
                         ::testing::Values(IconCase{"SingleOpaque", "-resize 24x24", false, 0},
                                           IconCase{"SeveralSizesTakesTheLast",
                                                    "-define icon:auto-resize=16,32,48", true, 2},
                                           IconCase{"OddSizeWithAlpha", "-resize 13x13", true, 0},
                                           IconCase{"PngEntryAtTheEnd",
                                                    "-define icon:auto-resize=16,256", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qc::test
