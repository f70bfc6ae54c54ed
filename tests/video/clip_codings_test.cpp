/*
 * Checks, for every recipe from CodingRecipes, that ClipReader reads each fixture clip as ffprobe
 * and ffmpeg see it: its size after rotation, coding name, alpha and length, each frame's time and
 * duration, and the first and middle frames' pixels to within two levels. The same reader is then
 * reused in a set order. countFrames must leave it at the start, then next reads again, seekTo
 * jumps into the middle frame, and rewind allows a full second pass. Recipes that ffmpeg cannot
 * make are skipped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "clip_fixtures.h"
#include "video/clip_reader.h"

namespace qc::test {
namespace {

class ClipCodings : public ::testing::TestWithParam<ClipRecipe> {};

// Reads until next fails or gives no frame. A failure is recorded but still ends the loop, so the
// frames read before it are returned.
std::vector<ClipFrame> ReadAll(ClipReader& reader) {
    std::vector<ClipFrame> frames;
    while (true) {
        auto frame = reader.next();
        EXPECT_TRUE(frame.ok()) << frame.error();
        if (!frame || !*frame) break;
        frames.push_back(std::move(**frame));
    }
    return frames;
}

// Within `tolerance` levels in every channel, alpha included.
void ExpectCloseFrame(const Bitmap& ours, const std::vector<std::uint32_t>& reference,
                      const std::string& what, int tolerance) {
    ASSERT_EQ(ours.pixelCount(), reference.size()) << what;
    int mismatches = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const std::uint32_t a = ours.pixels()[i], b = reference[i];
        // Compares the four bytes of each pixel. One channel out of tolerance counts that pixel
        // once and moves on. Only the first three such pixels are printed; index 170 in a 160-wide
        // frame prints as 10,1.
        for (int shift = 0; shift < 32; shift += 8) {
            const int difference = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
            if (std::abs(difference) <= tolerance) continue;
            if (++mismatches <= 3)
                ADD_FAILURE() << what << ": pixel " << i % ours.width() << "," << i / ours.width()
                              << " is " << std::hex << a << ", ffmpeg's " << b;
            break;
        }
    }
    EXPECT_EQ(mismatches, 0) << what;
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
    return a.pixelCount() == b.pixelCount() &&
           std::equal(a.pixels(), a.pixels() + a.pixelCount(), b.pixels());
}

// Each coding in its container: the frames ffprobe lists, at its times, with ffmpeg's own
// pixels; then played again from the start and from a frame in the middle, as a loop does.
TEST_P(ClipCodings, MatchFfprobeAndFfmpeg) {
    const ClipRecipe& recipe = GetParam();
    const MadeClip& clip = MakeClip(recipe);
    if (!clip.skip.empty()) GTEST_SKIP() << clip.skip;

    auto reader = ClipReader::Open(ReadClip(clip.path));
    ASSERT_TRUE(reader.ok()) << reader.error();
    const ClipInfo& info = reader->info();
    // At 90 or 270 degrees the recipe's size names the shown picture, so "160x120" turned 90
    // expects info.width 120 and info.height 160.
    const bool sideways = recipe.turn % 180 != 0;
    EXPECT_EQ(std::to_string(sideways ? info.height : info.width) + "x" +
                  std::to_string(sideways ? info.width : info.height),
              recipe.size);
    EXPECT_EQ(info.rotationDegrees, recipe.turn);
    EXPECT_EQ(info.codingName, recipe.coding);
    EXPECT_EQ(info.hasAlpha, recipe.coding == "apng");
    EXPECT_FALSE(info.longerThanLimit);
    // An animated PNG says nothing of its length before it is read.
    if (recipe.coding != "apng") {
        // The fixtures are made with -t 1, so this allows 110 ms either side of one second.
        EXPECT_NEAR(double(info.durationMs), 1000, 110);
    }

    const std::vector<ClipFrame> frames = ReadAll(*reader);
    EXPECT_FALSE(reader->brokeOff());
    const std::vector<ProbedFrame> probed = ProbeFrames(clip.path);
    ASSERT_EQ(frames.size(), probed.size());
    ASSERT_GE(frames.size(), 2u);
    // A count of zero means the container gave none, so it is only compared when positive.
    if (info.framesInContainer > 0) {
        EXPECT_EQ(info.framesInContainer, std::int64_t(frames.size()));
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        // Probed times are taken relative to the first probed frame, so a clip whose first
        // timestamp is not zero still expects the reader to start at 0.
        EXPECT_NEAR(double(frames[i].timeMs), probed[i].timeMs - probed[0].timeMs, 1.0);
        // A frame lasts until the next one starts. The last frame instead uses ffprobe's packet
        // duration, which ProbeFrames gives as -1 when absent; the check below skips that case.
        const double probedDuration =
            i + 1 < probed.size() ? probed[i + 1].timeMs - probed[i].timeMs : probed[i].durationMs;
        if (probedDuration > 0) {
            EXPECT_NEAR(double(frames[i].durationMs), probedDuration, 1.0);
        }
        EXPECT_EQ(frames[i].image.width(), info.width);
        EXPECT_EQ(frames[i].image.height(), info.height);
    }
    auto counted = reader->countFrames();
    ASSERT_TRUE(counted.ok()) << counted.error();
    EXPECT_EQ(*counted, std::int64_t(frames.size()));

    const auto reference = FfmpegFrames(clip.path, info.width, info.height);
    ASSERT_EQ(reference.size(), frames.size());
    // With the ten frames of a one-second, 10 fps fixture, this is frame 5.
    const std::size_t middle = frames.size() / 2;
    ExpectCloseFrame(frames[0].image, reference[0], "frame 0", 2);
    ExpectCloseFrame(frames[middle].image, reference[middle], "middle frame", 2);

    // countFrames left the reader at the start: the first pass again.
    auto again = reader->next();
    ASSERT_TRUE(again.ok() && *again) << (again.ok() ? "no frame" : again.error());
    EXPECT_EQ((*again)->timeMs, 0);
    EXPECT_TRUE(SamePixels((*again)->image, frames[0].image));

    // Sought to a moment inside the middle frame, the middle frame comes next.
    ASSERT_TRUE(reader->seekTo(frames[middle].timeMs + frames[middle].durationMs / 2).ok());
    auto sought = reader->next();
    ASSERT_TRUE(sought.ok() && *sought) << (sought.ok() ? "no frame" : sought.error());
    EXPECT_EQ((*sought)->timeMs, frames[middle].timeMs);
    EXPECT_TRUE(SamePixels((*sought)->image, frames[middle].image));

    ASSERT_TRUE(reader->rewind().ok());
    EXPECT_EQ(ReadAll(*reader).size(), frames.size());
}

// Each case is named after its recipe, for example
// Video/ClipCodings.MatchFfprobeAndFfmpeg/mp4_h264.
INSTANTIATE_TEST_SUITE_P(Video, ClipCodings, ::testing::ValuesIn(CodingRecipes()),
                         [](const ::testing::TestParamInfo<ClipRecipe>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace qc::test
