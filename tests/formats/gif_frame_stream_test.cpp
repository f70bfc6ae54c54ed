#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "gif_builder.h"
#include "picture/formats/animation.h"
#include "picture/formats/gif_frame_stream.h"
#include "picture/formats/gif_reader.h"
#include "scratch_dir.h"

namespace qc::test {
namespace {

constexpr std::uint32_t kBackground = 0x336699;

GifFrameRecipe Frame(int left, int top, int w, int h, int disposal, int delay, unsigned seed) {
    GifFrameRecipe f;
    f.left = left, f.top = top, f.width = w, f.height = h;
    f.indices = PatternIndices(w, h, 4, seed);
    f.disposal = disposal;
    f.delay = delay;
    return f;
}

// Every disposal, a local table, a transparent colour, a frame reaching past the screen and a
// repeat count: the stream must draw what the player draws, frame for frame.
GifRecipe Recipe() {
    GifRecipe r;
    r.width = 64, r.height = 48;
    r.globalPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0x102030};
    r.frames.push_back(Frame(0, 0, 64, 48, 1, 5, 1));
    r.frames.push_back(Frame(3, 2, 10, 6, 2, 7, 2));
    r.frames.push_back(Frame(8, 5, 9, 9, 3, 0, 3));
    r.frames.back().localPalette = {0xFFFFFF, 0x000000, 0x808000, 0x008080};
    r.frames.push_back(Frame(1, 1, 6, 5, 0, 9, 4));
    r.frames.back().transparentIndex = 2;
    r.frames.push_back(Frame(60, 44, 10, 10, 2, 3, 5));
    r.frames.push_back(Frame(0, 0, 64, 48, 1, 4, 6));
    r.loopOnce = true;
    return r;
}

void ExpectSameAsPlayer(const std::vector<std::uint8_t>& bytes, GifFrameStream& stream) {
    auto decoded = ReadGif(bytes);
    ASSERT_TRUE(decoded) << decoded.error();
    ASSERT_TRUE(decoded->animation);
    const auto& animation = decoded->animation;
    auto canvas = AnimationCanvas::Create(animation, kBackground);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(stream.loopCount(), animation->loopCount());
    for (const AnimationFrame& frame : animation->frames()) {
        SCOPED_TRACE(stream.framesDrawn());
        canvas->advance();
        ASSERT_TRUE(stream.next());
        EXPECT_EQ(stream.delay(), frame.delay);
        const Bitmap& want = canvas->canvas();
        const Bitmap& got = stream.canvas();
        ASSERT_EQ(got.width(), want.width());
        ASSERT_TRUE(std::equal(want.pixels(), want.pixels() + want.pixelCount(), got.pixels()));
    }
    EXPECT_FALSE(stream.hasNext());
    EXPECT_FALSE(stream.next());
}

TEST(GifFrameStream, DrawsWhatThePlayerDrawsFromMemoryAndFromFile) {
    const auto bytes = BuildGif(Recipe());
    ASSERT_GT(bytes.size(), 1000u) << "the file must outgrow the first window";
    auto fromBytes = GifFrameStream::FromBytes(bytes, kBackground);
    ASSERT_TRUE(fromBytes) << fromBytes.error();
    EXPECT_EQ(fromBytes->loopCount(), 1);
    ExpectSameAsPlayer(bytes, *fromBytes);

    ScratchDir dir;
    const auto path = dir / "stream.gif";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Windows far smaller than a frame make every frame a refill.
    for (std::size_t window : {std::size_t(16), std::size_t(40), GifFrameStream::kWindowBytes}) {
        SCOPED_TRACE(window);
        auto fromFile = GifFrameStream::FromFile(path.string(), kBackground, window);
        ASSERT_TRUE(fromFile) << fromFile.error();
        ExpectSameAsPlayer(bytes, *fromFile);
    }
}

TEST(GifFrameStream, RefusesWhatIsNoGifAndStopsWhereAFileBreaksOff) {
    EXPECT_FALSE(GifFrameStream::FromFile("/nonexistent/x.gif", 0));
    EXPECT_FALSE(GifFrameStream::FromFile("/dev/null", 0));
    const std::vector<std::uint8_t> text(64, 'a');
    EXPECT_FALSE(GifFrameStream::FromBytes(text, 0));

    // Cut inside the third frame: two whole frames and the part of the third that was there,
    // as the whole-file reader gives them.
    auto bytes = BuildGif(Recipe());
    auto whole = ReadGif(bytes);
    ASSERT_TRUE(whole);
    std::size_t cut = bytes.size() - 1;
    for (; cut > 0; --cut) {
        auto part = ReadGif(std::span(bytes.data(), cut));
        if (part && part->animation && part->animation->frames().size() == 3) break;
    }
    bytes.resize(cut);
    auto stream = GifFrameStream::FromBytes(bytes, kBackground);
    ASSERT_TRUE(stream);
    int frames = 0;
    while (stream->next()) ++frames;
    EXPECT_EQ(frames, 3);
}

// 300 frames of a megapixel hold more than the whole-file reader keeps (256 Mi pixels over all
// frames): the window plays the first 268 and says so, while the stream, holding one frame at a
// time, gives all 300 and no cut.
TEST(GifFrameStream, GivesEveryFrameOfAnAnimationTooLongToHoldWhole) {
    const auto bytes = LongSolidGif(1000, 1000, 300);
    auto whole = ReadGif(bytes);
    ASSERT_TRUE(whole) << whole.error();
    ASSERT_TRUE(whole->animation);
    EXPECT_EQ(whole->animation->frames().size(), 268u);
    EXPECT_EQ(whole->framesInFile, 300u);

    auto stream = GifFrameStream::FromBytes(bytes, kBackground);
    ASSERT_TRUE(stream) << stream.error();
    while (stream->next()) {
        const std::uint32_t want = stream->framesDrawn() % 2 ? 0xFFFF0000u : 0xFF0000FFu;
        ASSERT_EQ(stream->canvas().pixels()[123456], want) << stream->framesDrawn();
    }
    EXPECT_EQ(stream->framesDrawn(), 300);
    EXPECT_FALSE(stream->cutByLimit());
}

// A limit that still binds the stream (the frame count) is told, never passed off as the end.
TEST(GifFrameStream, TellsWhenALimitCutsTheAnimation) {
    const struct {
        const char* name;
        int frames;
        int drawn;
        bool cut;
    } cases[] = {
        {"at the frame limit", 10000, 10000, false},
        {"past the frame limit", 10003, 10000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = LongSolidGif(2, 1, c.frames);
        auto stream = GifFrameStream::FromBytes(bytes, kBackground);
        ASSERT_TRUE(stream) << stream.error();
        while (stream->next()) {
        }
        EXPECT_EQ(stream->framesDrawn(), c.drawn);
        EXPECT_EQ(stream->cutByLimit(), c.cut);
        auto whole = ReadGif(bytes);
        ASSERT_TRUE(whole) << whole.error();
        EXPECT_EQ(whole->framesInFile, c.cut ? std::size_t(c.frames) : 0u);
    }
}

}  // namespace
}  // namespace qc::test
