#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/bitmap.h"
#include "base/result.h"
#include "video/clip_info.h"

namespace qc {

// One frame of a clip as it is shown.
struct ClipFrame {
    // At the clip's size, straight alpha, as the picture readers give pictures.
    Bitmap image;
    // When it is shown, counted from the clip's first frame, and for how long.
    std::int64_t timeMs = 0;
    std::int64_t durationMs = 0;
};

// An open clip as the programs see it: what ClipReader does (see there), behind an interface,
// because the reader lives in the video plugin (see OpenClip) and the programs never link
// FFmpeg.
class Clip {
  public:
    virtual ~Clip() = default;
    virtual const ClipInfo& info() const = 0;
    virtual Result<std::optional<ClipFrame>> next() = 0;
    virtual bool brokeOff() const = 0;
    virtual Result<void> rewind() = 0;
    virtual Result<void> seekTo(std::int64_t timeMs) = 0;
    virtual Result<std::int64_t> countFrames() = 0;
};

// The one function the plugin exports. The version in its name changes with Clip, ClipInfo,
// ClipFrame or ClipOpenOptions, so a plugin left from another build is refused, never called.
#define QC_OPEN_CLIP_ENTRY quipcanvas_open_clip_v1
#define QC_NAME_OF(name) #name
#define QC_NAME_OF_EXPANDED(name) QC_NAME_OF(name)
inline constexpr char kOpenClipSymbol[] = QC_NAME_OF_EXPANDED(QC_OPEN_CLIP_ENTRY);
using OpenClipFunction = Result<std::unique_ptr<Clip>> (*)(ClipBytes bytes,
                                                           const ClipOpenOptions& options);
// The plugin among the program's private files (see PrivateFilePlaces).
inline constexpr char kVideoPluginName[] = "plugins/quipcanvas-video.so";

}  // namespace qc
