#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "export/gif_encoder.h"
#include "picture/formats/gif_animation.h"
#include "picture/formats/gif_reader.h"

namespace qc {
namespace {

struct Frame {
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> added;  // empty: no caption
    int delay = 0;
};

PixelView View(const Frame& f, int w, int h) {
    return {f.pixels.data(), std::ptrdiff_t(w) * 4, w, h};
}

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
        out.emplace_back(picture->image.pixels(),
                         picture->image.pixels() + picture->image.pixelCount());
        for (auto& p : out.back()) p |= 0xFF000000u;
        return out;
    }
    if (loop) *loop = picture->animation->loopCount();
    auto canvas = GifCanvas::Create(picture->animation, 0);
    for (const GifFrame& f : picture->animation->frames()) {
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
        const unsigned k = (unsigned(i) * 2654435761u + seed * 97u) % unsigned(colours);
        px[i] = 0xFF000000u | (k * 0x3B1F7u & 0xFFFFFF);
    }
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
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(GifEncoder, FramesThatFitComeBackExactWithDelaysAndRepeatCount) {
    const int w = 40, h = 30;
    std::vector<Frame> frames(4);
    frames[0] = {Paletted(w, h, 200, 1), {}, 5};
    frames[1] = {frames[0].pixels, {}, 7};
    for (int y = 10; y < 14; ++y)
        for (int x = 20; x < 26; ++x) frames[1].pixels[std::size_t(y) * w + x] = 0xFF123456u;
    frames[2] = {frames[1].pixels, {}, 0};  // nothing changed
    frames[3] = {Paletted(w, h, 90, 2), {}, 65535};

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
        EXPECT_EQ(written[1].width * written[1].height, 6 * 4);
        EXPECT_EQ(written[2].width * written[2].height, 1);
    }
}

// 256 picture colours plus a caption's anti-aliased edge: the picture keeps all but the few
// colours given up for the caption, and the caption stays close.
TEST(GifEncoder, KeepsThePicturesColoursWhereTheTableHasRoom) {
    const int w = 64, h = 48;
    Frame f{Paletted(w, h, 256, 3), std::vector<std::uint8_t>(std::size_t(w) * h, 0), 4};
    const std::vector<std::uint32_t> source = f.pixels;
    for (int y = 16; y < 32; ++y)
        for (int x = 8; x < 56; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            const unsigned a = unsigned((x * 5 + y * 3) % 256);
            const std::uint32_t under = f.pixels[i];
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
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f.pixels[std::size_t(y) * w + x] = Rgb(x * 255 / w, y * 255 / h, (x + y) % 256);
    auto bytes = Encode({f, f}, w, h, 0);
    ASSERT_TRUE(bytes) << bytes.error();
    const auto shown = Decode(*bytes);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_GT(Psnr(shown[0], f.pixels), 32.0);
    EXPECT_EQ(shown[1], shown[0]);
}

TEST(GifEncoder, FailuresAreReportedAndStay) {
    const int w = 8, h = 6;
    Frame good{Paletted(w, h, 5, 1), {}, 0};
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(GifEncoder::Create(0, 5, 0, AppendTo(bytes)));
    EXPECT_FALSE(GifEncoder::Create(70000, 5, 0, AppendTo(bytes)));
    EXPECT_FALSE(GifEncoder::Create(5, 5, 0, nullptr));

    auto empty = GifEncoder::Create(w, h, 0, AppendTo(bytes));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->finish());

    auto encoder = GifEncoder::Create(w, h, 0, AppendTo(bytes));
    ASSERT_TRUE(encoder);
    EXPECT_FALSE(encoder->addFrame(View(good, w - 1, h), {}, 0));
    EXPECT_FALSE(encoder->addFrame(View(good, w, h), {}, 0)) << "failed encoders stay failed";

    auto masked = GifEncoder::Create(w, h, 0, AppendTo(bytes));
    const std::vector<std::uint8_t> shortMask(3, 1);
    EXPECT_FALSE(masked->addFrame(View(good, w, h), shortMask, 0));

    // A full disk: the sink refuses bytes, and the encoder says so rather than succeeding.
    auto refused = GifEncoder::Create(w, h, 0, [](std::span<const std::uint8_t>) { return false; });
    ASSERT_TRUE(refused);
    const bool added = refused->addFrame(View(good, w, h), {}, 0).ok();
    EXPECT_FALSE(added && refused->finish().ok());
}

}  // namespace
}  // namespace qc
