#pragma once

#include <memory>

#include "base/result.h"
#include "video/clip.h"
#include "video/clip_writer.h"

namespace qc {

// Opens a clip through the video plugin, loaded the first time a clip is opened rather than at
// start-up: FFmpeg brings about a hundred libraries (every codec Debian builds it with), whose
// loading and relocation would otherwise cost every start of the programs more than the rest of
// their start together. Fails as ClipReader::Open does, or with VideoError::VideoUnavailable
// when the plugin is missing or from another build. Safe from any thread.
Result<std::unique_ptr<Clip>> OpenClip(ClipBytes bytes, const ClipOpenOptions& options = {});

// Starts writing a clip through the same plugin (see ClipEncoder). Safe from any thread.
Result<std::unique_ptr<ClipWriter>> OpenClipWriter(const ClipWriteOptions& options);

}  // namespace qc
