#include "video/frame_converter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "video/video_errors.h"

namespace qc {

FrameConverter::~FrameConverter() {
    sws_freeContext(m_context);
}

Result<Bitmap> FrameConverter::convert(const AVFrame& frame, int width, int height) {
    const auto format = AVPixelFormat(frame.format);
    const AVPixFmtDescriptor* description = av_pix_fmt_desc_get(format);
    if (!description || frame.width <= 0 || frame.height <= 0)
        return Fail(VideoError::ClipDamaged, "the decoder gave a frame without pixels");
    // Bicubic is what the ffmpeg command converts with, so frames match its own decoding; it
    // only matters for chroma and for a frame that changed size.
    SwsContext* context =
        sws_getCachedContext(m_context, frame.width, frame.height, format, width, height,
                             AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr, nullptr, nullptr);
    // The old context is freed when a new one is made, even when making it fails.
    m_context = context;
    if (!context)
        return Fail(VideoError::UnsupportedCoding, "the clip's pixel format cannot be converted");
    // The frame's own colour matrix and range, as tagged (BT.601 limited range when untagged);
    // set for every frame, as a few frames of a stream may be tagged differently.
    int* inverse = nullptr;
    int* table = nullptr;
    int sourceRange = 0, targetRange = 0, brightness = 0, contrast = 0, saturation = 0;
    if (sws_getColorspaceDetails(context, &inverse, &sourceRange, &table, &targetRange, &brightness,
                                 &contrast, &saturation) >= 0)
        sws_setColorspaceDetails(context, sws_getCoefficients(frame.colorspace),
                                 frame.color_range == AVCOL_RANGE_JPEG ? 1 : sourceRange, table,
                                 targetRange, brightness, contrast, saturation);

    auto bitmap = Bitmap::Create(width, height);
    QC_TRY(bitmap);
    std::uint8_t* target[4] = {reinterpret_cast<std::uint8_t*>(bitmap->pixels()), nullptr, nullptr,
                               nullptr};
    const int targetStride[4] = {width * 4, 0, 0, 0};
    if (sws_scale(context, frame.data, frame.linesize, 0, frame.height, target, targetStride) !=
        height)
        return Fail(VideoError::ClipDamaged, "the clip's frame cannot be converted");
    bitmap->setHasAlpha((description->flags & AV_PIX_FMT_FLAG_ALPHA) != 0);
    return bitmap;
}

}  // namespace qc
