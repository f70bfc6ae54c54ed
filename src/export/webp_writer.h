#pragma once

#include <cstdint>
#include <vector>

#include "base/pixel_view.h"
#include "base/result.h"

namespace qc {

// A lossy WebP of the pixels, alpha kept. WebP holds at most 16383 pixels a side; larger
// pictures fail rather than being shrunk.
Result<std::vector<std::uint8_t>> EncodeWebp(const PixelView& view, int quality = 95);

}  // namespace qc
