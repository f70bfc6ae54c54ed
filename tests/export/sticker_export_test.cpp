/*
 * Checks that the animated export of a meme with an animated sticker gives a GIF whose frames
 * match what the meme renderer draws. MemeWithSticker builds the meme over a still PNG or an
 * animated picture. EncodedAnimation runs it through the export and decodes the GIF again.
 * WithStickerFrame renders the expected image from the same meme with the sticker set to a chosen
 * frame. Each test steps an AnimationCanvas over the decoded GIF and checks, frame by frame, the
 * delays, the loop count, the sticker's centre colour and a per-channel tolerance of 40.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <cstdlib>

#include "base/qimage_view.h"
#include "export/animated_meme.h"
#include "export/animated_sticker_fixture.h"
#include "meme/meme_timeline.h"
#include "meme/render_meme.h"
#include "meme/sticker_geometry.h"
#include "picture/formats/animation.h"
#include "picture/formats/picture_decoder.h"

namespace qc {
namespace {

// Builds one QGuiApplication on the first call and keeps it for the rest of the run, so later
// calls do nothing; argc and argv are static because the application holds on to them.
void NeedGui() {
    static int argc = 1;
    static char name[] = "export_meme_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    static_cast<void>(app);
}

// A view over the array's bytes, not a copy, so it is only good while `bytes` lives.
std::span<const std::uint8_t> Bytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// A 120 × 80 meme of `picture` (a file's bytes) with the animated sticker stretched over
// (30, 20, 40 × 40), turned a little so its edges are drawn smoothly.
Meme MemeWithSticker(const QByteArray& picture) {
    NeedGui();
    Meme meme;
    auto decoded = DecodePicture(Bytes(picture));
    EXPECT_TRUE(decoded);
    meme.picture.bytes = picture;
    meme.picture.source = ImageView(decoded->image).convertToFormat(QImage::Format_RGB32);
    meme.picture.picture = std::move(decoded.value());
    meme.box = QSize(120, 80);
    meme.background = Qt::white;
    const QByteArray gif = test::StickerGif();
    auto sticker = DecodePicture(Bytes(gif));
    EXPECT_TRUE(sticker && sticker->animation);
    StickerLayer layer = StickerOf(gif, std::move(sticker.value()));
    layer.rect = QRect(30, 20, 40, 40);
    layer.angle = 10;
    meme.layers.push_back(layer);
    return meme;
}

QByteArray StillPng() {
    QImage still(120, 80, QImage::Format_RGB32);
    still.fill(QColor(0x30, 0x60, 0x90));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    still.save(&buffer, "PNG");
    return png;
}

// The meme drawn by the one renderer with the sticker on its frame `index`.
QImage WithStickerFrame(const Meme& meme, const QImage& pictureFrame, int index) {
    // Works on a copy so that the caller's meme, reused for every frame, keeps its sticker image.
    Meme shown = meme;
    auto& sticker = std::get<StickerLayer>(shown.layers[0]);
    auto canvas = AnimationCanvas::CreateClear(sticker.picture.animation);
    EXPECT_TRUE(canvas);
    // Advances index + 1 times, so index 0 draws the sticker's first frame and index 2 its third.
    for (int i = 0; i <= index; ++i) canvas->advance();
    sticker.image =
        ImageView(canvas->canvas()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    auto pixels = RenderMeme(shown, pictureFrame);
    EXPECT_TRUE(pixels);
    return ImageView(*pixels).copy();
}

// The largest difference of any channel between two pictures of the same size.
int LargestDifference(const QImage& a, const QImage& b) {
    // Only red, green and blue count, and alpha is ignored; `b` must be at least as large as `a`.
    // For example, pixels (10, 200, 30) and (50, 190, 30) differ by 40, 10 and 0, which gives 40.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// Runs the whole animated export and decodes the GIF bytes back; it returns null when decoding
// fails, so the caller's ASSERT_TRUE stops the test.
std::shared_ptr<const Animation> EncodedAnimation(const Meme& meme) {
    EXPECT_TRUE(ShowsAnimation(meme));
    auto animated = AnimatedMemeOf(meme);
    EXPECT_TRUE(animated);
    std::vector<std::uint8_t> gif;
    EXPECT_TRUE(EncodeAnimatedMeme(*animated, gif, {}));
    auto decoded = DecodePicture(gif);
    EXPECT_TRUE(decoded);
    return decoded ? decoded->animation : nullptr;
}

TEST(StickerExport, OverAStillPictureTheGifHasTheStickersFramesDelaysAndLooksForEver) {
    const Meme meme = MemeWithSticker(StillPng());
    const auto out = EncodedAnimation(meme);
    ASSERT_TRUE(out);
    // Over a still picture only the sticker changes, so its three frames become three GIF frames
    // carrying its own delays.
    ASSERT_EQ(out->frames().size(), 3u);
    EXPECT_EQ(out->loopCount(), 0);
    auto canvas = AnimationCanvas::Create(out, 0);
    ASSERT_TRUE(canvas);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out->frames()[std::size_t(i)].delay, test::kStickerDelays[i]);
        canvas->advance();
        // Each frame is what the renderer draws with that frame of the sticker, within the
        // quantiser's error on the smoothed edges.
        const QImage want = WithStickerFrame(meme, {}, i);
        const QImage got = ImageView(canvas->canvas());
        // (50, 40) is the centre of the sticker's 40 × 40 rect at (30, 20); the mask drops the
        // alpha byte.
        EXPECT_EQ(got.pixel(50, 40) & 0xFFFFFF, test::kStickerColours[i]);
        EXPECT_LE(LargestDifference(got, want), 40);
    }
}

TEST(StickerExport, OverAnAnimatedPictureTheGifFollowsThePictureWithTheStickerAtEachTime) {
    const Meme meme = MemeWithSticker(test::PictureGif());
    const auto out = EncodedAnimation(meme);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->frames().size(), 4u);
    EXPECT_EQ(out->loopCount(), 2);
    // 50 ms picture frames: the sticker's first frame lasts 100 ms, its second 200 ms.
    const int stickerFrame[] = {0, 0, 1, 1};
    const MemeTimeline timeline = TimelineOf(meme);
    ASSERT_EQ(timeline.frames.size(), 4u);
    // Steps the source picture's own animation in lockstep with the output, so frame i of both is
    // checked against the render of the same moment.
    auto picture = AnimationCanvas::Create(meme.picture.picture.animation, 0xFFFFFF);
    auto canvas = AnimationCanvas::Create(out, 0);
    ASSERT_TRUE(picture && canvas);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out->frames()[std::size_t(i)].delay, 5);
        EXPECT_EQ(timeline.frames[std::size_t(i)].stickerFrames[0], stickerFrame[i]);
        picture->advance();
        canvas->advance();
        const QImage want = WithStickerFrame(meme, ImageView(picture->canvas()), stickerFrame[i]);
        const QImage got = ImageView(canvas->canvas());
        EXPECT_EQ(got.pixel(50, 40) & 0xFFFFFF, test::kStickerColours[stickerFrame[i]]);
        EXPECT_LE(LargestDifference(got, want), 40);
    }
}

}  // namespace
}  // namespace qc
