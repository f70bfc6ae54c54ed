#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/result.h"
#include "meme/meme.h"

namespace qc {

// The saved picture's file content: a quality-95 JPEG with full-resolution colour.
Result<std::vector<std::uint8_t>> SavedJpeg(const Bitmap& pixels);

// Saves the meme as "<desktop>/<date-time>.jpg", or " (2)", " (3)", … when
// the name is taken; never replaces a file and leaves nothing behind on failure. The name is
// the time before the capture. Gives the path written (UTF-8).
Result<std::string> SaveMemeToDesktop(const Meme& meme);

// The same into a given folder under a given name (UTF-8), for callers that chose them.
Result<std::string> SaveMemeAs(const Meme& meme, const std::string& folder,
                               const std::string& name);

}  // namespace qc
