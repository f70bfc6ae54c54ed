#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/result.h"
#include "export/caption_frame.h"
#include "export/export_errors.h"
#include "export/gif_encoder.h"
#include "export/size_fit.h"

namespace qc {

class AtomicFileWriter;
class AnimationCanvas;
class GifFrameStream;

// Gives the next picture frame (at any size: it is stretched to the box) and its delay in
// hundredths of a second; false after the last frame.
using NextMemeFrame = std::function<bool(QImage& frame, int& delay)>;
// Told how many frames are done after each one; false cancels the encoding.
using MemeGifProgress = std::function<bool(int framesDone)>;

// The animated meme, one frame at a time: each frame of `next` stretched to the box, the
// caption of `layers` over it, encoded into `sink`. The window's save and copy and the command
// line's render all make their GIFs here. Touches no widget, so it runs on any thread.
// `loopCount` as GifEncoder takes it. A cancelled encoding fails with ExportError::Cancelled.
// `settings`: the encoder's quality; with an fps cap, frames closer than 1/cap after the last
// one kept are left out and their time goes to the kept frame, so the whole lasts as long;
// with a scale below 1, every frame is made smaller (smoothly) before it is encoded.
Result<void> EncodeMemeGif(const MemeLayers& layers, int loopCount, const NextMemeFrame& next,
                           const ByteSink& sink, const MemeGifProgress& progress = {},
                           const EncodeTrial& settings = {});

// The same into a file written under a temporary name (in blocks, not giflib's 255 bytes at a
// time); the caller commits or drops the file.
Result<void> EncodeMemeGifToFile(AtomicFileWriter& file, const MemeLayers& layers, int loopCount,
                                 const NextMemeFrame& next, const MemeGifProgress& progress = {},
                                 const EncodeTrial& settings = {});

// A GIF fitted to `maxBytes` with the settings FitToSize picks, and what they were. Each trial
// encodes the frames `restart` gives from the first; `whole`, when given, tells after each
// trial whether every frame was had. Only encodes within the limit are kept, so memory stays
// bounded by it, and the chosen one is returned rather than made again.
struct FittedGif {
    std::vector<std::uint8_t> bytes;
    FitOutcome fit;
};
Result<FittedGif> FitMemeGif(const MemeLayers& layers, int loopCount, std::int64_t maxBytes,
                             const EncodeTrial& start,
                             const std::function<Result<NextMemeFrame>()>& restart,
                             const MemeGifProgress& progress = {},
                             const std::function<Result<void>()>& whole = {});

// Each frame of `stream`, from where it stands, with its delay.
NextMemeFrame FramesOf(GifFrameStream& stream);
// After FramesOf(stream) ran out: a failure when a limit cut the animation short, so a shorter
// GIF is never kept as if it were the whole.
Result<void> CheckStreamedWhole(const GifFrameStream& stream);
// Each frame of the canvas's animation once, from the first, with its delay.
NextMemeFrame FramesOf(AnimationCanvas& canvas);
// `picture` once, with no delay: a one-frame GIF.
NextMemeFrame OnlyFrame(QImage picture);

}  // namespace qc
