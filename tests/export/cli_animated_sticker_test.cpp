/*
 * Checks how the command line lays the fixture's animated sticker over a still picture and over an
 * animated one. Frame delays come from ImageMagick's identify. Each frame's colour at one point
 * inside the sticker comes from the program's own decoder, with an AnimationCanvas playing the
 * frames. SetUp writes the sticker, a plain 120×80 PNG and the fixture's animated picture into a
 * temporary directory, and render always places the sticker at 30,40 with width 40.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "base/qimage_view.h"
#include "export/animated_sticker_fixture.h"
#include "export/render_cli.h"
#include "export/test_window.h"
#include "external_tools.h"
#include "picture/formats/animation.h"
#include "picture/formats/picture_decoder.h"

namespace qc {
namespace {

// After 60 seconds without finishing it returns empty, so the expectation fails rather than hangs.
// The exit code is not checked.
QByteArray Output(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000)) return {};
    return p.readAllStandardOutput();
}

// True only when the file opens and every byte is written.
bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The colour in the lower middle of the sticker (placed at 30,40, 40 wide, below the default
// caption) on each frame of `file`, as our reader plays it.
std::vector<std::uint32_t> StickerMiddles(const QString& file) {
    const QByteArray bytes = test::ReadFile(file);
    auto decoded = DecodePicture(test::Bytes(bytes));
    if (!decoded) return {};
    // A still picture gives one entry. Scaled from 20 to 40 pixels, the sticker covers x 30–70 and
    // y 40–80 and its coloured middle x 36–64 and y 46–74, so (50, 64) lies inside the colour.
    if (!decoded->animation) return {decoded->image.row(64)[50] & 0xFFFFFF};
    auto canvas = AnimationCanvas::Create(decoded->animation, 0);
    if (!canvas) return {};
    std::vector<std::uint32_t> middles;
    // advance is called once before each read, so the result has one entry per frame.
    for (std::size_t i = 0; i < decoded->animation->frames().size(); ++i) {
        canvas->advance();
        middles.push_back(canvas->canvas().row(64)[50] & 0xFFFFFF);
    }
    return middles;
}

class CliAnimatedSticker : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Write(sticker, test::StickerGif()));
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(QColor(0x30, 0x60, 0x90));
        ASSERT_TRUE(picture.save(still));
        ASSERT_TRUE(Write(animated, test::PictureGif()));
    }
    int render(const QString& picture, const QString& out) {
        return test::RunCli({"--picture", picture, "--sticker", sticker + "@30,40,40", "-o", out});
    }
    // Delays (hundredths) and the frame count as ImageMagick reads them.
    QByteArray delays(const QString& file) { return Output("identify", {"-format", "%T ", file}); }

    // Members initialise in declaration order, so dir exists before the paths below call filePath
    // on it.
    QTemporaryDir dir;
    const QString sticker = dir.filePath("sticker.gif");
    const QString still = dir.filePath("still.png");
    const QString animated = dir.filePath("animated.gif");
};

TEST_F(CliAnimatedSticker, OverAStillPhotoTheGifAndWebpTakeTheStickersFramesAndDelays) {
    QC_REQUIRE_TOOLS("identify");
    const std::vector<std::uint32_t> colours(std::begin(test::kStickerColours),
                                             std::end(test::kStickerColours));
    for (const char* name : {"out.gif", "out.webp"}) {
        SCOPED_TRACE(name);
        const QString out = dir.filePath(name);
        ASSERT_EQ(render(still, out), 0);
        // Each delay is followed by a space, from the "%T " format.
        EXPECT_EQ(delays(out), "10 20 30 ");
        const std::vector<std::uint32_t> middles = StickerMiddles(out);
        ASSERT_EQ(middles.size(), 3u);
        // The WebP is lossy: each colour only near its own.
        for (std::size_t i = 0; i < 3; ++i)
            for (int s = 0; s < 24; s += 8)
                EXPECT_NEAR(int((middles[i] >> s) & 0xFF), int((colours[i] >> s) & 0xFF), 12) << i;
    }
}

TEST_F(CliAnimatedSticker, OverAnAnimatedPictureTheGifFollowsThePicturesFramesAndDelays) {
    QC_REQUIRE_TOOLS("identify");
    const QString out = dir.filePath("out.gif");
    ASSERT_EQ(render(animated, out), 0);
    // The output takes the picture's four 5-hundredth frames, not the sticker's delays.
    EXPECT_EQ(delays(out), "5 5 5 5 ");
    auto decoded = DecodePicture(test::Bytes(test::ReadFile(out)));
    ASSERT_TRUE(decoded && decoded->animation);
    // Two repeats, from the NETSCAPE block the fixture puts into the picture.
    EXPECT_EQ(decoded->animation->loopCount(), 2);
    // The sticker's first frame lasts 100 ms: two 50 ms picture frames, then its second.
    EXPECT_EQ(StickerMiddles(out),
              (std::vector<std::uint32_t>{0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00}));
}

TEST_F(CliAnimatedSticker, AStillOutputTakesTheFirstFrameAsForAnAnimatedPicture) {
    // Both a still and an animated picture give red, the sticker's first frame, at the sample
    // point.
    for (const QString& picture : {still, animated}) {
        const QString out = dir.filePath("out.png");
        ASSERT_EQ(render(picture, out), 0);
        EXPECT_EQ(StickerMiddles(out), std::vector<std::uint32_t>{0xFF0000});
    }
}

}  // namespace
}  // namespace qc
