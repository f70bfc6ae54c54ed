/*
 * Tests the output-format table and the animated WebP writer. Each OutputFormats row writes a
 * still gradient that is decoded back and checked for kind, size and one pixel's colour. Video
 * rows are checked by their leading bytes, and PAM by its header. A table of names checks
 * extension matching against the use flags. The WebP test feeds frames through a FrameRateCap,
 * checks that a failed encoder stays failed, then checks frames, durations, loop count and
 * measured length. When webpmux is installed, it also checks the file with that tool.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "export/output_formats.h"
#include "export/webp_anim_writer.h"
#include "external_tools.h"
#include "formats/scratch_dir.h"
#include "picture/formats/animation.h"
#include "picture/formats/animation_length.h"
#include "picture/formats/picture_decoder.h"

namespace qc {
namespace {

Bitmap Gradient(int width, int height, std::uint32_t tint) {
    Bitmap bitmap = Bitmap::Create(width, height).value();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.row(y)[x] = 0xFF000000u | tint | std::uint32_t(x * 255 / width) << 8 |
                               std::uint32_t(y * 255 / height);
    return bitmap;
}

// Each RGB channel may differ by at most the tolerance; alpha is ignored.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d < -tolerance || d > tolerance) return false;
    }
    return true;
}

// Every row that our readers can read back writes a picture of the right kind and size, and
// names are matched by extension in any case, only for the commands that take the format.
TEST(OutputFormats, EachRowWritesWhatItsNameSays) {
    const Bitmap picture = Gradient(37, 21, 0x800000);
    for (const OutputFormatRow& row : OutputFormats()) {
        SCOPED_TRACE(row.name);
        // Each row writes at its own default quality, so lossy formats are checked with the
        // tolerance of 24 below.
        auto bytes = row.writeStill(ViewOf(picture), false, row.defaultQuality);
        if (row.format == OutputFormat::Mp4 || row.format == OutputFormat::WebM) {
            // Written through the video plugin, which this test program does not load from
            // its own folder; the clip tests check what it writes.
            if (!bytes) continue;
            // An MP4 file has "ftyp" in bytes 4 to 7; a WebM file starts with the EBML header
            // bytes 1A 45 DF A3.
            const std::string head(bytes->begin(), bytes->begin() + 8);
            EXPECT_EQ(row.format == OutputFormat::Mp4 ? head.substr(4) : head.substr(0, 4),
                      row.format == OutputFormat::Mp4 ? "ftyp" : "\x1A\x45\xDF\xA3");
            continue;
        }
        ASSERT_TRUE(bytes) << bytes.error();
        // PAM is only checked for its "P7" header and is not decoded back here.
        if (row.format == OutputFormat::Pam) {
            const std::string head(bytes->begin(), bytes->begin() + 3);
            EXPECT_EQ(head, "P7\n");
            continue;
        }
        auto back = DecodePicture(*bytes);
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(back->width(), 37);
        EXPECT_EQ(back->height(), 21);
        EXPECT_EQ(std::string(".") + PictureKindName(back->kind),
                  row.extension() == ".jpg" ? std::string(".jpeg") : std::string(row.extension()));
        EXPECT_TRUE(Near(back->image.row(10)[20], picture.row(10)[20], 24));
    }

    struct Case {
        const char* name;
        unsigned use;
        const char* format;  // nullptr: refused
    };
    // Matching ignores case but requires the use flag: ".pam" works only for decode output, and
    // ".gif" is refused there. A bare ".png", a ".tiff", and a ".png" followed by another
    // extension are all refused.
    const Case cases[] = {
        {"a.PNG", kRenderOutput, "PNG"},       {"a.jpeg", kSaveAsOutput, "JPEG"},
        {"a.Webp", kRenderOutput, "WebP"},     {"a.pam", kDecodeOutput, "PAM"},
        {"a.pam", kRenderOutput, nullptr},     {"a.gif", kDecodeOutput, nullptr},
        {".png", kRenderOutput, nullptr},      {"a.tiff", kSaveAsOutput, nullptr},
        {"a.png.txt", kRenderOutput, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OutputFormatRow* row = OutputFormatForName(c.name, c.use);
        EXPECT_EQ(row ? std::string(row->name) : "-", c.format ? c.format : "-");
    }
    EXPECT_EQ(OutputExtensionsText(kRenderOutput), ".jpg, .png, .bmp, .gif, .webp, .mp4 or .webm");
    EXPECT_EQ(OutputExtensionsText(kDecodeOutput), ".png or .pam");
}

// An animated WebP comes back through our reader with every frame, its time and its loop; an
// fps cap leaves frames out and gives their time to the kept one before.
TEST(WebpAnimation, RoundTripsFramesTimesAndLoop) {
    const std::uint32_t tints[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    const std::int64_t starts[] = {0, 100, 130, 250};
    auto encoder = WebpAnimEncoder::Create(48, 32, 3, 90);
    ASSERT_TRUE(encoder) << encoder.error();
    // Starts at 0, 100, 130 and 250 ms give kept frames at 0, 100 and 250; 130 comes only 30 ms
    // after 100.
    FrameRateCap cap(10);  // at most a frame each 100 ms: the one at 130 goes
    std::vector<std::uint32_t> kept;
    for (int i = 0; i < 4; ++i) {
        if (!cap.keep(starts[i])) continue;
        Bitmap frame = Bitmap::Filled(48, 32, 0xFF000000u | tints[i]).value();
        ASSERT_TRUE(encoder->addFrame(ViewOf(frame), starts[i]));
        kept.push_back(tints[i]);
    }
    // 250 is not after the last added start, 250, so the call fails, and the finish below fails
    // too.
    EXPECT_FALSE(encoder->addFrame(ViewOf(Gradient(48, 32, 0)), 250)) << "time must go forward";
    auto bytes = encoder->finish(400);
    EXPECT_FALSE(bytes) << "a failed call leaves the encoder failed";

    // The first encoder is left failed, so a second one is built and fed the same kept frames.
    auto again = WebpAnimEncoder::Create(48, 32, 3, 90);
    ASSERT_TRUE(again);
    FrameRateCap cap2(10);
    for (int i = 0; i < 4; ++i) {
        if (!cap2.keep(starts[i])) continue;
        const Bitmap frame = Bitmap::Filled(48, 32, 0xFF000000u | tints[i]).value();
        ASSERT_TRUE(again->addFrame(ViewOf(frame), starts[i]));
    }
    bytes = again->finish(400);
    ASSERT_TRUE(bytes) << bytes.error();

    auto picture = DecodePicture(*bytes);
    ASSERT_TRUE(picture) << picture.error();
    ASSERT_TRUE(picture->animation);
    const auto& frames = picture->animation->frames();
    ASSERT_EQ(frames.size(), 3u);
    // Each kept frame lasts until the next kept start, and the last lasts until finish's 400:
    // 100−0, 250−100, 400−250.
    const int durations[] = {100, 150, 150};
    AnimationCanvas canvas = AnimationCanvas::Create(picture->animation, 0).value();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].delayMs(), durations[i]) << i;
        canvas.advance();
        // Each frame is checked at its centre pixel, (24, 16), against the tint that was kept for
        // it.
        EXPECT_TRUE(Near(canvas.canvas().row(16)[24], 0xFF000000u | kept[i], 8)) << i;
    }
    EXPECT_EQ(picture->animation->loopCount(), 3);
    const auto length = MeasureAnimation(*bytes);
    ASSERT_TRUE(length);
    EXPECT_EQ(length->frames, 3);
    // The three durations sum to 400 ms, the end time given to finish.
    EXPECT_EQ(length->durationMs, 400);

    // libwebp's own tool reads the same animation.
    if (!test::MissingTools({"webpmux"}).empty()) return;
    test::ScratchDir dir;
    const std::string file = dir.path("anim.webp");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    FILE* pipe = popen(("webpmux -info '" + file + "'").c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string info;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) info += buffer;
    pclose(pipe);
    EXPECT_NE(info.find("Number of frames: 3"), std::string::npos) << info;
    EXPECT_NE(info.find("Loop Count : 3"), std::string::npos) << info;
}

}  // namespace
}  // namespace qc
