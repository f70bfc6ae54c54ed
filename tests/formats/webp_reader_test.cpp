#include <gtest/gtest.h>
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bmp_test_tools.h"
#include "external_tools.h"
#include "picture/formats/animation.h"
#include "picture/formats/blend.h"
#include "picture/formats/picture_decoder.h"
#include "picture/formats/webp_reader.h"
#include "reader_harness.h"

namespace qc::test {
namespace {

// dwebp's decoding as 0xAARRGGBB, read from the PAM file it writes.
std::vector<std::uint32_t> DwebpPixels(const std::string& file, const std::string& pam) {
    if (!RunQuietly("dwebp -quiet '" + file + "' -pam -o '" + pam + "'")) return {};
    const Bytes bytes = ReadFile(pam);
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t start = text.find("ENDHDR\n");
    if (start == std::string::npos) return {};
    std::vector<std::uint32_t> pixels;
    for (std::size_t i = start + 7; i + 4 <= bytes.size(); i += 4)
        pixels.push_back(Argb(bytes[i + 3], bytes[i], bytes[i + 1], bytes[i + 2]));
    return pixels;
}

// Still pictures from cwebp decode to dwebp's own pixels, alpha included.
TEST(WebpAgainstDwebp, StillPicturesSamePixels) {
    QC_REQUIRE_TOOLS("convert", "cwebp", "dwebp", "img2webp", "webpmux");
    ScratchDir dir;
    const std::string opaque = (dir / "opaque.png").string();
    const std::string clear = (dir / "clear.png").string();
    ASSERT_TRUE(
        RunQuietly("convert -size 67x41 gradient:red-blue -fill yellow -draw "
                   "'circle 30,20 30,5' PNG24:" +
                   opaque));
    ASSERT_TRUE(
        RunQuietly("convert -size 67x41 xc:none -fill 'rgba(0,128,255,0.5)' -draw "
                   "'circle 33,20 33,3' -fill red -draw 'rectangle 0,0 9,9' PNG32:" +
                   clear));
    struct Case {
        const char* name;
        std::string source;
        const char* options;
        bool alpha;
    };
    const Case cases[] = {
        {"lossy", opaque, "-q 75", false},
        {"lossless", opaque, "-lossless", false},
        {"lossy with alpha", clear, "-q 60 -alpha_q 80", true},
        {"lossless with alpha", clear, "-lossless -exact", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (dir / "case.webp").string();
        ASSERT_TRUE(
            RunQuietly("cwebp -quiet " + std::string(c.options) + " " + c.source + " -o " + file));
        const Bytes bytes = ReadFile(file);
        EXPECT_EQ(DetectPictureKind(bytes), PictureKind::Webp);
        auto picture = DecodePicture(bytes);
        ASSERT_TRUE(picture.ok()) << picture.error();
        EXPECT_EQ(picture->kind, PictureKind::Webp);
        EXPECT_EQ(picture->width(), 67);
        EXPECT_EQ(picture->height(), 41);
        EXPECT_EQ(picture->image.hasAlpha(), c.alpha);
        EXPECT_FALSE(picture->animation);
        ExpectSamePixels(picture->image, DwebpPixels(file, (dir / "ref.pam").string()), c.name,
                         !c.alpha);
    }
}

struct AnimationFile {
    Bytes bytes;
    std::vector<int> durations;
};

// libwebp's own compositing of every frame (over transparent), each put over `background` the
// way the box shows it.
std::vector<std::vector<std::uint32_t>> LibwebpFrames(const Bytes& bytes,
                                                      std::uint32_t background) {
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_BGRA;
    const WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    std::vector<std::vector<std::uint32_t>> frames;
    if (!decoder) return frames;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        std::uint8_t* canvas = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &canvas, &timestamp)) break;
        const auto* px = reinterpret_cast<const std::uint32_t*>(canvas);
        std::vector<std::uint32_t> frame(px,
                                         px + std::size_t(info.canvas_width) * info.canvas_height);
        for (std::uint32_t& p : frame) p = BlendPixelOver(p, background);
        frames.push_back(std::move(frame));
    }
    WebPAnimDecoderDelete(decoder);
    return frames;
}

// Within a step or two of 255 per channel: libwebp blends in integers, we in floats.
bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d < -2 || d > 2) return false;
    }
    return true;
}

// Animations from img2webp (its encoder picks sub-rectangles, blending and disposal itself)
// and from webpmux (each frame's blending and disposal set by hand) play on the player's canvas
// as libwebp composes them, with each frame's duration, and loop.
TEST(WebpAnimation, PlaysAsLibwebpComposesIt) {
    QC_REQUIRE_TOOLS("convert", "cwebp", "dwebp", "img2webp", "webpmux");
    ScratchDir dir;
    ASSERT_TRUE(RunQuietly("convert -size 40x30 gradient:red-blue PNG24:" + dir.path("a.png")));
    ASSERT_TRUE(
        RunQuietly("convert -size 40x30 xc:none -fill 'rgba(0,200,0,0.5)' -draw "
                   "'circle 20,15 20,4' PNG32:" +
                   dir.path("b.png")));
    ASSERT_TRUE(
        RunQuietly("convert -size 40x30 xc:white -fill black -draw 'rectangle 5,5 14,24' "
                   "PNG24:" +
                   dir.path("c.png")));
    ASSERT_TRUE(
        RunQuietly("convert -size 12x8 xc:none -fill 'rgba(255,0,0,0.6)' -draw "
                   "'rectangle 2,2 9,5' PNG32:" +
                   dir.path("small.png")));
    ASSERT_TRUE(
        RunQuietly("cwebp -quiet -lossless " + dir.path("a.png") + " -o " + dir.path("a.webp")));
    ASSERT_TRUE(RunQuietly("cwebp -quiet -lossless -exact " + dir.path("small.png") + " -o " +
                           dir.path("s.webp")));
    ASSERT_TRUE(
        RunQuietly("cwebp -quiet -q 50 " + dir.path("c.png") + " -o " + dir.path("c.webp")));

    struct Case {
        const char* name;
        std::string command;
        std::vector<int> durations;
    };
    const Case cases[] = {
        {"img2webp mixed",
         "img2webp -loop 1 -mixed -d 70 " + dir.path("a.png") + " -d 130 " + dir.path("b.png") +
             " -d 40 " + dir.path("c.png") + " -d 90 " + dir.path("b.png") + " -o " +
             dir.path("out.webp"),
         {70, 130, 40, 90}},
        // Frame 2 has no blending and is cleared to the background after it; frame 3 blends.
        {"webpmux blend and disposal",
         "webpmux -frame " + dir.path("a.webp") + " +100+0+0+0-b -frame " + dir.path("s.webp") +
             " +40+4+2+1-b -frame " + dir.path("s.webp") + " +60+6+6+0+b -frame " +
             dir.path("c.webp") + " +30+0+0+0+b -loop 0 -o " + dir.path("out.webp"),
         {100, 40, 60, 30}},
    };
    const std::uint32_t background = 0xF0F0F0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RunQuietly(c.command));
        const Bytes bytes = ReadFile(dir.path("out.webp"));
        auto picture = DecodePicture(bytes);
        ASSERT_TRUE(picture.ok()) << picture.error();
        EXPECT_EQ(picture->kind, PictureKind::Webp);
        EXPECT_EQ(picture->width(), 40);
        EXPECT_EQ(picture->height(), 30);
        ASSERT_TRUE(picture->animation);
        const auto reference = LibwebpFrames(bytes, 0xFF000000u | background);
        ASSERT_EQ(reference.size(), c.durations.size());
        ASSERT_EQ(picture->animation->frames().size(), c.durations.size());

        auto canvas = AnimationCanvas::Create(picture->animation, background);
        ASSERT_TRUE(canvas.ok());
        // Twice round: the second pass starts over what the last frame left.
        for (std::size_t step = 0; step < 2 * reference.size(); ++step) {
            const std::size_t i = step % reference.size();
            EXPECT_EQ(canvas->advance(), c.durations[i]) << "frame " << i;
            const Bitmap& shown = canvas->canvas();
            int mismatches = 0;
            for (std::size_t p = 0; p < reference[i].size(); ++p)
                if (!Near(shown.pixels()[p], reference[i][p]) && ++mismatches <= 3)
                    ADD_FAILURE() << "frame " << i << " pixel " << p << ": " << std::hex
                                  << shown.pixels()[p] << " vs " << reference[i][p];
            EXPECT_EQ(mismatches, 0) << "frame " << i;
        }
        // The still picture is the first frame, as the box shows it before playing.
        auto still = OpaqueOver(*picture, background);
        ASSERT_TRUE(still.ok());
        for (std::size_t p = 0; p < reference[0].size(); ++p)
            ASSERT_TRUE(Near(still->pixels()[p], reference[0][p])) << "still pixel " << p;
    }
}

// A frame's duration of 0 stays up 50 ms, as a GIF's delay of 0 does.
TEST(WebpAnimation, ZeroDurationShowsFiftyMilliseconds) {
    AnimationFrame frame;
    frame.durationMs = 0;
    EXPECT_EQ(frame.delayMs(), 50);
    frame.durationMs = 7;
    EXPECT_EQ(frame.delayMs(), 7);
}

// Cut and bit-flipped files fail or decode, never read out of bounds (ASan build).
TEST(WebpReader, DamagedFilesAreRefusedSafely) {
    QC_REQUIRE_TOOLS("convert", "cwebp", "dwebp", "img2webp", "webpmux");
    ScratchDir dir;
    ASSERT_TRUE(
        RunQuietly("convert -size 9x7 xc:none -fill 'rgba(0,0,255,0.5)' -draw "
                   "'rectangle 1,1 6,4' PNG32:" +
                   dir.path("a.png")));
    ASSERT_TRUE(
        RunQuietly("cwebp -quiet -q 50 " + dir.path("a.png") + " -o " + dir.path("lossy.webp")));
    ASSERT_TRUE(RunQuietly("img2webp -lossless -d 50 " + dir.path("a.png") + " -lossy -d 60 " +
                           dir.path("a.png") + " -o " + dir.path("anim.webp")));
    for (const char* name : {"lossy.webp", "anim.webp"}) {
        SCOPED_TRACE(name);
        DamageSweep(ReadFile(dir.path(name)), ReadWebp);
    }
}

// VP8X with the animation flag and a 16384 × 16384 canvas, and nothing else.
const Bytes kHugeCanvas = {'R',  'I', 'F', 'F', 22,   0,    0,  0,    'W',  'E',
                           'B',  'P', 'V', 'P', '8',  'X',  10, 0,    0,    0,
                           0x02, 0,   0,   0,   0xFF, 0x3F, 0,  0xFF, 0x3F, 0};

// A header asking for a huge canvas in a few bytes is refused before anything is allocated,
// though it is a WebP file.
std::vector<BadCase> BadCases() {
    return {{"HugeCanvasInAFewBytes", kHugeCanvas}};
}

QC_READER_REFUSES(Webp, ReadWebp, BadCases());

TEST(WebpReader, HugeCanvasIsStillAWebpFile) {
    EXPECT_EQ(DetectPictureKind(kHugeCanvas), PictureKind::Webp);
}

}  // namespace
}  // namespace qc::test
