#include "export/gif_quality.h"

#include <algorithm>

namespace qc {

double GifErrorBudget(int quality) {
    const int q = std::clamp(quality, kMinGifQuality, kMaxGifQuality);
    // Linear in quality: the default allows about the step between neighbouring colours of a
    // 256-colour table over a photograph.
    return double(kMaxGifQuality - q) * 0.6;
}

}  // namespace qc
