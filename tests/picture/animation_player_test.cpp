/*
 * Tests AnimationPlayer on a three-frame GIF built in memory and on an animated WebP made by
 * external tools. Most tests inject a clock that reads a fixture field, so frame changes can be
 * checked at exact milliseconds by calling showDueFrame by hand; two tests use the real timer
 * instead. The checks cover frame timing and looping, stopping while a frame is pending, the kept
 * scaled frames, and the text of CutAnimationNotice.
 */
#include "picture/animation_player.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "../formats/gif_builder.h"
#include "picture/formats/gif_reader.h"
#include "picture/formats/picture_decoder.h"
#include "picture/picture_box.h"

namespace qc {
namespace {

using test::BuildGif;
using test::GifFrameRecipe;
using test::GifRecipe;

// A 4x2 frame filled with one palette index, so a single pixel shows which frame is current.
GifFrameRecipe Frame(int delay, std::uint8_t colour) {
    GifFrameRecipe f;
    f.width = 4;
    f.height = 2;
    f.indices.assign(8, colour);
    f.delay = delay;
    return f;
}

// Three frames (delays 0, 7 and 2) of one colour each, asking for a single pass.
std::shared_ptr<const Animation> Animation() {
    // Frame i uses palette entry i: red, green, then blue.
    GifRecipe recipe{4, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x000000}, {}};
    recipe.frames = {Frame(0, 0), Frame(7, 1), Frame(2, 2)};
    recipe.loopOnce = true;
    // ASSERT cannot be used in a function that returns a value, so a failed read is only recorded
    // here.
    auto picture = ReadGif(BuildGif(recipe));
    EXPECT_TRUE(picture.ok());
    return picture->animation;
}

class AnimationPlayerTest : public testing::Test {
  protected:
    // The signal spy and the player's timer need a QCoreApplication. It is created once and never
    // deleted, and argc and argv are static because the application keeps referring to them.
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "animation_player_tests";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
    }

    // Fake time in milliseconds; tests move it forward before each showDueFrame.
    qint64 m_now = 1000;
    AnimationPlayer::Clock clock() {
        // The lambda captures this, so each call reads the current m_now, and the player must not
        // outlive the fixture.
        return [this] { return m_now; };
    }
};

TEST_F(AnimationPlayerTest, KeepsEachFrameForItsDelayAndLoopsForEver) {
    // start emits frame 0 at once, so the spy already counts 1.
    AnimationPlayer player(Animation(), qRgb(1, 2, 3), clock());
    QSignalSpy frames(&player, &AnimationPlayer::frameChanged);
    ASSERT_TRUE(player.start());
    ASSERT_EQ(frames.count(), 1);
    EXPECT_EQ(player.frameIndex(), 0);
    EXPECT_EQ(player.currentFrame().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(player.currentFrame().format(), QImage::Format_RGB32);

    // Each frame shows for its delay counted from when it was noted: 0 → 50 ms, 7 → 70 ms,
    // 2 → 20 ms; a step that runs late counts the next delay from when it ran.
    struct Step {
        qint64 at;
        int shownFrames;
        int frame;
    };
    // Trace: frame 0 is noted at 1000 with a 50 ms delay, so it is due at 1050. Frame 1 is due
    // 1120 and frame 2 at 1140; 1145 is 5 ms late, so frame 0's next delay runs from 1145 to 1195.
    // After that come 1265, 1285 and 1335. The pass continues past its end even though the GIF
    // asks for one pass.
    const Step steps[] = {
        {1049, 1, 0}, {1050, 2, 1}, {1119, 2, 1}, {1120, 3, 2}, {1139, 3, 2}, {1145, 4, 0},
        {1194, 4, 0}, {1195, 5, 1}, {1265, 6, 2}, {1285, 7, 0}, {1335, 8, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        m_now = s.at;
        player.showDueFrame();
        EXPECT_EQ(frames.count(), s.shownFrames);
        EXPECT_EQ(player.frameIndex(), s.frame);
    }
    // Frame 1 was shown at 1335 and has a 70 ms delay.
    EXPECT_EQ(player.nextFrameDue(), 1335 + 70);
    EXPECT_EQ(player.currentFrame().pixel(3, 1), qRgb(0, 255, 0));
}

// The showDueFrame call stands for a timeout already queued; processEvents flushes anything
// pending, and none of it may emit a frame.
TEST_F(AnimationPlayerTest, NoFrameAfterStopEvenWhenOneIsDue) {
    AnimationPlayer player(Animation(), qRgb(0, 0, 0), clock());
    QSignalSpy frames(&player, &AnimationPlayer::frameChanged);
    ASSERT_TRUE(player.start());
    m_now += 500;
    player.stop();
    player.showDueFrame();  // a timeout queued before the stop
    QCoreApplication::processEvents();
    EXPECT_EQ(frames.count(), 1);
    EXPECT_EQ(player.frameIndex(), 0);
    EXPECT_FALSE(player.isPlaying());
}

// Uses the real clock. The handler stops the player during the second emission, and qWaitFor
// processes events for up to 5 s until playing ends.
TEST_F(AnimationPlayerTest, StopFromAFrameHandlerEndsPlaying) {
    AnimationPlayer player(Animation(), qRgb(0, 0, 0));
    QSignalSpy frames(&player, &AnimationPlayer::frameChanged);
    QObject::connect(&player, &AnimationPlayer::frameChanged, [&] {
        if (frames.count() == 2) player.stop();
    });
    ASSERT_TRUE(player.start());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player.isPlaying(); }, 5000));
    EXPECT_EQ(frames.count(), 2);
    player.showDueFrame();
    EXPECT_EQ(frames.count(), 2);
}

// Start emits frame 0 and each later emission advances by one, so the index is (count - 1) % 3.
TEST_F(AnimationPlayerTest, TimerPlaysOnItsOwn) {
    AnimationPlayer player(Animation(), qRgb(0, 0, 0));
    QSignalSpy frames(&player, &AnimationPlayer::frameChanged);
    ASSERT_TRUE(player.start());
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames.count() >= 5; }, 5000));
    EXPECT_EQ(player.frameIndex(), (frames.count() - 1) % 3);
}

// Asking for the frame's own size returns the same image (equal cacheKey), so no scaling is done.
TEST_F(AnimationPlayerTest, ScaledFramesAreKeptFromTheSecondPass) {
    AnimationPlayer player(Animation(), qRgb(0, 0, 0), clock());
    ASSERT_TRUE(player.start());
    const QSize size(9, 5);
    const QImage first = player.scaledFrame(size);
    ASSERT_EQ(first.size(), size);
    EXPECT_EQ(first.pixel(4, 2), qRgb(255, 0, 0));
    EXPECT_EQ(player.scaledFrame(player.currentFrame().size()).cacheKey(),
              player.currentFrame().cacheKey());

    // Each 100 ms step exceeds every delay (at most 70 ms), so each call advances exactly one
    // frame: 1, 2, 0, 1, 2, 0.
    std::vector<qint64> keys;
    for (int i = 0; i < 6; ++i) {
        m_now += 100;
        player.showDueFrame();
        const QImage scaled = player.scaledFrame(size);
        // A second request for the same frame and size must not rescale.
        EXPECT_EQ(scaled.cacheKey(), player.scaledFrame(size).cacheKey()) << "repaint rescaled";
        keys.push_back(scaled.cacheKey());
    }
    // Frames 1 and 2 of the first pass were scaled afresh; from frame 0's second showing on
    // each scaled frame is kept and comes back on the next pass.
    EXPECT_EQ(keys[5], keys[2]);
    m_now += 100;
    player.showDueFrame();
    EXPECT_EQ(player.frameIndex(), 1);
    EXPECT_EQ(player.scaledFrame(size).cacheKey(), keys[3]);
    EXPECT_EQ(player.scaledFrame(size).pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_NE(keys[0], keys[3]);

    // A new size drops what was kept.
    const QImage other = player.scaledFrame(QSize(8, 4));
    EXPECT_EQ(other.size(), QSize(8, 4));
    EXPECT_NE(player.scaledFrame(size).cacheKey(), keys[3]);
}

// An animated WebP plays through the same player, each frame for its own duration in
// milliseconds, and loops.
TEST_F(AnimationPlayerTest, AnimatedWebpPlaysWithItsDurations) {
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    // Needs ImageMagick's convert and img2webp; the frames last 70 and 130 ms. Trace: due at 1070,
    // then 1070 + 130 = 1200, then 1270.
    if (std::system(("cd '" + d +
                     "' && convert -size 6x4 xc:red PNG24:a.png && convert -size 6x4 xc:lime "
                     "PNG24:b.png && img2webp -lossless -d 70 a.png -d 130 b.png -o anim.webp"
                     " >/dev/null 2>&1")
                        .c_str()) != 0)
        GTEST_SKIP() << "ImageMagick or img2webp not installed";
    std::ifstream in(d + "/anim.webp", std::ios::binary);
    // The default-constructed iterator is the end, so the whole file is read.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto picture = DecodePicture(bytes);
    ASSERT_TRUE(picture.ok()) << picture.error();
    ASSERT_TRUE(picture->animation);

    AnimationPlayer player(picture->animation, qRgb(1, 2, 3), clock());
    ASSERT_TRUE(player.start());
    EXPECT_EQ(player.currentFrame().pixel(0, 0), qRgb(255, 0, 0));
    const struct {
        qint64 at;
        int frame;
    } steps[] = {{1069, 0}, {1070, 1}, {1199, 1}, {1200, 0}, {1270, 1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        m_now = s.at;
        player.showDueFrame();
        EXPECT_EQ(player.frameIndex(), s.frame);
    }
    EXPECT_EQ(player.currentFrame().pixel(0, 0), qRgb(0, 255, 0));
}

// An animation cut for playing says how many of how many frames play; a whole one says nothing.
TEST_F(AnimationPlayerTest, CutAnimationsAreAnnounced) {
    // Three frames are played from the GIF. A file count of 0 or 3 gets no notice, a count of 300
    // names 3 of 300, and a still picture from a two-frame file names 1 of 2.
    const struct {
        bool animated;
        std::size_t framesInFile;
        const char* notice;
    } cases[] = {
        {true, 0, ""},
        {true, 3, ""},
        {true, 300, "动画太大,只播放前 3 帧(共 300 帧)"},
        {false, 2, "动画太大,只播放前 1 帧(共 2 帧)"},
    };
    for (const auto& c : cases) {
        DecodedPicture picture;
        if (c.animated) picture.animation = Animation();
        picture.framesInFile = c.framesInFile;
        EXPECT_EQ(CutAnimationNotice(picture).toStdString(), c.notice) << c.framesInFile;
    }
}

}  // namespace
}  // namespace qc
