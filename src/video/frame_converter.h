#pragma once

#include "base/bitmap.h"
#include "base/result.h"

struct AVFrame;
struct SwsContext;

namespace qc {

// Decoded frames (YUV or RGB of any layout FFmpeg decodes to) into our pixels: 0xAARRGGBB,
// straight alpha, at the clip's size. The conversion is kept between frames and rebuilt only
// when their size or layout changes.
class FrameConverter {
  public:
    FrameConverter() = default;
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    // A frame whose size differs from width × height (a stream that changed size midway) is
    // scaled to it, so every frame of a clip has the size the clip opened with.
    Result<Bitmap> convert(const AVFrame& frame, int width, int height);

  private:
    SwsContext* m_context = nullptr;
};

}  // namespace qc
