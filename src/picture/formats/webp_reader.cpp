#include "picture/formats/webp_reader.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>
#include <vector>

#include "picture/formats/animation.h"

namespace qc {
namespace {

// Lossless WebP can spend almost no bits on a flat area (cwebp packs a plain 8000 × 8000
// picture into 2.5 KB); ten times that ratio still keeps a few bytes from asking for a
// gigabyte.
constexpr std::int64_t kWebpMaxPixelsPerByte = 1 << 18;
// Limits on what one animation may make us hold; a file past them keeps the frames so far.
// Frames are kept as four bytes a pixel, so this is the GIF reader's byte budget.
constexpr std::size_t kMaxFrames = 10000;
constexpr std::int64_t kMaxStoredPixels = kMaxPicturePixels / 4;

using DemuxPtr = std::unique_ptr<WebPDemuxer, decltype(&WebPDemuxDelete)>;

// Decodes one WebP bitstream (a still file or one frame's fragment) of the given size into a
// new bitmap; libwebp refuses to write past the buffer it is given.
Result<Bitmap> DecodeInto(const std::uint8_t* data, std::size_t size, int width, int height) {
    auto bitmap = Bitmap::Create(width, height);
    if (!bitmap) return bitmap;
    const std::size_t stride = std::size_t(width) * 4;
    if (!WebPDecodeBGRAInto(data, size, reinterpret_cast<std::uint8_t*>(bitmap->pixels()),
                            bitmap->byteCount(), int(stride)))
        return Fail("WebP image data cannot be decoded");
    return bitmap;
}

bool AnyTransparent(const Bitmap& bitmap) {
    const std::uint32_t* p = bitmap.pixels();
    for (std::size_t i = 0, n = bitmap.pixelCount(); i < n; ++i)
        if ((p[i] >> 24) != 255) return true;
    return false;
}

Result<DecodedPicture> ReadStill(std::span<const std::uint8_t> bytes,
                                 const WebPBitstreamFeatures& features) {
    auto bitmap = DecodeInto(bytes.data(), bytes.size(), features.width, features.height);
    QC_TRY(bitmap);
    bitmap->setHasAlpha(features.has_alpha != 0);
    DecodedPicture picture;
    picture.image = std::move(bitmap.value());
    return picture;
}

Result<DecodedPicture> ReadAnimated(std::span<const std::uint8_t> bytes) {
    const WebPData data{bytes.data(), bytes.size()};
    DemuxPtr demux(WebPDemux(&data), WebPDemuxDelete);
    if (!demux) return Fail("WebP animation cannot be read");
    const std::int64_t width = WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH);
    const std::int64_t height = WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT);
    if (!PlausibleForFileSize(width, height, bytes.size(), kWebpMaxPixelsPerByte))
        return Fail("WebP canvas is too large for the file");

    std::vector<AnimationFrame> frames;
    std::int64_t stored = 0;
    WebPIterator iter;
    if (WebPDemuxGetFrame(demux.get(), 1, &iter)) {
        do {
            // The demuxer has checked that each frame lies on the canvas; a frame that does
            // not, or that fails to decode, ends the animation with the frames so far.
            if (iter.x_offset < 0 || iter.y_offset < 0 || iter.width <= 0 || iter.height <= 0 ||
                iter.x_offset + std::int64_t(iter.width) > width ||
                iter.y_offset + std::int64_t(iter.height) > height)
                break;
            const std::int64_t pixels = std::int64_t(iter.width) * iter.height;
            if (stored + pixels > kMaxStoredPixels) break;
            auto pixelsOf =
                DecodeInto(iter.fragment.bytes, iter.fragment.size, iter.width, iter.height);
            if (!pixelsOf) break;
            stored += pixels;
            AnimationFrame frame;
            frame.left = iter.x_offset;
            frame.top = iter.y_offset;
            frame.width = iter.width;
            frame.height = iter.height;
            pixelsOf->setHasAlpha(iter.has_alpha != 0);
            frame.pixels = std::move(pixelsOf.value());
            frame.blend = iter.blend_method == WEBP_MUX_BLEND;
            frame.disposal =
                iter.dispose_method == WEBP_MUX_DISPOSE_BACKGROUND ? kDisposeToBackground : 0;
            frame.durationMs = iter.duration;
            frames.push_back(std::move(frame));
        } while (frames.size() < kMaxFrames && WebPDemuxNextFrame(&iter));
        WebPDemuxReleaseIterator(&iter);
    }
    if (frames.empty()) return Fail("WebP animation holds no frame");

    // The still picture is the first frame on a transparent canvas, as a GIF's is.
    auto image = Bitmap::Filled(width, height, 0);
    QC_TRY(image);
    const bool several = frames.size() > 1;
    // WebP counts loops as GIF's repeat block does: 0 for ever.
    const int loopCount = int(WebPDemuxGetI(demux.get(), WEBP_FF_LOOP_COUNT));
    auto animation = std::make_shared<Animation>(
        int(width), int(height), std::vector<AnimationPalette>(), std::move(frames), loopCount);
    const AnimationFrame& first = animation->frames().front();
    DrawAnimationFrame(*animation, first, image.value(), true);
    const bool covers =
        first.left == 0 && first.top == 0 && first.width == width && first.height == height;
    image->setHasAlpha(!covers || (first.pixels.hasAlpha() && AnyTransparent(first.pixels)));

    DecodedPicture picture;
    picture.image = std::move(image.value());
    if (several) picture.animation = std::move(animation);
    return picture;
}

}  // namespace

bool SniffWebp(std::span<const std::uint8_t> b) {
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 &&
           std::memcmp(b.data() + 8, "WEBP", 4) == 0;
}

Result<DecodedPicture> ReadWebp(std::span<const std::uint8_t> bytes) {
    if (!SniffWebp(bytes)) return Fail("not a WebP file");
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
        return Fail("WebP header cannot be read");
    if (features.has_animation) return ReadAnimated(bytes);
    if (!PlausibleForFileSize(features.width, features.height, bytes.size(), kWebpMaxPixelsPerByte))
        return Fail("WebP file is too small for the picture size it gives");
    return ReadStill(bytes, features);
}

}  // namespace qc
