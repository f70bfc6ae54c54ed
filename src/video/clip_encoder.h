#pragma once

#include <memory>

#include "base/result.h"
#include "video/clip_writer.h"

namespace qc {

// Writes H.264/MP4 (yuv420p, the index first so a player starts before the whole file is
// there) or VP9/WebM with FFmpeg: frames converted with libswscale, their own times kept as
// presentation times in ms. The muxer writes to a temporary file (moving the index to the
// front reads the file back), which finish() hands back as bytes and removes; nothing is left
// behind on failure.
Result<std::unique_ptr<ClipWriter>> OpenClipEncoder(const ClipWriteOptions& options);

}  // namespace qc
