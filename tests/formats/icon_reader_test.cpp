/*
 * Builds icon files byte by byte and checks ReadIcon and DecodePicture on them. IconDib makes one
 * image's DIB, with its colour rows followed by its mask rows, and Swatch makes a one-colour 1×1
 * DIB. IconFile puts a list of images behind a 6-byte header and 16-byte directory entries. Each
 * decode case becomes the single entry of a file, with width byte 32, while choice cases check
 * which of several entries is decoded. A PNG entry, the refused files and the cut-and-bit-flip
 * sweep all reuse the same builders.
 */
#include <gtest/gtest.h>
#include <png.h>

#include "bmp_test_tools.h"
#include "picture/formats/icon_reader.h"
#include "picture/formats/picture_decoder.h"
#include "reader_harness.h"

namespace qc::test {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr std::uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kClear = 0;

// A DIB as icons store it: the height field counts the colour rows and the mask rows.
Bytes IconDib(int width, int height, int bpp, const std::vector<std::uint32_t>& palette,
              const Bytes& colourRows, const Bytes& maskRows, std::uint32_t compression = 0) {
    Bytes b;
    // The fields follow the 40-byte BITMAPINFOHEADER: size, width, doubled height, one plane and
    // bit count. Then come compression, the colour-plus-mask byte count, two zero resolutions, the
    // palette length and a zero.
    for (std::uint32_t v : {40u, std::uint32_t(width), std::uint32_t(height * 2)}) Put32(b, v);
    Put16(b, 1);
    Put16(b, std::uint32_t(bpp));
    for (std::uint32_t v : {compression, std::uint32_t(colourRows.size() + maskRows.size()), 0u, 0u,
                            std::uint32_t(palette.size()), 0u})
        Put32(b, v);
    // Each palette entry takes four bytes with its top byte cleared. The rows follow as given, so
    // callers pass them bottom row first and padded to four bytes.
    for (std::uint32_t c : palette) Put32(b, c & 0xFFFFFF);
    Append(b, colourRows);
    Append(b, maskRows);
    return b;
}

struct IconImage {
    std::uint8_t widthByte;
    std::uint8_t colorCount;
    Bytes data;
};

// The header holds a zero, the type 1 in byte 2 (the PNG test sets it to 2 for a cursor) and the
// count. Each entry repeats the width byte as the height, then gives the colour count, a zero, one
// plane, 32 bits, the data size and the offset. The first entry's size therefore sits at byte 14
// and its offset at 18.
Bytes IconFile(const std::vector<IconImage>& images) {
    Bytes b;
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, std::uint32_t(images.size()));
    // Data starts right after the directory, and images follow in entry order. With one image the
    // data starts at 22, so its DIB height field is at 22 + 8.
    std::uint32_t offset = std::uint32_t(6 + 16 * images.size());
    for (const IconImage& image : images) {
        b.push_back(image.widthByte);
        b.push_back(image.widthByte);
        b.push_back(image.colorCount);
        b.push_back(0);
        Put16(b, 1);
        Put16(b, 32);
        Put32(b, std::uint32_t(image.data.size()));
        Put32(b, offset);
        offset += std::uint32_t(image.data.size());
    }
    for (const IconImage& image : images) Append(b, image.data);
    return b;
}

// A 1×1 24-bit image of one colour, to tell directory entries apart.
Bytes Swatch(std::uint32_t colour) {
    // Blue, green and red come from the low bytes of colour, padded to a four-byte row. The single
    // mask row is four zero bytes, so the pixel is opaque.
    return IconDib(1, 1, 24, {},
                   {std::uint8_t(colour), std::uint8_t(colour >> 8), std::uint8_t(colour >> 16), 0},
                   {0, 0, 0, 0});
}

struct DecodeCase {
    const char* name;
    Bytes dib;
    int width, height;
    std::vector<std::uint32_t> expected;  // top-down
    bool hasAlpha;
    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<DecodeCase> DecodeCases() {
    const std::vector<std::uint32_t> rgb = {0xFF0000, 0x00FF00, 0x0000FF};
    // 2×2 masks, bottom row first: only the top-left pixel is transparent.
    const Bytes topLeftMask = {0, 0, 0, 0, 0x80, 0, 0, 0};
    // In OneBitWithMask the bottom row 0x40 gives black then white, and the top row 0x80 gives
    // white then black; the mask then clears the top-left pixel. In FourBitOpaqueMask, 0x12 puts
    // index 1 (green) on the left from the high nibble. Index 7 lies past a three-entry palette
    // and gives black. In ThirtyTwoBitAlphaWinsOverMask the alpha bytes outrank a mask that covers
    // everything, so the top pixel stays Rgb(6, 5, 4); when all alpha bytes are zero, the mask
    // decides.
    return {
        {"OneBitWithMask",
         IconDib(2, 2, 1, {0, 0xFFFFFF}, {0x40, 0, 0, 0, 0x80, 0, 0, 0}, topLeftMask),
         2,
         2,
         {kClear, kBlack, kBlack, kWhite},
         true},
        {"FourBitOpaqueMask",
         IconDib(2, 1, 4, rgb, {0x12, 0, 0, 0}, {0, 0, 0, 0}),
         2,
         1,
         {kGreen, kBlue},
         false},
        {"EightBitIndexPastPaletteIsBlack",
         IconDib(2, 1, 8, rgb, {2, 7, 0, 0}, {0, 0, 0, 0}),
         2,
         1,
         {kBlue, kBlack},
         false},
        {"TwentyFourBitWithMask",
         IconDib(2, 2, 24, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0}, topLeftMask),
         2,
         2,
         {kClear, kBlack, kRed, kGreen},
         true},
        {"ThirtyTwoBitAlphaWinsOverMask",
         IconDib(1, 2, 32, {}, {1, 2, 3, 0x40, 4, 5, 6, 0xFF}, {0x80, 0, 0, 0, 0x80, 0, 0, 0}),
         1,
         2,
         {Rgb(6, 5, 4), Argb(0x40, 3, 2, 1)},
         true},
        {"ThirtyTwoBitWithoutAlphaUsesMask",
         IconDib(2, 2, 32, {}, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0}, topLeftMask),
         2,
         2,
         {kClear, Rgb(12, 11, 10), Rgb(3, 2, 1), Rgb(6, 5, 4)},
         true},
        {"MissingMaskMeansOpaque",
         IconDib(2, 1, 24, {}, {0, 0, 255, 0, 255, 0, 0, 0}, {}),
         2,
         1,
         {kRed, kGreen},
         false},
    };
}

class IconDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(IconDecode, GivesTheExpectedPixels) {
    const DecodeCase& c = GetParam();
    auto picture = ReadIcon(IconFile({{32, 0, c.dib}}));
    ASSERT_TRUE(picture) << picture.error();
    ASSERT_EQ(picture->width(), c.width);
    ASSERT_EQ(picture->height(), c.height);
    EXPECT_EQ(PixelsOf(picture->image), c.expected);
    EXPECT_EQ(picture->image.hasAlpha(), c.hasAlpha);
}

INSTANTIATE_TEST_SUITE_P(Icon, IconDecode, ::testing::ValuesIn(DecodeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct ChoiceCase {
    const char* name;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> entries;  // width byte, colour count
    std::size_t chosen;
    friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
};

class IconChoice : public ::testing::TestWithParam<ChoiceCase> {};

// An entry matches on width byte 32 and a colour count above 15. A count of 0 does not match, so
// {32, 0}, {48, 0} falls back to the last entry. Entry i is drawn in colours[i], so the decoded
// pixel shows which entry was read.
TEST_P(IconChoice, TakesTheFirst32PixelEntryWithMoreThan15ColoursElseTheLast) {
    const std::uint32_t colours[] = {kRed, kGreen, kBlue, kWhite};
    std::vector<IconImage> images;
    for (std::size_t i = 0; i < GetParam().entries.size(); ++i) {
        const auto [width, count] = GetParam().entries[i];
        images.push_back({width, count, Swatch(colours[i])});
    }
    auto picture = ReadIcon(IconFile(images));
    ASSERT_TRUE(picture) << picture.error();
    // The size comes from the image's own header, not the directory's width byte.
    EXPECT_EQ(picture->width(), 1);
    EXPECT_EQ(picture->image.pixels()[0], colours[GetParam().chosen]);
}

INSTANTIATE_TEST_SUITE_P(
    Icon, IconChoice,
    ::testing::Values(ChoiceCase{"SecondMatches", {{16, 16}, {32, 16}, {32, 255}}, 1},
                      ChoiceCase{"FirstOfTwoMatches", {{32, 20}, {32, 16}}, 0},
                      ChoiceCase{"OnlyTrueColourEntriesGiveTheLast", {{32, 0}, {48, 0}}, 1},
                      ChoiceCase{"FifteenColoursIsNotEnough", {{32, 15}, {16, 16}}, 1},
                      ChoiceCase{"WrongWidthIsSkipped", {{48, 16}, {32, 16}, {16, 0}}, 1},
                      ChoiceCase{"SingleEntry", {{64, 0}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The first call, with no buffer, only reports the size needed, and the second writes into a
// buffer of that size. The pixels begin with opaque red, then green at alpha 128.
Bytes TinyPng() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 2;
    image.format = PNG_FORMAT_RGBA;
    const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0,
                                 1,   2, 3, 255, 4, 5,   6, 255, 7, 8, 9,   255};
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr);
    Bytes png(size);
    png_image_write_to_memory(&image, png.data(), &size, 0, rgba, 0, nullptr);
    png.resize(size);
    return png;
}

// The kind comes from the file's directory, not from the PNG reader that reads its image.
TEST(IconPng, PngEntryIsReadWithItsOwnSize) {
    // Neither width byte is 32, so the last entry, the PNG, is read. Its 3×2 size comes from the
    // PNG rather than from the width byte 0.
    Bytes file = IconFile({{16, 0, Swatch(kRed)}, {0, 0, TinyPng()}});
    auto picture = DecodePicture(file);
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(picture->kind, PictureKind::Icon);
    ASSERT_EQ(picture->width(), 3);
    ASSERT_EQ(picture->height(), 2);
    EXPECT_EQ(picture->image.pixels()[0], kRed);
    EXPECT_EQ(picture->image.pixels()[1] >> 24, 128u);
    file[2] = 2;
    auto cursor = DecodePicture(file);
    ASSERT_TRUE(cursor) << cursor.error();
    EXPECT_EQ(cursor->kind, PictureKind::Cursor);
}

std::vector<BadCase> BadCases() {
    const Bytes good = IconFile({{32, 0, Swatch(kRed)}});
    // Writes four bytes, low byte first, for the entry's size at 14, its offset at 18 or the DIB
    // height at 30.
    auto patched = [&](std::size_t at, std::uint32_t value) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
        return b;
    };
    // A count of 0 at byte 4; the cut to 20 bytes leaves the entry that starts at byte 6 two bytes
    // short.
    Bytes noImages = good;
    noImages[4] = 0;
    Bytes cutDirectory = good;
    cutDirectory.resize(20);
    Bytes twoEntriesClaimed = good;
    twoEntriesClaimed[4] = 2;
    // OffsetPlusSizeWraps sets a size of 0xFFFFFFF0, which plus the offset 22 comes to 6 in 32
    // bits, inside the file. HeightWithoutRows sets the DIB height field to 1, which leaves no
    // rows once split between colour and mask.
    return {
        {"NoImages", noImages, "no images"},
        {"DirectoryCutShort", cutDirectory, "directory is cut short"},
        {"SecondEntryMissing", twoEntriesClaimed, "outside the file"},
        {"OffsetPastEnd", patched(18, 5000), "outside the file"},
        {"SizePastEnd", patched(14, 5000), "outside the file"},
        {"OffsetPlusSizeWraps", patched(14, 0xFFFFFFF0u), "outside the file"},
        {"ColourRowsCutShort", IconFile({{32, 0, IconDib(4, 4, 24, {}, {1, 2, 3}, {})}}),
         "ends early"},
        {"RunLengthImage", IconFile({{32, 0, IconDib(1, 1, 8, {0}, {1, 0}, {}, 1)}}), "compressed"},
        {"HeightWithoutRows", patched(22 + 8, 1), "no rows"},
        {"HugeImage", IconFile({{32, 0, IconDib(30000, 30000, 32, {}, {1, 2, 3, 4}, {})}}),
         "megapixels"},
    };
}

QC_READER_REFUSES(Icon, ReadIcon, BadCases());

// Besides the decode fixtures, the sweep covers a two-entry file where choice matters and a PNG
// entry.
TEST(IconDamage, EveryCutAndBitFlipOfEveryFixtureDecodesOrFailsCleanly) {
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        DamageSweep(IconFile({{32, 0, c.dib}}), ReadIcon);
    }
    DamageSweep(IconFile({{16, 16, Swatch(kRed)}, {32, 16, Swatch(kBlue)}}), ReadIcon);
    DamageSweep(IconFile({{0, 0, TinyPng()}}), ReadIcon);
}

}  // namespace
}  // namespace qc::test
