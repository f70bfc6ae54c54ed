/*
 * Checks ReadJpeg and ReadPng against ImageMagick's own decoding. Each case has convert shrink the
 * built-in rose picture to 61×37, apply the case's options and strip metadata. It then decodes
 * that file again to raw 8-bit RGBA. The test compares both results channel by channel and keeps
 * the worst difference within the case's tolerance. A second test checks a CMYK JPEG against the
 * raw ink samples that convert extracts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "external_tools.h"
#include "picture/formats/jpeg_reader.h"
#include "picture/formats/png_reader.h"
#include "scratch_dir.h"

namespace qc {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Files written by ImageMagick and decoded by it, compared with our readers. Skipped where
// ImageMagick is not installed.
struct AgreementCase {
    const char* name;
    const char* makeArgs;  // what `convert` does to the built-in rose picture
    const char* extension;
    int tolerance;  // per channel
};

// The -fx alpha ramps grow across each row for i/w and down each column for j/h; a tolerance of 0
// demands exact channels.
const AgreementCase kCases[] = {
    {"jpeg_baseline", "-quality 90", "jpg", 1},
    {"jpeg_progressive", "-interlace plane -quality 85", "jpg", 1},
    {"jpeg_grey", "-colorspace gray -quality 90", "jpg", 1},
    {"jpeg_444", "-sampling-factor 1x1 -quality 95", "jpg", 1},
    {"png_rgb8", "-define png:color-type=2", "png", 0},
    {"png_rgba8", "-alpha set -channel A -fx 'i/w' +channel -define png:color-type=6", "png", 0},
    {"png_rgba16", "-alpha set -channel A -fx 'j/h' +channel -depth 16", "png", 1},
    {"png_palette", "-colors 12 -define png:color-type=3", "png", 0},
    {"png_grey4", "-colorspace gray -depth 4 -define png:bit-depth=4", "png", 0},
};

class ImageMagickAgreementTest : public testing::TestWithParam<AgreementCase> {
  protected:
    void SetUp() override { QC_REQUIRE_TOOLS("convert"); }
    // Runs a shell command with stderr discarded and reports success only for exit status 0.
    // Because the arguments pass through the shell, callers wrap paths in single quotes.
    bool convert(const std::string& args) {
        const std::string command = "convert " + args + " 2>/dev/null";
        return std::system(command.c_str()) == 0;
    }
    test::ScratchDir m_dir;
};

TEST_P(ImageMagickAgreementTest, PixelsAgree) {
    const AgreementCase& c = GetParam();
    const fs::path file = m_dir / (std::string("picture.") + c.extension);
    const fs::path rgba = m_dir / "picture.rgba";
    // The ! forces exactly 61×37 whatever the aspect ratio; neither side is a multiple of 8.
    ASSERT_TRUE(convert("rose: -resize 61x37! " + std::string(c.makeArgs) + " -strip '" +
                        file.string() + "'"));
    ASSERT_TRUE(
        convert("'" + file.string() + "' -colorspace sRGB -depth 8 'rgba:" + rgba.string() + "'"));
    const Bytes bytes = test::ReadFile(file);
    const Bytes reference = test::ReadFile(rgba);
    auto picture = std::string(c.extension) == "jpg" ? ReadJpeg(bytes) : ReadPng(bytes);
    ASSERT_TRUE(picture) << picture.error();
    const Bitmap& image = picture->image;
    ASSERT_EQ(image.width(), 61);
    ASSERT_EQ(image.height(), 37);
    ASSERT_EQ(reference.size(), image.pixelCount() * 4);
    int worst = 0;
    for (std::size_t i = 0; i < image.pixelCount(); ++i) {
        const std::uint32_t p = image.pixels()[i];
        // Reordered from 0xAARRGGBB into the reference's R, G, B, A byte order.
        const int ours[4] = {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF),
                             int(p >> 24)};
        // Colour under alpha 0 is nobody's business.
        const int from = reference[4 * i + 3] == 0 ? 3 : 0;
        for (int ch = from; ch < 4; ++ch)
            worst = std::max(worst, std::abs(ours[ch] - int(reference[4 * i + ch])));
    }
    EXPECT_LE(worst, c.tolerance);
}

// The ink samples are libjpeg-turbo's, the same in ImageMagick and here; from them each channel is
// (255 − c)(255 − k)/255 rounded to nearest. ImageMagick's own sRGB conversion truncates that
// quotient instead, so it may lie one below ours and never above.
TEST_F(ImageMagickAgreementTest, CmykChannelsAreTheInkProductRoundedToNearest) {
    const fs::path file = m_dir / "cmyk.jpg";
    const fs::path inks = m_dir / "picture.cmyk";
    const fs::path rgb = m_dir / "picture.rgb";
    ASSERT_TRUE(convert("rose: -resize 61x37! -colorspace cmyk -quality 95 -strip '" +
                        file.string() + "'"));
    ASSERT_TRUE(convert("'" + file.string() + "' -depth 8 'cmyk:" + inks.string() + "'"));
    ASSERT_TRUE(
        convert("'" + file.string() + "' -colorspace sRGB -depth 8 'rgb:" + rgb.string() + "'"));
    auto picture = ReadJpeg(test::ReadFile(file));
    ASSERT_TRUE(picture) << picture.error();
    const Bitmap& image = picture->image;
    const Bytes cmyk = test::ReadFile(inks), magick = test::ReadFile(rgb);
    ASSERT_EQ(cmyk.size(), image.pixelCount() * 4);
    ASSERT_EQ(magick.size(), image.pixelCount() * 3);
    int roundedDown = 0;
    for (std::size_t i = 0; i < image.pixelCount(); ++i) {
        const std::uint32_t p = image.pixels()[i];
        const int ours[3] = {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
        // Both samples are inverted back. For example, C and K samples of 55 give ink = k = 200,
        // and 40000 / 255 is 156.9. Rounding through (40000 + 127) / 255 gives 157, while
        // truncation gives 156, one below.
        const int k = 255 - cmyk[4 * i + 3];
        for (int ch = 0; ch < 3; ++ch) {
            const int ink = 255 - cmyk[4 * i + ch];
            // The ASSERTs end the test at the first channel that is off and report its pixel and
            // channel.
            ASSERT_EQ(ours[ch], (ink * k + 127) / 255) << "pixel " << i << " channel " << ch;
            const int below = ours[ch] - magick[3 * i + ch];
            ASSERT_TRUE(below == 0 || below == 1) << "pixel " << i << " channel " << ch;
            roundedDown += below;
        }
    }
    // The file is one where rounding and truncating part ways.
    EXPECT_GT(roundedDown, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, ImageMagickAgreementTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qc
