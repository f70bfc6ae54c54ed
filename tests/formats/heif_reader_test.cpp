#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmp_test_tools.h"
#include "external_tools.h"
#include "picture/formats/heif_reader.h"
#include "picture/formats/picture_decoder.h"
#include "reader_harness.h"

namespace qc::test {
namespace {

// AVIF (aom) and HEIC (x265) files made by heif-enc decode to heif-convert's own pixels. Debian
// 12's heif-enc asserts in aom on 16-bit input, so the sources are 8-bit.
TEST(HeifAgainstHeifConvert, SamePixels) {
    QC_REQUIRE_TOOLS("convert", "heif-enc", "heif-convert");
    ScratchDir dir;
    ASSERT_TRUE(
        RunQuietly("convert -size 70x45 gradient:red-blue -depth 8 -fill yellow -draw "
                   "'circle 30,20 30,5' PNG24:" +
                   dir.path("opaque.png")));
    ASSERT_TRUE(
        RunQuietly("convert -size 70x45 xc:none -depth 8 -fill 'rgba(0,128,255,0.5)' "
                   "-draw 'circle 33,20 33,3' -fill red -draw 'rectangle 0,0 9,9' PNG32:" +
                   dir.path("clear.png")));
    struct Case {
        const char* name;
        const char* source;
        const char* options;
        const char* file;
        PictureKind kind;
        bool alpha;
    };
    const Case cases[] = {
        {"avif", "opaque.png", "-A", "out.avif", PictureKind::Avif, false},
        {"avif 4:4:4 with alpha", "clear.png", "-A -p chroma=444", "out.avif", PictureKind::Avif,
         true},
        {"heic", "opaque.png", "", "out.heic", PictureKind::Heic, false},
        {"heic with alpha", "clear.png", "", "out.heic", PictureKind::Heic, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.path(c.file);
        ASSERT_TRUE(RunQuietly("heif-enc " + std::string(c.options) + " " + dir.path(c.source) +
                               " -o " + file));
        ASSERT_TRUE(RunQuietly("heif-convert " + file + " " + dir.path("ref.png")));
        const Bytes bytes = ReadFile(file);
        EXPECT_EQ(DetectPictureKind(bytes), c.kind);
        auto picture = DecodePicture(bytes);
        ASSERT_TRUE(picture.ok()) << picture.error();
        EXPECT_EQ(picture->kind, c.kind);
        EXPECT_EQ(picture->width(), 70);
        EXPECT_EQ(picture->height(), 45);
        EXPECT_EQ(picture->image.hasAlpha(), c.alpha);
        ExpectSamePixels(picture->image, MagickPixels(dir.path("ref.png")), c.name, !c.alpha);
    }
}

// The primary image is the one shown, also when the file holds others.
TEST(HeifReader, ShowsThePrimaryImage) {
    QC_REQUIRE_TOOLS("convert", "heif-enc", "heif-convert");
    ScratchDir dir;
    ASSERT_TRUE(RunQuietly("convert -size 32x16 xc:red PNG24:" + dir.path("first.png")));
    ASSERT_TRUE(RunQuietly("convert -size 48x24 xc:blue PNG24:" + dir.path("second.png")));
    // heif-enc makes the first of several images the primary one.
    ASSERT_TRUE(RunQuietly("heif-enc " + dir.path("first.png") + " " + dir.path("second.png") +
                           " -o " + dir.path("two.heic")));
    auto picture = ReadHeif(ReadFile(dir.path("two.heic")));
    ASSERT_TRUE(picture.ok()) << picture.error();
    EXPECT_EQ(picture->width(), 32);
    EXPECT_EQ(picture->height(), 16);
}

// Brands decide between AVIF and HEIC; other ISO-BMFF files (MP4 video) are no picture.
TEST(HeifSniff, BrandsDecideTheKind) {
    auto ftyp = [](const char* major, std::vector<const char*> compatible) {
        Bytes b = {0, 0, 0, std::uint8_t(16 + 4 * compatible.size()), 'f', 't', 'y', 'p'};
        b.insert(b.end(), major, major + 4);
        b.insert(b.end(), {0, 0, 0, 0});
        for (const char* brand : compatible) b.insert(b.end(), brand, brand + 4);
        b.resize(b.size() + 16, 0);  // the next box
        return b;
    };
    struct Case {
        Bytes bytes;
        PictureKind kind;
    };
    const Case cases[] = {
        {ftyp("avif", {"mif1", "miaf"}), PictureKind::Avif},
        {ftyp("avis", {"msf1"}), PictureKind::Avif},
        {ftyp("heic", {"mif1", "heic"}), PictureKind::Heic},
        {ftyp("heix", {}), PictureKind::Heic},
        {ftyp("hevc", {"msf1"}), PictureKind::Heic},
        {ftyp("mif1", {"mif1", "avif"}), PictureKind::Avif},
        {ftyp("mif1", {"heic"}), PictureKind::Heic},
        {ftyp("msf1", {"hevc"}), PictureKind::Heic},
        {ftyp("mif1", {}), PictureKind::Heic},
        {ftyp("isom", {"mp41", "avif"}), PictureKind::None},
        {ftyp("mp42", {"isom"}), PictureKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bytes.begin() + 8, c.bytes.begin() + 12));
        EXPECT_EQ(DetectPictureKind(c.bytes), c.kind);
        EXPECT_FALSE(ReadHeif(c.bytes).ok());
    }
    // An avif brand past the end of the box does not count.
    Bytes shortBox = ftyp("mif1", {"avif"});
    shortBox[3] = 16;
    EXPECT_EQ(DetectPictureKind(shortBox), PictureKind::Heic);
}

// Cut files fail cleanly; a file is never read past its end (ASan build).
TEST(HeifReader, CutFilesAreRefused) {
    QC_REQUIRE_TOOLS("convert", "heif-enc", "heif-convert");
    ScratchDir dir;
    ASSERT_TRUE(
        RunQuietly("convert -size 20x14 gradient:red-blue -depth 8 PNG24:" + dir.path("a.png")));
    ASSERT_TRUE(RunQuietly("heif-enc -A " + dir.path("a.png") + " -o " + dir.path("a.avif")));
    const Bytes file = ReadFile(dir.path("a.avif"));
    ASSERT_TRUE(ReadHeif(file).ok());
    SweepCuts(file, ReadHeif, 7);
}

}  // namespace
}  // namespace qc::test
