#include "export/webp_anim_writer.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <limits>

#include "export/export_errors.h"

namespace qc {

struct WebpAnimEncoder::State {
    WebPAnimEncoder* encoder = nullptr;
    WebPConfig config;
    int width = 0;
    int height = 0;
    std::int64_t timestampMs = 0;
    int frames = 0;
    bool failed = false;

    // Each time after the one before; libwebp counts in an int.
    bool acceptsTime(std::int64_t ms) const {
        return ms >= 0 && ms <= std::numeric_limits<int>::max() &&
               (frames == 0 || ms > timestampMs);
    }

    ~State() {
        if (encoder) WebPAnimEncoderDelete(encoder);
    }

    Error fail(const char* what) {
        failed = true;
        const char* detail = encoder ? WebPAnimEncoderGetError(encoder) : nullptr;
        std::string message = what;
        if (detail && *detail) message += std::string(": ") + detail;
        return Fail(ExportError::EncodingFailed, message);
    }
};

WebpAnimEncoder::WebpAnimEncoder(std::unique_ptr<State> state) : m(std::move(state)) {}
WebpAnimEncoder::WebpAnimEncoder(WebpAnimEncoder&&) noexcept = default;
WebpAnimEncoder& WebpAnimEncoder::operator=(WebpAnimEncoder&&) noexcept = default;
WebpAnimEncoder::~WebpAnimEncoder() = default;

Result<WebpAnimEncoder> WebpAnimEncoder::Create(int width, int height, int loopCount, int quality) {
    if (width <= 0 || height <= 0) return Fail("there are no pixels to encode");
    if (width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION)
        return Fail(ExportError::EncodingFailed, "WebP holds at most 16383 pixels a side");
    auto state = std::make_unique<State>();
    state->width = width;
    state->height = height;
    if (!WebPConfigInit(&state->config))
        return Fail(ExportError::EncodingFailed,
                    "the WebP library is not the one we were built for");
    state->config.quality = float(std::clamp(quality, 1, 100));
    state->config.method = 4;

    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options))
        return Fail(ExportError::EncodingFailed,
                    "the WebP library is not the one we were built for");
    // GIF's "no repeat block" plays once; WebP says so with a count of one.
    options.anim_params.loop_count = loopCount < 0 ? 1 : std::min(loopCount, 65535);
    // Each frame lossy or lossless, whichever is smaller: flat caption areas and cartoon
    // frames often come out smaller lossless.
    options.allow_mixed = 1;
    state->encoder = WebPAnimEncoderNew(width, height, &options);
    if (!state->encoder) return Fail(ErrorKind::OutOfMemory, "the WebP encoder could not start");
    return WebpAnimEncoder(std::move(state));
}

Result<void> WebpAnimEncoder::addFrame(const PixelView& pixels, std::int64_t startMs,
                                       bool hasAlpha) {
    if (m->failed) return Fail(ExportError::EncodingFailed, "the WebP encoder failed earlier");
    if (pixels.width != m->width || pixels.height != m->height || pixels.isEmpty())
        return m->fail("a frame is not the animation's size");
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return m->fail("the WebP frame could not be set up");
    picture.use_argb = 1;
    picture.width = m->width;
    picture.height = m->height;
    // 0xAARRGGBB words are blue, green, red, alpha in memory on the little-endian machines we
    // build for. Opaque frames may carry anything in the alpha byte, so it is not looked at.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels.pixels);
    const bool imported =
        (hasAlpha ? WebPPictureImportBGRA(&picture, bytes, int(pixels.strideBytes))
                  : WebPPictureImportBGRX(&picture, bytes, int(pixels.strideBytes))) != 0;
    if (!imported) {
        WebPPictureFree(&picture);
        return m->fail("the WebP frame could not be held");
    }
    if (!m->acceptsTime(startMs)) {
        WebPPictureFree(&picture);
        return m->fail("the frame times do not go forward or are too long for WebP");
    }
    const bool added = WebPAnimEncoderAdd(m->encoder, &picture, int(startMs), &m->config);
    WebPPictureFree(&picture);
    if (!added) return m->fail("the WebP encoder failed");
    m->timestampMs = startMs;
    ++m->frames;
    return {};
}

Result<std::vector<std::uint8_t>> WebpAnimEncoder::finish(std::int64_t endMs) {
    if (m->failed) return Fail(ExportError::EncodingFailed, "the WebP encoder failed earlier");
    if (m->frames == 0) return m->fail("an animation needs a frame");
    if (!m->acceptsTime(endMs)) return m->fail("the animation's end is not after its last frame");
    // The last frame's duration comes from the time the animation ends.
    if (!WebPAnimEncoderAdd(m->encoder, nullptr, int(endMs), nullptr))
        return m->fail("the WebP encoder failed");
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(m->encoder, &data)) {
        WebPDataClear(&data);
        return m->fail("the WebP animation could not be assembled");
    }
    std::vector<std::uint8_t> bytes(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    m->failed = true;  // finished: nothing more may be added
    return bytes;
}

int WebpAnimEncoder::framesAdded() const {
    return m->frames;
}

}  // namespace qc
