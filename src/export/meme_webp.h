#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"
#include "export/caption_frame.h"
#include "export/meme_gif.h"
#include "export/size_fit.h"

namespace qc {

// Where a frame goes in the file's picture: scaled to `content` and centred on a transparent
// `canvas` (a square sticker), instead of the trial's scale.
struct FramePlacement {
    QSize content;
    QSize canvas;
};

// The animated meme as an animated WebP, one frame at a time: each frame of `next` stretched
// to the box with the caption over it (as EncodeMemeGif makes them), scaled by `trial.scale`,
// thinned to `trial.fpsCap` frames a second and encoded at `trial.quality`. Frame times are
// kept: a frame left out by the cap lengthens the one before it. Touches no widget.
Result<std::vector<std::uint8_t>> EncodeMemeWebp(const MemeLayers& layers, int loopCount,
                                                 const NextMemeFrame& next,
                                                 const EncodeTrial& trial,
                                                 const MemeGifProgress& progress = {},
                                                 const FramePlacement* placement = nullptr);

// How long a frame of `delay` hundredths stays up, as the box plays it: 0 is shown 50 ms.
constexpr int FrameMs(int delay) {
    return delay <= 0 ? 50 : delay * 10;
}

// A size scaled by `scale`, at least a pixel a side.
QSize ScaledSize(QSize size, double scale);

// `pixels` scaled to the placement's content and centred on its transparent canvas.
QImage PlacedFrame(const QImage& pixels, const FramePlacement& placement);

}  // namespace qc
