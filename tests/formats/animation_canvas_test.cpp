/*
 * Tests how AnimationCanvas builds up GIF frames. ThreeFrames makes a 4 × 3 GIF through the recipe
 * builder and ReadGif, and Render writes the canvas as one letter per pixel with rows split by
 * '/'. The parameterised test advances seven times, past a wrap, and checks the returned delay,
 * the frame index, the wrapped flag and the canvas for each disposal. Two further tests cover a
 * frame whose LZW data breaks off and a null animation.
 */
#include <gtest/gtest.h>

#include <string>

#include "gif_builder.h"
#include "picture/formats/animation.h"
#include "picture/formats/gif_reader.h"

namespace qc::test {
namespace {

constexpr std::uint32_t kBackground = 0x808080;

// Canvas rows written as letters: '.' background, R G B D the palette below.
std::string Render(const Bitmap& canvas) {
    std::string out;
    for (int y = 0; y < canvas.height(); ++y) {
        if (y) out += '/';
        for (int x = 0; x < canvas.width(); ++x) {
            switch (canvas.row(y)[x]) {
                case 0xFF000000u | kBackground:
                    out += '.';
                    break;
                case 0xFFFF0000u:
                    out += 'R';
                    break;
                case 0xFF00FF00u:
                    out += 'G';
                    break;
                case 0xFF0000FFu:
                    out += 'B';
                    break;
                // 'D' is palette entry 3, which frame 1 marks transparent, so a 'D' in a rendered
                // canvas would mean the transparent pixel was drawn; no expected string has one.
                case 0xFF102030u:
                    out += 'D';
                    break;
                // Anything else, including a pixel that is not fully opaque, becomes '?'.
                default:
                    out += '?';
            }
        }
    }
    return out;
}

GifFrameRecipe Frame(int left, int top, int width, int height, std::vector<std::uint8_t> indices,
                     int disposal, int delay) {
    GifFrameRecipe f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.indices = std::move(indices);
    f.disposal = disposal;
    f.delay = delay;
    return f;
}

// Frame 0 paints the left half red, frame 1 a 2 × 2 block with a transparent pixel, frame 2
// one blue pixel; frames 1 and 2 use the disposal under test.
std::shared_ptr<const Animation> ThreeFrames(int disposal) {
    GifRecipe recipe{4, 3, {0xFF0000, 0x00FF00, 0x0000FF, 0x102030}, {}};
    // Frame 0 uses disposal 1 in every case; its delay of 7 comes back from advance as 70 ms.
    recipe.frames.push_back(Frame(0, 0, 2, 3, {0, 0, 0, 0, 0, 0}, 1, 7));
    // Its delay of 0 is expected back as 50 ms. Its index 3 pixel is transparent, which leaves
    // frame 0's red at (1, 2).
    recipe.frames.push_back(Frame(1, 1, 2, 2, {1, 2, 3, 1}, disposal, 0));
    recipe.frames.back().transparentIndex = 3;
    recipe.frames.push_back(Frame(0, 0, 1, 1, {2}, disposal, 3));
    recipe.loopOnce = true;
    auto picture = ReadGif(BuildGif(recipe));
    EXPECT_TRUE(picture.ok());
    return picture->animation;
}

struct DisposalCase {
    int disposal;
    std::vector<std::string> canvases;  // after each advance
};

class AnimationCanvasDisposal : public testing::TestWithParam<DisposalCase> {};

TEST_P(AnimationCanvasDisposal, DrawsEachFrameAndLoopsForEver) {
    auto canvas = AnimationCanvas::Create(ThreeFrames(GetParam().disposal), kBackground);
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    // Before the first advance there is no frame, and the canvas is all background.
    EXPECT_EQ(canvas->frameIndex(), -1);
    EXPECT_EQ(Render(canvas->canvas()), "..../..../....");
    const int delays[] = {70, 50, 30};
    const auto& expected = GetParam().canvases;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(canvas->advance(), delays[i % 3]);
        EXPECT_EQ(canvas->frameIndex(), int(i % 3));
        // wrapped() turns true from the fourth advance, when frame 0 is drawn again.
        EXPECT_EQ(canvas->wrapped(), i >= 3);
        EXPECT_EQ(Render(canvas->canvas()), expected[i]);
    }
}

// Trace for disposals 0, 1 and 4: frame 1 puts G B on row 1 and leaves R then G on row 2, and
// frame 2 makes (0, 0) blue. Frame 0, drawn again, repaints only the two left columns, so row 1
// becomes RRB. while row 2 keeps its G.
const std::vector<std::string> kKept = {
    "RR../RR../RR..", "RR../RGB./RRG.", "BR../RGB./RRG.", "RR../RRB./RRG.",
    "RR../RGB./RRG.", "BR../RGB./RRG.", "RR../RRB./RRG.",
};
// With disposals 2 and 3, frame 1's block is taken back before frame 2 is drawn, so rows 1 and 2
// return to frame 0's RR...
const std::vector<std::string> kRestored = {
    "RR../RR../RR..", "RR../RGB./RRG.", "BR../RR../RR..", "RR../RR../RR..",
    "RR../RGB./RRG.", "BR../RR../RR..", "RR../RR../RR..",
};

INSTANTIATE_TEST_SUITE_P(Disposals, AnimationCanvasDisposal,
                         testing::Values(DisposalCase{0, kKept}, DisposalCase{1, kKept},
                                         DisposalCase{4, kKept}, DisposalCase{2, kRestored},
                                         DisposalCase{3, kRestored}));

TEST(AnimationCanvas, BrokenFrameLeavesUndecodedPixelsAsTheyWere) {
    GifRecipe recipe{3, 1, {0xFF0000, 0x00FF00, 0x0000FF, 0x102030}, {}};
    recipe.frames.push_back(Frame(0, 0, 3, 1, {0, 0, 0}, 0, 0));
    recipe.frames.push_back(Frame(0, 0, 3, 1, {}, 0, 0));
    // Clear, then "green", then a code the table cannot hold yet.
    recipe.frames.back().lzwData = PackCodes({{4, 3}, {1, 3}, {7, 3}});
    auto picture = ReadGif(BuildGif(recipe));
    ASSERT_TRUE(picture.ok());
    auto canvas = AnimationCanvas::Create(picture->animation, kBackground);
    ASSERT_TRUE(canvas.ok());
    canvas->advance();
    canvas->advance();
    // The first pixel, decoded before the bad code, turns green; the two pixels the frame never
    // reached keep frame 0's red.
    EXPECT_EQ(Render(canvas->canvas()), "GRR");
}

TEST(AnimationCanvas, RefusesAMissingAnimation) {
    EXPECT_FALSE(AnimationCanvas::Create(nullptr, 0).ok());
}

}  // namespace
}  // namespace qc::test
