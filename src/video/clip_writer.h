#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/pixel_view.h"
#include "base/result.h"
#include "video/clip.h"

namespace qc {

// The clip files we write: H.264 in MP4 (what every phone and chat plays) and VP9 in WebM
// (what Telegram's video stickers take).
enum class ClipCoding { H264Mp4, Vp9Webm };

struct ClipWriteOptions {
    ClipCoding coding = ClipCoding::H264Mp4;
    // The frames' size. H.264 in yuv420p needs even sides, so an odd side loses its last pixel
    // (frames are scaled to the even size, never cropped).
    int width = 0;
    int height = 0;
    // The usual frame rate, which rate control plans by; frames still keep their own times.
    double framesPerSecond = 25;
    // Bits a second to aim for; 0 encodes for a constant quality (`crf`, lower is better).
    std::int64_t bitRate = 0;
    int crf = 23;
};

// A clip being written: frames in, with the time each starts, and the file's bytes at the end.
// Qt-free and FFmpeg-free on this side, so the programs can hold one without linking FFmpeg.
class ClipWriter {
  public:
    virtual ~ClipWriter() = default;
    // Opaque 0xAARRGGBB pixels at the size opened with; `timeMs` after the last frame's, and
    // `durationMs` how long it shows (the last frame's length is kept in the file).
    virtual Result<void> write(const PixelView& frame, std::int64_t timeMs,
                               std::int64_t durationMs) = 0;
    // The finished file. Once a call has failed, every later call fails the same way.
    virtual Result<std::vector<std::uint8_t>> finish() = 0;
};

// The plugin's second entry, versioned like the first: the number changes with ClipWriter or
// ClipWriteOptions.
#define QC_OPEN_CLIP_WRITER_ENTRY quipcanvas_open_clip_writer_v1
inline constexpr char kOpenClipWriterSymbol[] = QC_NAME_OF_EXPANDED(QC_OPEN_CLIP_WRITER_ENTRY);
using OpenClipWriterFunction = Result<std::unique_ptr<ClipWriter>> (*)(const ClipWriteOptions&);

// The largest clip file we write: a finished file is read back whole.
constexpr std::int64_t kMaxWrittenClipBytes = 512LL * 1024 * 1024;

}  // namespace qc
