#include "export/gif_quality.h"

#include <algorithm>

namespace qc {

double GifErrorBudget(int quality) {
    const int q = std::clamp(quality, kMinGifQuality, kMaxGifQuality);
    // Linear in quality. The default's 6 keeps the structure of a picture (SSIM) where gifski's
    // default does; much more loses it fast on fine texture.
    return double(kMaxGifQuality - q) * 0.4;
}

}  // namespace qc
