#include "export/gif_quality.h"

#include <algorithm>

namespace qc {

double GifErrorBudget(int quality) {
    const int q = std::clamp(quality, kMinGifQuality, kMaxGifQuality);
    // Linear in quality. The default's 8 keeps the structure of a picture (SSIM) about where
    // gifski's default does; more loses it fast on fine texture.
    return double(kMaxGifQuality - q) * 0.4;
}

}  // namespace qc
