/*
 * Writes small 13×7 PNGs with libpng in each colour type and bit depth, with and without tRNS and
 * Adam7, reads them back with ReadPng and compares every pixel with values computed from the
 * samples written. Write encodes Sample's values, Expected derives the BGRA pixel a reader should
 * give, and the parameterised suite pairs the two. The other tests damage such files: IHDR sizes
 * rewritten with a mended CRC go to the shared refusal table, truncated copies must be refused,
 * and random bit flips after the signature must give an error or a 13×7 picture.
 */
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "picture/formats/png_reader.h"
#include "reader_harness.h"

namespace qc::test {
namespace {

// One file to write: its name doubles as the GoogleTest case name, so each must be unique and made
// of letters, digits and underscores.
struct PngCase {
    const char* name;
    int colourType;
    int bitDepth;
    bool transparentColour = false;  // a tRNS chunk
    bool interlaced = false;
};

// At 1, 2 and 4 bits per sample a row of 13 pixels ends part-way through a byte, which exercises
// the padding at each row's end.
constexpr int kWidth = 13;
constexpr int kHeight = 7;

// Samples per pixel for a colour type; a palette pixel is one index, and the default covers RGB
// with alpha.
int ChannelsOf(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_GRAY:
            return 1;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_PALETTE:
            return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        default:
            return 4;
    }
}

// Sample c of pixel (x, y), in 0..2^depth-1: varied enough to catch swapped channels or rows.
unsigned Sample(const PngCase& c, int x, int y, int channel) {
    // Largest sample at this depth, 2^depth − 1; 255 at 8 bits, 65535 at 16.
    const unsigned max = (1u << c.bitDepth) - 1;
    if (c.colourType == PNG_COLOR_TYPE_PALETTE)
        return unsigned(x + y) % (max + 1 < 6 ? max + 1 : 6);
    // Mixes the coordinates and channel with an unsigned multiply that wraps, drops the low seven
    // bits, then reduces modulo 2^depth so the sample fits the bit depth.
    const unsigned v = unsigned(x * 37 + y * 101 + channel * 59) * 2654435761u >> 7;
    return v % (max + 1);
}

// The palette entries used by the palette cases, with alpha for the tRNS variant.
const png_color kPalette[6] = {{255, 0, 0},  {0, 255, 0},    {0, 0, 255},
                               {10, 20, 30}, {200, 100, 50}, {255, 255, 255}};
// Alpha for each palette entry, in the same order as kPalette, with fully transparent, half and
// nearly transparent entries among the opaque ones.
const png_byte kPaletteAlpha[6] = {255, 0, 128, 255, 7, 255};

// Discards libpng's write warnings so the test output stays quiet.
void OnWriteWarning(png_structp, png_const_charp) {}

// libpng's write callback: appends each block to the Bytes that png_set_write_fn registered as the
// I/O pointer.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Encodes a 13×7 PNG of Sample's values entirely in memory and returns its bytes.
Bytes Write(const PngCase& c) {
    Bytes out;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, OnWriteWarning);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, kWidth, kHeight, c.bitDepth, c.colourType,
                 c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (c.colourType == PNG_COLOR_TYPE_PALETTE) {
        // A palette can hold at most 2^depth entries: 2 at depth 1, 4 at depth 2, otherwise all 6;
        // tRNS is given the same count.
        const int entries = std::min(6, 1 << c.bitDepth);
        png_set_PLTE(png, info, kPalette, entries);
        if (c.transparentColour) png_set_tRNS(png, info, kPaletteAlpha, entries, nullptr);
    } else if (c.transparentColour) {
        // The colour of pixel (0, 0) becomes transparent.
        png_color_16 key{};
        // Both the grey and the RGB fields are filled; libpng reads whichever matches the colour
        // type.
        key.gray = png_uint_16(Sample(c, 0, 0, 0));
        key.red = png_uint_16(Sample(c, 0, 0, 0));
        key.green = png_uint_16(Sample(c, 0, 0, 1));
        key.blue = png_uint_16(Sample(c, 0, 0, 2));
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    const int channels = ChannelsOf(c.colourType);
    // Bits per row rounded up to whole bytes: 13 × 1 × 1 = 13 bits gives 2 bytes, 13 × 3 × 16 bits
    // gives 78.
    const std::size_t rowBytes = (std::size_t(kWidth) * channels * c.bitDepth + 7) / 8;
    // Rows start zeroed because samples narrower than a byte are ORed in below.
    std::vector<std::vector<png_byte>> rows(kHeight, std::vector<png_byte>(rowBytes));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < kHeight; ++y) {
        png_byte* row = rows[y].data();
        int bit = 0;
        for (int x = 0; x < kWidth; ++x) {
            for (int ch = 0; ch < channels; ++ch) {
                const unsigned v = Sample(c, x, y, ch);
                if (c.bitDepth == 16) {
                    // 16-bit samples are stored high byte first, as PNG requires.
                    row[bit / 8] = png_byte(v >> 8), row[bit / 8 + 1] = png_byte(v);
                } else {
                    // Packs narrower samples from the top bit down: at depth 2 with bit % 8 = 2
                    // the sample shifts left by 8 − 2 − 2 = 4.
                    row[bit / 8] |= png_byte(v << (8 - c.bitDepth - bit % 8));
                }
                bit += c.bitDepth;
            }
        }
        pointers.push_back(row);
    }
    // png_write_image makes the Adam7 passes itself when the header asks for interlacing, so the
    // same full rows serve both layouts.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// What the pixel should be, worked out from the samples written rather than by any decoder.
void Expected(const PngCase& c, int x, int y, int bgra[4]) {
    // Builds the expected pixel as b, g, r, a so that index ch matches byte ch of a 0xAARRGGBB
    // pixel, as the comparison below reads it.
    const unsigned max = (1u << c.bitDepth) - 1;
    // Scales to 8 bits with rounding: at 2 bits, 2 gives (510 + 1) / 3 = 170; at 16 bits, 65535
    // gives 255.
    auto to8 = [&](unsigned v) { return int((v * 255 + max / 2) / max); };
    const unsigned s0 = Sample(c, x, y, 0), s1 = Sample(c, x, y, 1), s2 = Sample(c, x, y, 2);
    int r, g, b, a = 255;
    switch (c.colourType) {
        case PNG_COLOR_TYPE_PALETTE:
            r = kPalette[s0].red, g = kPalette[s0].green, b = kPalette[s0].blue;
            if (c.transparentColour) a = kPaletteAlpha[s0];
            break;
        case PNG_COLOR_TYPE_GRAY:
            r = g = b = to8(s0);
            // The grey key is matched on the raw sample, before scaling, just as tRNS was written
            // from Sample(c, 0, 0, 0).
            if (c.transparentColour && s0 == Sample(c, 0, 0, 0)) a = 0;
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            r = g = b = to8(s0), a = to8(s1);
            break;
        case PNG_COLOR_TYPE_RGB:
            r = to8(s0), g = to8(s1), b = to8(s2);
            if (c.transparentColour && s0 == Sample(c, 0, 0, 0) && s1 == Sample(c, 0, 0, 1) &&
                s2 == Sample(c, 0, 0, 2))
                a = 0;
            break;
        default:
            r = to8(s0), g = to8(s1), b = to8(s2), a = to8(Sample(c, x, y, 3));
            break;
    }
    bgra[0] = b, bgra[1] = g, bgra[2] = r, bgra[3] = a;
}

class PngColourTypeTest : public testing::TestWithParam<PngCase> {};

TEST_P(PngColourTypeTest, MatchesTheSamplesWritten) {
    const PngCase& c = GetParam();
    const Bytes file = Write(c);
    auto picture = ReadPng(file);
    ASSERT_TRUE(picture) << picture.error();
    const Bitmap& image = picture->image;
    ASSERT_EQ(image.width(), kWidth);
    ASSERT_EQ(image.height(), kHeight);
    // Alpha is expected only from tRNS or from a colour type that carries alpha.
    const bool alpha = c.transparentColour || c.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ||
                       c.colourType == PNG_COLOR_TYPE_RGB_ALPHA;
    EXPECT_EQ(image.hasAlpha(), alpha);
    // 16-bit samples come down to 8 bits by rounding; libpng may round the other way by one.
    const int tolerance = c.bitDepth == 16 ? 1 : 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            int expected[4];
            Expected(c, x, y, expected);
            const std::uint32_t p = image.row(y)[x];
            // A fully transparent pixel's colour is not worth comparing.
            const int channels = expected[3] == 0 ? 1 : 4;
            for (int ch = 4 - channels; ch < 4; ++ch)
                ASSERT_NEAR(int((p >> (8 * ch)) & 0xFF), expected[ch], tolerance)
                    << "pixel " << x << "," << y << " channel " << ch;
        }
    }
}

// The name lambda turns each PngCase name into its test name, such as
// ColourTypes/PngColourTypeTest.MatchesTheSamplesWritten/rgb16.
INSTANTIATE_TEST_SUITE_P(
    ColourTypes, PngColourTypeTest,
    testing::Values(
        PngCase{"grey1", PNG_COLOR_TYPE_GRAY, 1}, PngCase{"grey2", PNG_COLOR_TYPE_GRAY, 2},
        PngCase{"grey4", PNG_COLOR_TYPE_GRAY, 4}, PngCase{"grey8", PNG_COLOR_TYPE_GRAY, 8},
        PngCase{"grey16", PNG_COLOR_TYPE_GRAY, 16},
        PngCase{"grey8_trns", PNG_COLOR_TYPE_GRAY, 8, true}, PngCase{"rgb8", PNG_COLOR_TYPE_RGB, 8},
        PngCase{"rgb16", PNG_COLOR_TYPE_RGB, 16}, PngCase{"rgb8_trns", PNG_COLOR_TYPE_RGB, 8, true},
        PngCase{"rgb16_trns", PNG_COLOR_TYPE_RGB, 16, true},
        PngCase{"palette1", PNG_COLOR_TYPE_PALETTE, 1},
        PngCase{"palette2", PNG_COLOR_TYPE_PALETTE, 2},
        PngCase{"palette4", PNG_COLOR_TYPE_PALETTE, 4},
        PngCase{"palette8", PNG_COLOR_TYPE_PALETTE, 8},
        PngCase{"palette8_trns", PNG_COLOR_TYPE_PALETTE, 8, true},
        PngCase{"grey_alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        PngCase{"grey_alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
        PngCase{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8},
        PngCase{"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
        PngCase{"rgba8_interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true},
        PngCase{"grey16_interlaced", PNG_COLOR_TYPE_GRAY, 16, false, true},
        PngCase{"grey_alpha16_interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, true},
        PngCase{"rgb16_interlaced", PNG_COLOR_TYPE_RGB, 16, false, true},
        PngCase{"rgba16_interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, true},
        PngCase{"palette4_interlaced", PNG_COLOR_TYPE_PALETTE, 4, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// libpng's simplified reader scrambles Adam7 files of 16-bit samples when it scales them to 8
// bits; the two layouts of one picture must give the same pixels.
TEST(PngReaderTest, SixteenBitInterlacedFilesDecodeLikeTheirPlainCopies) {
    const PngCase cases[] = {
        {"grey16", PNG_COLOR_TYPE_GRAY, 16},      {"grey_alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
        {"rgb16", PNG_COLOR_TYPE_RGB, 16},        {"rgb16_trns", PNG_COLOR_TYPE_RGB, 16, true},
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
    };
    for (PngCase c : cases) {
        SCOPED_TRACE(c.name);
        auto plain = ReadPng(Write(c));
        // The same samples are written again, changing only the layout to Adam7.
        c.interlaced = true;
        auto interlaced = ReadPng(Write(c));
        ASSERT_TRUE(plain) << plain.error();
        ASSERT_TRUE(interlaced) << interlaced.error();
        EXPECT_EQ(interlaced->image.hasAlpha(), plain->image.hasAlpha());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(interlaced->image.row(y)[x], plain->image.row(y)[x])
                    << "pixel " << x << "," << y;
    }
}

// zlib CRC-32 of file bytes [from, to).
std::uint32_t Crc(const Bytes& file, std::size_t from, std::size_t to) {
    return std::uint32_t(crc32(0, file.data() + from, unsigned(to - from)));
}

// Sets IHDR's width and height and mends its CRC, so only the size is wrong.
void SetSize(Bytes& file, std::uint32_t width, std::uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        file[16 + i] = std::uint8_t(width >> (24 - 8 * i));
        file[20 + i] = std::uint8_t(height >> (24 - 8 * i));
    }
    const std::uint32_t crc = Crc(file, 12, 29);
    for (int i = 0; i < 4; ++i) file[29 + i] = std::uint8_t(crc >> (24 - 8 * i));
}

Bytes WithSize(std::uint32_t width, std::uint32_t height) {
    // Starts from a valid 8-bit RGB file whose data holds only 13×7 pixels, so any larger size no
    // longer matches what follows.
    Bytes file = Write({"rgb8", PNG_COLOR_TYPE_RGB, 8});
    SetSize(file, width, height);
    return file;
}

// Sizes no file could hold.
std::vector<BadCase> BadCases() {
    // An empty reason accepts any error; these sizes come to about 4.29 billion, 1 billion, 400
    // million and 900 thousand pixels.
    return {
        {"Size65500x65500", WithSize(65500, 65500), ""},
        {"Size1000000x1000", WithSize(1000000, 1000), ""},
        {"Size20000x20000", WithSize(20000, 20000), ""},
        {"Size1x900000", WithSize(1, 900000), ""},
    };
}

// Registers these files as Png/ReaderRefuses tests, each read by ReadPng.
QC_READER_REFUSES(Png, ReadPng, BadCases());

TEST(PngReaderTest, RefusesTruncatedFiles) {
    // The second goes through the row-by-row reader.
    for (const PngCase& c :
         {PngCase{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8},
          PngCase{"rgba16_interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, true}}) {
        SCOPED_TRACE(c.name);
        const Bytes file = Write(c);
        // The whole file must read first, so every failure below comes from the cut alone.
        ASSERT_TRUE(ReadPng(file));
        // Every cut before the end of the image data; the last 12 bytes are the IEND chunk,
        // which libpng does not need.
        ExpectCutsRefused(file, ReadPng, 0, file.size() - 12);
    }
}

TEST(PngReaderTest, SurvivesDamagedFiles) {
    // A fixed seed makes every run apply the same damage, so a failure can be repeated.
    std::mt19937 random(11);
    for (const PngCase& c : {PngCase{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8},
                             PngCase{"palette4", PNG_COLOR_TYPE_PALETTE, 4, true, true},
                             PngCase{"rgb16", PNG_COLOR_TYPE_RGB, 16, true, true}}) {
        SCOPED_TRACE(c.name);
        // Past the signature, so the file stays a PNG; its size is in a CRC-checked chunk.
        SweepRandomDamage(Write(c), ReadPng, random, {.flipsFrom = 8},
                          [](const DecodedPicture& picture) {
                              // Any picture that still decodes must keep the written 13×7 size.
                              ASSERT_EQ(picture.width(), kWidth);
                              ASSERT_EQ(picture.height(), kHeight);
                          });
    }
}

}  // namespace
}  // namespace qc::test
