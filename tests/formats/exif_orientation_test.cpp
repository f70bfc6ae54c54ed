#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmp_test_tools.h"
#include "external_tools.h"
#include "picture/formats/exif_orientation.h"
#include "picture/formats/jpeg_reader.h"

namespace qc::test {
namespace {

// The stored pixels of a decoded picture as raw RGBA, for ImageMagick to turn.
void WriteRgba(const Bitmap& image, const std::string& path) {
    std::string bytes;
    for (std::size_t i = 0; i < image.pixelCount(); ++i) {
        const std::uint32_t p = image.pixels()[i];
        bytes += {char(p >> 16), char(p >> 8), char(p), char(0xFF)};
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// exiftool writes each orientation into the same JPEG; each must decode to the stored pixels
// turned upright the way ImageMagick's -auto-orient turns them.
TEST(ExifOrientation, EveryOrientationDecodesUpright) {
    QC_REQUIRE_TOOLS("convert", "exiftool");
    ScratchDir dir;
    // Not square, and no two corners alike, so every turn and mirror shows.
    ASSERT_TRUE(
        RunQuietly("convert -size 37x21 gradient:red-blue -fill yellow -draw "
                   "'rectangle 0,0 5,3' -fill green -draw 'rectangle 30,15 36,20' "
                   "-quality 92 " +
                   dir.path("base.jpg")));
    auto stored = ReadJpeg(ReadFile(dir.path("base.jpg")));
    ASSERT_TRUE(stored.ok()) << stored.error();
    WriteRgba(stored->image, dir.path("stored.rgba"));
    const char* names[] = {"",        "TopLeft",  "TopRight",    "BottomRight", "BottomLeft",
                           "LeftTop", "RightTop", "RightBottom", "LeftBottom"};
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const std::string file = dir.path("o" + std::to_string(orientation) + ".jpg");
        ASSERT_TRUE(RunQuietly("exiftool -n -Orientation=" + std::to_string(orientation) + " -o " +
                               file + " " + dir.path("base.jpg")));
        auto picture = ReadJpeg(ReadFile(file));
        ASSERT_TRUE(picture.ok()) << picture.error();
        const bool turned = orientation >= 5;
        EXPECT_EQ(picture->width(), turned ? 21 : 37);
        EXPECT_EQ(picture->height(), turned ? 37 : 21);
        const auto upright =
            CommandPixels("convert -size 37x21 -depth 8 rgba:" + dir.path("stored.rgba") +
                          " -orient " + names[orientation] + " -auto-orient rgba:-");
        ExpectSamePixels(picture->image, upright, names[orientation], true);
    }
}

// Damage in the Exif block never costs the picture: it shows as stored.
TEST(ExifOrientation, DamagedBlockShowsThePictureAsStored) {
    QC_REQUIRE_TOOLS("convert", "exiftool");
    ScratchDir dir;
    ASSERT_TRUE(
        RunQuietly("convert -size 30x20 gradient:red-blue -quality 90 " + dir.path("b.jpg")));
    // Big-endian Exif, so the orientation entry is easy to find.
    ASSERT_TRUE(RunQuietly("exiftool -n -Orientation=6 -ExifByteOrder=MM -o " + dir.path("o6.jpg") +
                           " " + dir.path("b.jpg")));
    const Bytes good = ReadFile(dir.path("o6.jpg"));
    auto stored = ReadJpeg(ReadFile(dir.path("b.jpg")));
    ASSERT_TRUE(stored.ok());
    auto turned = ReadJpeg(good);
    ASSERT_TRUE(turned.ok());
    ASSERT_EQ(turned->width(), 20);

    const std::string text(good.begin(), good.end());
    const std::size_t tiff = text.find(std::string("Exif\0\0MM", 8)) + 6;
    const std::size_t entry = text.find(std::string("\x01\x12\x00\x03\x00\x00\x00\x01", 8), tiff);
    ASSERT_NE(tiff, std::string::npos + 6);
    ASSERT_NE(entry, std::string::npos);
    struct Damage {
        const char* name;
        std::size_t at;
        std::vector<std::uint8_t> bytes;
    };
    const Damage damages[] = {
        {"unknown byte order", tiff, {'X', 'Y'}},
        {"first directory past the block", tiff + 4, {0x7F, 0xFF, 0xFF, 0xF0}},
        {"orientation 9", entry + 8, {0x00, 0x09}},
        {"orientation as a long", entry + 2, {0x00, 0x04}},
        {"empty first directory", tiff + 8, {0x00, 0x00}},
        {"block cut inside the directory", tiff + 10, {'J', 'U', 'N', 'K', 'J', 'U', 'N', 'K'}},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        Bytes damaged = good;
        std::copy(d.bytes.begin(), d.bytes.end(), damaged.begin() + std::ptrdiff_t(d.at));
        auto picture = ReadJpeg(damaged);
        ASSERT_TRUE(picture.ok()) << picture.error();
        ExpectSamePixels(picture->image, PixelsOf(stored->image), d.name);
    }
}

// An Exif block holding only the orientation entry, in either byte order, as a SHORT (type 3)
// or a LONG (type 4).
std::vector<std::uint8_t> OrientationBlock(bool bigEndian, int type, std::uint32_t value) {
    std::vector<std::uint8_t> block = {'E', 'x', 'i', 'f', 0, 0};
    const auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
            block.push_back(std::uint8_t(v >> shift));
        }
    };
    block.push_back(bigEndian ? 'M' : 'I');
    block.push_back(bigEndian ? 'M' : 'I');
    put(42, 2);
    put(8, 4);       // the first directory right after the header
    put(1, 2);       // one entry
    put(0x0112, 2);  // Orientation
    put(std::uint32_t(type), 2);
    put(1, 4);
    if (type == 3) {
        put(value, 2);  // a SHORT sits in the first half of the value field
        put(0, 2);
    } else {
        put(value, 4);
    }
    put(0, 4);  // no next directory
    return block;
}

// Writers that store the orientation as a LONG are honoured as the SHORT is, within 1..8.
TEST(ExifOrientation, ShortOrLongEntryInEitherByteOrder) {
    struct Case {
        const char* name;
        int type;
        std::uint32_t value;
        int expected;
    };
    const Case cases[] = {
        {"short 6", 3, 6, 6},
        {"long 6", 4, 6, 6},
        {"long 8", 4, 8, 8},
        {"long 3", 4, 3, 3},
        {"long 9", 4, 9, 1},
        {"long 0", 4, 0, 1},
        {"long high half", 4, 0x60000, 1},
        {"byte 6", 1, 6, 1},
    };
    for (const bool bigEndian : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bigEndian ? " MM" : " II"));
            EXPECT_EQ(ExifOrientation(OrientationBlock(bigEndian, c.type, c.value)), c.expected);
        }
    }
}

// Blocks too short or without the signature are no orientation at all.
TEST(ExifOrientation, ShortOrForeignBlocksAreUpright) {
    const std::vector<std::vector<std::uint8_t>> blocks = {
        {},
        {'E', 'x', 'i', 'f'},
        {'E', 'x', 'i', 'f', 0, 0},
        {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42},
        {'h', 't', 't', 'p', ':', '/', '/'},
    };
    for (const auto& block : blocks) EXPECT_EQ(ExifOrientation(block), 1);
}

}  // namespace
}  // namespace qc::test
