/*
 * Checks the BMP reader against files assembled byte by byte. BmpFile describes one file by its
 * header fields, palette and raw pixel rows, and build() lays them out as file header, info
 * header, masks, palette and pixel data. DecodeCases pairs such files with the top-down ARGB
 * pixels they must decode to. The same list feeds the parameterised decode test and a sweep of
 * cuts and bit flips. BadCases holds files the reader must refuse, each with text its error must
 * contain.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "bmp_test_tools.h"
#include "picture/formats/bmp_reader.h"
#include "picture/formats/picture_decoder.h"
#include "reader_harness.h"

// The fixtures name only the header fields they care about and leave the rest at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace qc::test {
namespace {

// Pixels compare as 0xAARRGGBB; kClear is fully transparent, the value expected where RLE data
// never draws.
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr std::uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kClear = 0;

// The defaults describe a 1×1, 24-bit, uncompressed picture with a 40-byte info header; each case
// initialises only the fields that differ.
struct BmpFile {
    std::uint32_t headerSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bpp = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint32_t> masks;    // inside a long header, or after a 40-byte one
    std::vector<std::uint32_t> palette;  // 0xRRGGBB
    Bytes pixels;                        // stored rows, padding included
    int offsetShift = 0;                 // moves the data offset away from the natural one

    // Pixel rows are written exactly as given, so a case controls padding and truncation itself;
    // the header's image-size field is pixels.size().
    Bytes build() const {
        Bytes info;
        Put32(info, headerSize);
        // A 12-byte core header stores width and height in 16 bits and has no compression,
        // colour-count or mask fields.
        if (headerSize == 12) {
            Put16(info, std::uint32_t(width));
            Put16(info, std::uint32_t(height));
            Put16(info, 1);
            Put16(info, bpp);
        } else {
            Put32(info, std::uint32_t(width));
            Put32(info, std::uint32_t(height));
            Put16(info, 1);
            Put16(info, bpp);
            Put32(info, compression);
            Put32(info, std::uint32_t(pixels.size()));
            Put32(info, 2835);
            Put32(info, 2835);
            Put32(info, colorsUsed);
            Put32(info, 0);
            // Masks follow the 40 standard bytes: with headerSize 56, four masks fill it exactly,
            // while 108 and 124 are zero-padded after them.
            for (std::uint32_t m : masks) Put32(info, m);
            if (info.size() < headerSize) info.resize(headerSize, 0);
        }
        // Entries are written blue, green, red, plus a zero byte except in the core header, so
        // 0x102030 becomes 30 20 10.
        for (std::uint32_t c : palette) {
            info.push_back(std::uint8_t(c));
            info.push_back(std::uint8_t(c >> 8));
            info.push_back(std::uint8_t(c >> 16));
            if (headerSize != 12) info.push_back(0);
        }
        Bytes file = {'B', 'M'};
        // The natural offset puts the pixels right after the palette, e.g. 14 + 40 + 8 = 62 for a
        // two-colour 8-bit file.
        const std::size_t natural = 14 + info.size();
        const std::uint32_t offset = std::uint32_t(int(natural) + offsetShift);
        Put32(file, std::uint32_t(14 + info.size() + pixels.size()));
        Put32(file, 0);
        Put32(file, offset);
        Append(file, info);
        // A positive shift inserts zero bytes before the pixels; a negative one leaves the pixels
        // where they were while the offset field points back into the headers.
        file.resize(std::max<std::size_t>(natural, offset), 0);
        Append(file, pixels);
        return file;
    }
};

// expected holds width*height pixels with the top row first, whatever row order the file stores.
struct DecodeCase {
    const char* name;
    BmpFile file;
    int width, height;
    std::vector<std::uint32_t> expected;  // top-down
    bool hasAlpha = false;
    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

// Shared by the table and the damage sweep.
std::vector<DecodeCase> DecodeCases() {
    // Index 0 is red, 1 green, 2 blue. In Rle8RunsAbsoluteDeltaAndEndOfLine, 2 0 paints two red
    // and 0 3 1 2 1 0 copies three indices plus a pad byte that keeps word alignment. 0 2 1 0 then
    // moves one pixel right. Pixels never reached stay transparent, so that picture reports alpha.
    const std::vector<std::uint32_t> rgb = {0xFF0000, 0x00FF00, 0x0000FF};
    // Rows are stored bottom-up unless height is negative. In OneBitAcrossAByte a 9-pixel row
    // takes two bytes plus two of padding; the first stored row, 0x80 0x80, whitens pixels 0 and 8
    // of the bottom row. In SixteenBit565FromBitfields, 0x8410 splits into 16, 32 and 16, which
    // scale to 132, 130 and 132.
    return {
        {"OneBitAcrossAByte",
         {.width = 9,
          .height = 2,
          .bpp = 1,
          .palette = {0x000000, 0xFFFFFF},
          .pixels = {0x80, 0x80, 0, 0, 0x55, 0x00, 0, 0}},
         9,
         2,
         {kBlack, kWhite, kBlack, kWhite, kBlack, kWhite, kBlack, kWhite, kBlack,  //
          kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kWhite}},
        {"FourBitShortPaletteIndexPastItIsBlack",
         {.width = 3,
          .height = 1,
          .bpp = 4,
          .colorsUsed = 3,
          .palette = rgb,
          .pixels = {0x12, 0x90, 0, 0}},
         3,
         1,
         {kGreen, kBlue, kBlack}},
        {"OversizedColourCountIsClamped",
         {.width = 2,
          .height = 1,
          .bpp = 1,
          .colorsUsed = 5,
          .palette = {0xFF0000, 0x0000FF},
          .pixels = {0x40, 0, 0, 0}},
         2,
         1,
         {kRed, kBlue}},
        {"SixteenBitDefaultsTo555",
         {.width = 2, .height = 1, .bpp = 16, .pixels = {0x00, 0x7C, 0x1F, 0x00}},
         2,
         1,
         {kRed, kBlue}},
        {"SixteenBit565FromBitfields",
         {.width = 2,
          .height = 1,
          .bpp = 16,
          .compression = 3,
          .masks = {0xF800, 0x07E0, 0x001F},
          .pixels = {0xE0, 0x07, 0x10, 0x84}},
         2,
         1,
         {kGreen, Rgb(132, 130, 132)}},
        {"TwentyFourBitTopDownWithPadding",
         {.width = 5, .height = -2, .bpp = 24, .pixels = {0, 0,  255, 0,  255, 0,   255, 0,
                                                          0, 0,  0,   0,  255, 255, 255, 0,
                                                          1, 2,  3,   4,  5,   6,   7,   8,
                                                          9, 10, 11,  12, 13,  14,  15,  0}},
         5,
         2,
         {kRed, kGreen, kBlue, kBlack, kWhite, Rgb(3, 2, 1), Rgb(6, 5, 4), Rgb(9, 8, 7),
          Rgb(12, 11, 10), Rgb(15, 14, 13)}},
        {"ThirtyTwoBitIgnoresFourthByte",
         {.width = 1, .height = 1, .bpp = 32, .pixels = {1, 2, 3, 0x40}},
         1,
         1,
         {Rgb(3, 2, 1)}},
        {"V5AlphaMaskKeepsAlpha",
         {.headerSize = 124,
          .width = 2,
          .height = 1,
          .bpp = 32,
          .compression = 3,
          .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
          .pixels = {1, 2, 3, 0x80, 4, 5, 6, 0}},
         2,
         1,
         {Argb(0x80, 3, 2, 1), Argb(0, 6, 5, 4)},
         true},
        {"V4AlphaMaskAllZeroMeansOpaque",
         {.headerSize = 108,
          .width = 1,
          .height = 1,
          .bpp = 32,
          .compression = 3,
          .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
          .pixels = {1, 2, 3, 0}},
         1,
         1,
         {Rgb(3, 2, 1)}},
        {"ThirtyTwoBitTenBitChannels",
         {.headerSize = 56,
          .width = 1,
          .height = 1,
          .bpp = 32,
          .compression = 3,
          .masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0},
          .pixels = {0xFF, 0x03, 0xF0, 0x3F}},
         1,
         1,
         {Rgb(255, 0, 255)}},
        {"PaletteFollowsV5Header",
         {.headerSize = 124,
          .width = 2,
          .height = 1,
          .bpp = 8,
          .colorsUsed = 3,
          .palette = rgb,
          .pixels = {1, 2, 0, 0}},
         2,
         1,
         {kGreen, kBlue}},
        {"OldCoreHeaderThreeBytePalette",
         {.headerSize = 12,
          .width = 2,
          .height = 1,
          .bpp = 1,
          .palette = {0x102030, 0xFFFFFF},
          .pixels = {0x40, 0, 0, 0}},
         2,
         1,
         {Rgb(0x10, 0x20, 0x30), kWhite}},
        {"LastRowPaddingMayBeMissing",
         {.width = 1, .height = 2, .bpp = 24, .pixels = {0, 0, 255, 0, 0, 255, 0}},
         1,
         2,
         {kGreen, kRed}},
        {"Rle8RunsAbsoluteDeltaAndEndOfLine",
         // Bottom row: run of 2 red, absolute 3 (padded), end of line. Next row: delta
         // right 1, one blue, end of bitmap (rest of the rows untouched).
         {.width = 5,
          .height = 3,
          .bpp = 8,
          .compression = 1,
          .colorsUsed = 3,
          .palette = rgb,
          .pixels = {2, 0, 0, 3, 1, 2, 1, 0, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1}},
         5,
         3,
         {kClear, kClear, kClear, kClear, kClear,  //
          kClear, kBlue, kClear, kClear, kClear,   //
          kRed, kRed, kGreen, kBlue, kGreen},
         true},
        {"Rle8RunPastRowEndIsCut",
         {.width = 2,
          .height = 2,
          .bpp = 8,
          .compression = 1,
          .colorsUsed = 3,
          .palette = rgb,
          .pixels = {9, 1, 0, 0, 2, 2, 0, 1}},
         2,
         2,
         {kBlue, kBlue, kGreen, kGreen}},
        {"Rle4NibblesAlternateAndMissingEndMarkIsFine",
         {.width = 8,
          .height = 1,
          .bpp = 4,
          .compression = 2,
          .colorsUsed = 3,
          .palette = rgb,
          .pixels = {3, 0x12, 0, 3, 0x20, 0x10, 2, 0x20}},
         8,
         1,
         {kGreen, kBlue, kGreen, kBlue, kRed, kGreen, kBlue, kRed}},
    };
}

// Parameterised fixture; each instance receives one DecodeCase.
class BmpDecode : public ::testing::TestWithParam<DecodeCase> {};

// Size is asserted before the pixel comparison, so a wrong size ends the case instead of producing
// a long vector mismatch; hasAlpha must match too.
TEST_P(BmpDecode, GivesTheExpectedPixels) {
    const DecodeCase& c = GetParam();
    // Through the format table, which gives the picture its kind.
    auto picture = DecodePicture(c.file.build());
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(picture->kind, PictureKind::Bmp);
    ASSERT_EQ(picture->width(), c.width);
    ASSERT_EQ(picture->height(), c.height);
    EXPECT_EQ(PixelsOf(picture->image), c.expected);
    EXPECT_EQ(picture->image.hasAlpha(), c.hasAlpha);
}

// The lambda turns each case name into the test's suffix, so the names must be unique and usable
// as identifiers.
INSTANTIATE_TEST_SUITE_P(Bmp, BmpDecode, ::testing::ValuesIn(DecodeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows are padded to a multiple of 4 bytes: width 3 gives 9 bytes, rounded to 12. abs(height)
// keeps top-down heights positive in the size.
BmpFile Plain24(int width, int height) {
    BmpFile f{.width = width, .height = height};
    f.pixels.assign(std::size_t((width * 3 + 3) / 4 * 4 * std::abs(height)), 0x7F);
    return f;
}

std::vector<BadCase> BadCases() {
    // Copies the base file, applies the change, then builds it, so every bad case starts from an
    // intact fixture.
    auto with = [](BmpFile f, auto change) {
        change(f);
        return f.build();
    };
    // A two-colour 8-bit file whose palette ends at byte 62, which gives OffsetInsidePalette an
    // offset of 58.
    const BmpFile palette8{.width = 4,
                           .height = 1,
                           .bpp = 8,
                           .colorsUsed = 2,
                           .palette = {0, 0xFFFFFF},
                           .pixels = {0, 1, 0, 1}};
    // Two RLE8 rows: a run of four of index 1, end of line, a run of four of index 0, end of
    // bitmap.
    const BmpFile rle8{.width = 4,
                       .height = 2,
                       .bpp = 8,
                       .compression = 1,
                       .colorsUsed = 2,
                       .palette = {0, 0xFFFFFF},
                       .pixels = {4, 1, 0, 0, 4, 0, 0, 1}};
    // Cut to 30 bytes: the 14-byte file header and only 16 bytes of the 40-byte info header.
    Bytes bareHeader = Plain24(1, 1).build();
    bareHeader.resize(30);
    Bytes offsetPastEnd = Plain24(1, 1).build();
    // Byte 13 is the high byte of the little-endian data offset at bytes 10 to 13, so the offset
    // becomes at least 0xFF000000.
    offsetPastEnd[13] = 0xFF;
    Bytes notBm = Plain24(1, 1).build();
    // Only the second signature byte changes.
    notBm[1] = 'A';
    // Each entry gives a name, the file and text its error must contain; the depth message also
    // covers unsupported compressions, as in JpegCompression and Rle8On24Bit.
    return {
        {"HeaderCutShort", bareHeader, "header is cut short"},
        {"NotBm", notBm, "not a bitmap"},
        {"UnknownHeaderSize", with(Plain24(1, 1), [](BmpFile& f) { f.headerSize = 64; }),
         "unknown bitmap header"},
        {"TwoBitsPerPixel", with(palette8, [](BmpFile& f) { f.bpp = 2; }),
         "unsupported bitmap depth"},
        {"JpegCompression", with(Plain24(1, 1), [](BmpFile& f) { f.compression = 4; }),
         "unsupported bitmap depth"},
        {"Rle8On24Bit", with(Plain24(1, 1), [](BmpFile& f) { f.compression = 1; }),
         "unsupported bitmap depth"},
        {"ZeroWidth", with(Plain24(1, 1), [](BmpFile& f) { f.width = 0; }), "no pixels"},
        {"OffsetInsideHeader", with(Plain24(1, 1), [](BmpFile& f) { f.offsetShift = -20; }),
         "inside the headers"},
        {"OffsetInsidePalette", with(palette8, [](BmpFile& f) { f.offsetShift = -4; }),
         "inside the headers"},
        {"OffsetPastEnd", offsetPastEnd, "past the end"},
        {"PixelsOneByteShort", with(Plain24(3, 3), [](BmpFile& f) { f.pixels.resize(32); }),
         "ends early"},
        {"RleTopDown", with(rle8, [](BmpFile& f) { f.height = -2; }), "top-down"},
        {"RleEndsMidPicture", with(rle8, [](BmpFile& f) { f.pixels.resize(4); }), "ends early"},
        {"RleAbsoluteRunCutShort",
         with(rle8,
              [](BmpFile& f) {
                  // An absolute run that announces five indices but is followed by only two bytes.
                  f.pixels = {0, 5, 1, 1};
              }),
         "ends early"},
        {"HugeUncompressed",
         with(Plain24(1, 1),
              [](BmpFile& f) {
                  // 60000 × 60000 is 3.6 billion pixels, so the size limit refuses it before the
                  // amount of data matters.
                  f.width = 60000;
                  f.height = 60000;
              }),
         "256 megapixels"},
        {"LargeButFileTooShort",
         with(Plain24(1, 1),
              [](BmpFile& f) {
                  // 10000 × 10000 is 100 million pixels, within the limit, so the failure comes
                  // from the four pixel bytes being far too few.
                  f.width = 10000;
                  f.height = 10000;
              }),
         "ends early"},
        {"LargeRleTinyData",
         with(rle8,
              [](BmpFile& f) {
                  // 16000 × 16000 is 256 million pixels, which passes the size limit here, so the
                  // refusal must come from eight RLE bytes being too few for that many pixels.
                  f.width = 16000;
                  f.height = 16000;
              }),
         "larger than its data"},
        {"NegativeHeightMinimum", with(Plain24(1, 1), [](BmpFile& f) { f.height = INT32_MIN; }),
         "256 megapixels"},
    };
}

// Each bad case goes to ReadBmp directly, not through the format table.
QC_READER_REFUSES(Bmp, ReadBmp, BadCases());

// Every decode fixture serves as a starting point for damage.
TEST(BmpDamage, EveryCutAndBitFlipOfEveryFixtureDecodesOrFailsCleanly) {
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        // SCOPED_TRACE names the fixture behind any failure inside the sweep.
        DamageSweep(c.file.build(), ReadBmp);
    }
}

TEST(BmpDamage, UncompressedFileCutAnywhereInItsPixelsFails) {
    // 7 pixels × 3 bytes = 21, padded to 24, so five rows take 120 bytes after 54 header bytes, a
    // 174-byte file; cuts from 54 up to 171 bytes must fail.
    const Bytes file = Plain24(7, 5).build();
    // The last three bytes are the last row's padding, which may be missing.
    ExpectCutsRefused(file, ReadBmp, 54, file.size() - 3);
}

}  // namespace
}  // namespace qc::test
