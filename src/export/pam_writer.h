#pragma once

#include <cstdint>
#include <vector>

#include "base/pixel_view.h"

namespace qc {

// A Netpbm PAM of the pixels as RGB_ALPHA with straight alpha; without `keepAlpha` every pixel
// is written opaque (pictures without alpha may carry anything in the top byte).
std::vector<std::uint8_t> EncodePam(const PixelView& view, bool keepAlpha);

}  // namespace qc
