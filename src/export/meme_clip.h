#pragma once

#include <cstdint>
#include <vector>

#include "base/result.h"
#include "export/caption_frame.h"
#include "export/meme_gif.h"
#include "video/clip_writer.h"

namespace qc {

// One way of encoding the meme as a clip, as a fit to a size tries them.
struct ClipTrial {
    ClipCoding coding = ClipCoding::H264Mp4;
    std::int64_t bitRate = 0;  // bits a second; 0: constant quality at `crf`
    int crf = 23;
    double scale = 1;         // of the box
    double fpsCap = 0;        // 0: every frame
    std::int64_t maxMs = -1;  // the clip ends here, the last frame cut short; -1: no end
};

// The animated meme as an MP4 or WebM clip, through the video plugin: each frame of `next`
// stretched to the box with the caption over it (as EncodeMemeGif makes them), scaled, thinned
// to the cap (a frame left out lengthens the one before it) and cut at maxMs. Every frame keeps
// its time and length. A cancelled encoding fails with ExportError::Cancelled. Any thread.
Result<std::vector<std::uint8_t>> EncodeMemeClip(const MemeLayers& layers,
                                                 const NextMemeFrame& next, const ClipTrial& trial,
                                                 const MemeGifProgress& progress = {});

// A still meme as a clip: the picture shown this long, since a clip of one instant is one no
// player shows.
constexpr int kStillClipDelay = 100;

}  // namespace qc
