/*
 * Tests for GifEncoder. Frames are encoded into an in-memory byte vector, then read back with the
 * program's own GIF reader composited through AnimationCanvas and, in the quality tests, with
 * giflib directly. Helpers build synthetic frames: Paletted gives an exact number of colours,
 * Bands gives smooth bands that fit one colour table. The tests check exact round trips, that only
 * changed regions are written, colour-table sharing with caption pixels, quantisation, reported
 * failures, and per-quality error budgets. The last test uses seeded random sizes, colours, masks
 * and qualities.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <set>

#include "export/gif_encoder.h"
#include "export/gif_quality.h"
#include "picture/formats/animation.h"
#include "picture/formats/gif_reader.h"

namespace qc {
namespace {

// One input frame: opaque ARGB pixels in row order, an optional per-pixel caption mask, and a
// delay that is passed to the encoder as given.
struct Frame {
    std::vector<std::uint32_t> pixels;
    // When present, the mask has one entry per pixel, and a nonzero entry marks a pixel the
    // caption changed.
    std::vector<std::uint8_t> added;  // empty: no caption
    int delay = 0;
};

PixelView View(const Frame& f, int w, int h) {
    // The row stride is w × 4 bytes, which matches tightly packed 32-bit pixels with no padding
    // between rows.
    return {f.pixels.data(), std::ptrdiff_t(w) * 4, w, h};
}

// Each step goes through QC_TRY, so the first error from Create, addFrame or finish becomes the
// result instead of the bytes.
Result<std::vector<std::uint8_t>> Encode(const std::vector<Frame>& frames, int w, int h, int loop) {
    std::vector<std::uint8_t> bytes;
    auto encoder = GifEncoder::Create(w, h, loop, AppendTo(bytes));
    QC_TRY(encoder);
    for (const Frame& f : frames) QC_TRY(encoder->addFrame(View(f, w, h), f.added, f.delay));
    QC_TRY(encoder->finish());
    return bytes;
}

// The frames as a viewer shows them, one canvas per frame.
std::vector<std::vector<std::uint32_t>> Decode(const std::vector<std::uint8_t>& bytes,
                                               int* loop = nullptr,
                                               std::vector<int>* delays = nullptr) {
    std::vector<std::vector<std::uint32_t>> out;
    auto picture = ReadGif(bytes);
    EXPECT_TRUE(picture) << (picture ? "" : picture.error());
    if (!picture) return out;
    if (!picture->animation) {
        // A still GIF skips the canvas, and loop and delays are left untouched. Alpha is forced to
        // opaque so the pixels compare equal to the opaque source frames.
        out.emplace_back(picture->image.pixels(),
                         picture->image.pixels() + picture->image.pixelCount());
        for (auto& p : out.back()) p |= 0xFF000000u;
        return out;
    }
    if (loop) *loop = picture->animation->loopCount();
    // The canvas composites each frame over the previous state, which gives the full picture a
    // viewer would show rather than the frame's sub-rectangle.
    auto canvas = AnimationCanvas::Create(picture->animation, 0);
    for (const AnimationFrame& f : picture->animation->frames()) {
        canvas->advance();
        out.emplace_back(canvas->canvas().pixels(),
                         canvas->canvas().pixels() + canvas->canvas().pixelCount());
        if (delays) delays->push_back(f.delay);
    }
    return out;
}

// A deterministic picture of exactly `colours` colours.
std::vector<std::uint32_t> Paletted(int w, int h, int colours, unsigned seed) {
    std::vector<std::uint32_t> px(std::size_t(w) * h);
    for (std::size_t i = 0; i < px.size(); ++i) {
        // The index is hashed with a multiplicative constant, then reduced modulo the colour
        // count.
        const unsigned k = (unsigned(i) * 2654435761u + seed * 97u) % unsigned(colours);
        // 0x3B1F7 is odd, so multiplying by it is one-to-one modulo 2^24: different indices always
        // give different colours.
        px[i] = 0xFF000000u | (k * 0x3B1F7u & 0xFFFFFF);
    }
    // The first pixels are overwritten with indices 0, 1, …, so every colour appears at least
    // once. When there are fewer pixels than colours, only px.size() of them can appear.
    for (int k = 0; k < colours && k < int(px.size()); ++k)
        px[std::size_t(k)] = 0xFF000000u | (unsigned(k) * 0x3B1F7u & 0xFFFFFF);
    return px;
}

double Psnr(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int s = 0; s < 24; s += 8) {
            const double d = double((a[i] >> s) & 0xFF) - double((b[i] >> s) & 0xFF);
            sum += d * d;
        }
    const double mse = sum / double(a.size() * 3);
    // Identical images have zero MSE, and log10 of infinity is avoided by returning 99 as a
    // ceiling.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(GifEncoder, FramesThatFitComeBackExactWithDelaysAndRepeatCount) {
    const int w = 40, h = 30;
    std::vector<Frame> frames(4);
    frames[0] = {Paletted(w, h, 200, 1), {}, 5};
    // Frame 1 is frame 0 with a 6×4 square recoloured. Frame 2 repeats frame 1 exactly. Frame 3 is
    // unrelated and uses the largest delay a GIF's 16-bit field can hold.
    frames[1] = {frames[0].pixels, {}, 7};
    for (int y = 10; y < 14; ++y)
        for (int x = 20; x < 26; ++x) frames[1].pixels[std::size_t(y) * w + x] = 0xFF123456u;
    frames[2] = {frames[1].pixels, {}, 0};  // nothing changed
    frames[3] = {Paletted(w, h, 90, 2), {}, 65535};

    // The loop values -1, 0 and 3 must all come back unchanged, so the encoder has to tell them
    // apart in its output.
    for (int loop : {-1, 0, 3}) {
        SCOPED_TRACE(loop);
        auto bytes = Encode(frames, w, h, loop);
        ASSERT_TRUE(bytes) << bytes.error();
        int decodedLoop = -2;
        std::vector<int> delays;
        const auto shown = Decode(*bytes, &decodedLoop, &delays);
        ASSERT_EQ(shown.size(), frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(shown[i], frames[i].pixels) << i;
        EXPECT_EQ(delays, (std::vector<int>{5, 7, 0, 65535}));
        EXPECT_EQ(decodedLoop, loop);

        // Only what changed is written: the small square, then a single transparent pixel.
        auto picture = ReadGif(*bytes);
        const auto& written = picture->animation->frames();
        // The changed region of frame 1 is exactly the 24-pixel square. An unchanged frame still
        // needs one pixel to exist, and that pixel is written transparent.
        EXPECT_EQ(written[1].width * written[1].height, 6 * 4);
        EXPECT_EQ(written[2].width * written[2].height, 1);
    }
}

// 256 picture colours plus a caption's anti-aliased edge: the picture keeps all but the few
// colours given up for the caption, and the caption stays close.
TEST(GifEncoder, KeepsThePicturesColoursWhereTheTableHasRoom) {
    const int w = 64, h = 48;
    // The mask starts all zero and is filled only where the blend below actually changes a pixel.
    Frame f{Paletted(w, h, 256, 3), std::vector<std::uint8_t>(std::size_t(w) * h, 0), 4};
    const std::vector<std::uint32_t> source = f.pixels;
    for (int y = 16; y < 32; ++y)
        for (int x = 8; x < 56; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            // The alpha varies across the band, so the caption covers many blend levels and adds
            // anti-aliased colours beyond the picture's 256.
            const unsigned a = unsigned((x * 5 + y * 3) % 256);
            const std::uint32_t under = f.pixels[i];
            // Blends each channel toward 0xFF by alpha a. With a = 0 the pixel is unchanged, so
            // its mask entry stays 0.
            auto blend = [&](int s) {
                return (((under >> s) & 0xFF) * (255 - a) + 0xFF * a) / 255 << s;
            };
            f.pixels[i] = 0xFF000000u | blend(16) | blend(8) | blend(0);
            f.added[i] = f.pixels[i] != under;
        }
    auto bytes = Encode({f}, w, h, 0);
    ASSERT_TRUE(bytes) << bytes.error();
    const auto shown = Decode(*bytes);
    ASSERT_EQ(shown.size(), 1u);

    std::set<std::uint32_t> lost;
    for (std::size_t i = 0; i < shown[0].size(); ++i)
        if (!f.added[i] && shown[0][i] != f.pixels[i]) lost.insert(f.pixels[i]);
    EXPECT_LE(int(lost.size()), 16);
    EXPECT_GT(Psnr(shown[0], f.pixels), 30.0);
    (void)source;
}

TEST(GifEncoder, QuantisesPicturesWithMoreColoursThanATable) {
    const int w = 96, h = 64;
    Frame f{std::vector<std::uint32_t>(std::size_t(w) * h), {}, 0};
    // Red follows x, green follows y and blue follows (x + y), giving far more than 256 colours,
    // so the encoder must quantise.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f.pixels[std::size_t(y) * w + x] = Rgb(x * 255 / w, y * 255 / h, (x + y) % 256);
    auto bytes = Encode({f, f}, w, h, 0);
    ASSERT_TRUE(bytes) << bytes.error();
    const auto shown = Decode(*bytes);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_GT(Psnr(shown[0], f.pixels), 32.0);
    // The second frame is identical, so it must decode to the same quantised picture.
    EXPECT_EQ(shown[1], shown[0]);
}

TEST(GifEncoder, FailuresAreReportedAndStay) {
    const int w = 8, h = 6;
    Frame good{Paletted(w, h, 5, 1), {}, 0};
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(GifEncoder::Create(0, 5, 0, AppendTo(bytes)));
    // 70000 exceeds the 65535 a GIF's 16-bit size field can store.
    EXPECT_FALSE(GifEncoder::Create(70000, 5, 0, AppendTo(bytes)));
    EXPECT_FALSE(GifEncoder::Create(5, 5, 0, nullptr));

    auto empty = GifEncoder::Create(w, h, 0, AppendTo(bytes));
    ASSERT_TRUE(empty);
    // finish with no frames added must fail rather than produce an empty GIF.
    EXPECT_FALSE(empty->finish());

    auto encoder = GifEncoder::Create(w, h, 0, AppendTo(bytes));
    ASSERT_TRUE(encoder);
    // The view is one pixel narrower than the encoder's width, so addFrame fails. The next call
    // passes a correct frame and still fails.
    EXPECT_FALSE(encoder->addFrame(View(good, w - 1, h), {}, 0));
    EXPECT_FALSE(encoder->addFrame(View(good, w, h), {}, 0)) << "failed encoders stay failed";

    auto masked = GifEncoder::Create(w, h, 0, AppendTo(bytes));
    // A 3-entry mask is shorter than the 48 pixels of an 8×6 frame.
    const std::vector<std::uint8_t> shortMask(3, 1);
    EXPECT_FALSE(masked->addFrame(View(good, w, h), shortMask, 0));

    // A full disk: the sink refuses bytes, and the encoder says so rather than succeeding.
    auto refused = GifEncoder::Create(w, h, 0, [](std::span<const std::uint8_t>) { return false; });
    ASSERT_TRUE(refused);
    const bool added = refused->addFrame(View(good, w, h), {}, 0).ok();
    // A refused write may surface at addFrame or only at finish, so the test only requires that
    // the two do not both succeed.
    EXPECT_FALSE(added && refused->finish().ok());
}

// Squared RGB distance, comparable to the square of GifErrorBudget.
int Distance2(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int s = 0; s < 24; s += 8) {
        const int d = int((a >> s) & 0xFF) - int((b >> s) & 0xFF);
        sum += d * d;
    }
    return sum;
}

Result<std::vector<std::uint8_t>> EncodeAt(const std::vector<Frame>& frames, int w, int h,
                                           int quality) {
    std::vector<std::uint8_t> bytes;
    // The repeat count is fixed at 3, which the quality test checks after decoding.
    auto encoder = GifEncoder::Create(w, h, 3, AppendTo(bytes), quality);
    QC_TRY(encoder);
    for (const Frame& f : frames) QC_TRY(encoder->addFrame(View(f, w, h), f.added, f.delay));
    QC_TRY(encoder->finish());
    return bytes;
}

// The frames as giflib decodes them, each frame drawn over the last (our encoder never asks
// for another disposal).
std::vector<std::vector<std::uint32_t>> DecodeWithGiflib(const std::vector<std::uint8_t>& bytes) {
    struct Reader {
        const std::vector<std::uint8_t>* bytes;
        std::size_t at = 0;
    } reader{&bytes};
    // giflib's read callback copies up to length bytes, clamped to what remains, and advances the
    // cursor. Near the end it returns a short count.
    const InputFunc read = [](GifFileType* gif, GifByteType* into, int length) {
        auto* r = static_cast<Reader*>(gif->UserData);
        const int n = int(std::min<std::size_t>(std::size_t(length), r->bytes->size() - r->at));
        std::copy_n(r->bytes->data() + r->at, n, into);
        r->at += std::size_t(n);
        return n;
    };
    std::vector<std::vector<std::uint32_t>> out;
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, read, &error);
    EXPECT_TRUE(gif);
    if (!gif) return out;
    EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
    // The canvas starts opaque black, and each frame is drawn over the previous result with no
    // disposal step.
    std::vector<std::uint32_t> canvas(std::size_t(gif->SWidth) * gif->SHeight, 0xFF000000u);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        // The default means no transparency when a frame has no graphics control block, so every
        // pixel of that frame is drawn.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        // A frame's local colour map takes precedence over the global one.
        const ColorMapObject* map =
            image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[std::size_t(y) * d.Width + x];
                EXPECT_LT(index, map->ColorCount);
                // An index outside the map is already reported by the EXPECT above and is then
                // skipped so the canvas stays in bounds.
                if (index == control.TransparentColor || index >= map->ColorCount) continue;
                const GifColorType c = map->Colors[index];
                canvas[std::size_t(d.Top + y) * gif->SWidth + d.Left + x] =
                    0xFF000000u | (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) |
                    c.Blue;
            }
        out.push_back(canvas);
    }
    DGifCloseFile(gif, &error);
    return out;
}

// Smooth moving bands with specks a step off their neighbours: few enough colours for one
// table, so every error is the quality's own.
std::vector<Frame> Bands(int w, int h, int count) {
    std::vector<Frame> frames;
    for (int f = 0; f < count; ++f) {
        Frame frame;
        frame.delay = 3 + f;
        frame.pixels.resize(std::size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // level runs 0–109 and speck is 0 or 3, so each frame has at most 110 × 2 = 220
                // colours, which fits one 256-entry table.
                const int level = (x * 3 + y * 2 + f * 5) % 110;
                const int speck = (x * 7 + y * 13 + f) % 17 == 0 ? 3 : 0;
                // Red is at most 109×2+3 = 221, green at least 255−218 = 37, and blue runs
                // 100–154, so no channel overflows 8 bits.
                frame.pixels[std::size_t(y) * w + x] =
                    0xFF000000u | std::uint32_t((level * 2 + speck) << 16) |
                    std::uint32_t((255 - level * 2) << 8) | std::uint32_t(100 + level / 2);
            }
        frames.push_back(std::move(frame));
    }
    return frames;
}

TEST(GifEncoderQuality, EveryPixelStaysWithinTheQualitysErrorForBothReaders) {
    const int w = 97, h = 61;
    const auto frames = Bands(w, h, 6);
    std::size_t exactSize = 0;
    // Quality 100 comes first, so exactSize is set before the lossy qualities are required to
    // produce smaller files.
    for (const int quality : {100, kDefaultGifQuality, 50, 1}) {
        SCOPED_TRACE(quality);
        auto bytes = EncodeAt(frames, w, h, quality);
        ASSERT_TRUE(bytes) << bytes.error();
        if (quality == 100)
            exactSize = bytes->size();
        else
            EXPECT_LT(bytes->size(), exactSize);
        int loop = -1;
        std::vector<int> delays;
        const auto shown = Decode(*bytes, &loop, &delays);
        ASSERT_EQ(shown.size(), frames.size());
        EXPECT_EQ(loop, 3);
        const double budget = GifErrorBudget(quality);
        for (std::size_t f = 0; f < frames.size(); ++f) {
            EXPECT_EQ(delays[f], frames[f].delay);
            int worst = 0;
            for (std::size_t i = 0; i < shown[f].size(); ++i)
                worst = std::max(worst, Distance2(shown[f][i], frames[f].pixels[i]));
            // The worst squared distance of any pixel must fit within the square of the quality's
            // error budget.
            EXPECT_LE(worst, budget * budget) << "frame " << f;
        }
        // giflib must see the same frames as the program's own reader.
        EXPECT_EQ(DecodeWithGiflib(*bytes), shown);
    }
}

// Random sizes, colours, caption masks and qualities: every encode decodes to its frames, the
// LZW table resets on long frames included; under the sanitizers, no access strays.
TEST(GifEncoderQuality, RandomFramesAlwaysDecode) {
    std::uint32_t seed = 12345;
    auto random = [&seed](std::uint32_t below) {
        // Linear congruential step. Shifting right by 8 discards the weakest low bits before the
        // modulo.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        // The first four rounds allow frames up to 300×200, large enough to fill the LZW code
        // table and force resets. Later rounds stay small.
        const int w = 1 + int(random(round < 4 ? 300 : 40)),
                  h = 1 + int(random(round < 4 ? 200 : 40));
        // Odd rounds allow up to 300 colours, more than one table holds. Even rounds stay at 20 or
        // fewer.
        const int colours = 1 + int(random(round % 2 ? 300 : 20));
        const int quality = 1 + int(random(100));
        std::vector<Frame> frames;
        for (int f = 0; f < 3; ++f) {
            Frame frame{Paletted(w, h, colours, random(1000)), {}, int(random(50))};
            if (random(2)) {
                frame.added.resize(std::size_t(w) * h);
                for (auto& a : frame.added) a = std::uint8_t(random(3) == 0);
            }
            frames.push_back(std::move(frame));
        }
        auto bytes = EncodeAt(frames, w, h, quality);
        ASSERT_TRUE(bytes) << bytes.error();
        const auto shown = Decode(*bytes);
        ASSERT_EQ(shown.size(), frames.size());
        EXPECT_EQ(DecodeWithGiflib(*bytes), shown);
        // Exact pixels are required only at quality 100 and with at most 255 colours, one fewer
        // than a table's 256 entries.
        if (quality == 100 && colours <= 255) {
            for (std::size_t f = 0; f < frames.size(); ++f) EXPECT_EQ(shown[f], frames[f].pixels);
        }
    }
}

}  // namespace
}  // namespace qc
