#pragma once

#include <cstdint>
#include <functional>

#include "base/result.h"
#include "export/gif_quality.h"

namespace qc {

// The settings of one GIF export.
struct EncodeTrial {
    int quality = kDefaultGifQuality;
    double fpsCap = 0;  // 0: source timing
    double scale = 1.0;
};

// Bytes of a full encode with these settings.
using TrialEncode = std::function<Result<std::int64_t>(const EncodeTrial&)>;

struct FitOutcome {
    EncodeTrial chosen;
    std::int64_t bytes = 0;
    int encodes = 0;
};

// Searches quality, then frame rate, then scale for the best look within maxBytes.
Result<FitOutcome> FitToSize(std::int64_t maxBytes, const EncodeTrial& start,
                             const TrialEncode& encode);

}  // namespace qc
