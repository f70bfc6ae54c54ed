/*
 * Parses the GIF options of the render command into GifRenderSettings and turns those settings
 * into the first encode trial for a picture size. Each option is checked against its own range
 * before anything is stored, so a rejected value leaves the settings as they were and yields a
 * one-line error naming the option.
 */
#include "render/gif_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qc {
namespace {

// The largest --max-bytes, 2^40 bytes; checking n against this bound divided by the unit keeps n ×
// unit from overflowing.
constexpr std::int64_t kMaxLimitBytes = std::int64_t(1) << 40;
constexpr double kMaxFps = 100;  // a GIF's delays are in hundredths of a second

// Accepts only text that from_chars reads to its very end: empty text, a leading plus or space, or
// a trailing character such as the "px" in "12px" gives nullopt.
template <typename T>
std::optional<T> Number(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

Error Bad(const std::string& option, const std::string& what) {
    return Fail(option + " " + what);
}

}  // namespace

EncodeTrial GifRenderSettings::start(int width, int height) const {
    EncodeTrial trial;
    if (quality) trial.quality = *quality;
    if (fps) trial.fpsCap = *fps;
    const int longer = std::max(width, height);
    // Only a picture whose longer side exceeds maxSide is scaled: 2000×1000 with maxSide 500 gives
    // scale 0.25; otherwise the trial keeps its own scale.
    if (maxSide && longer > *maxSide) trial.scale = double(*maxSide) / double(longer);
    return trial;
}

bool IsGifOption(const std::string& option) {
    return option == "--quality" || option == "--max-bytes" || option == "--max-side" ||
           option == "--fps";
}

Result<void> ParseGifOption(const std::string& option, const std::string& value,
                            GifRenderSettings& settings) {
    if (option == "--quality") {
        const auto q = Number<int>(value);
        if (!q || *q < kMinGifQuality || *q > kMaxGifQuality) return Bad(option, "must be 1..100");
        settings.quality = q;
    } else if (option == "--max-bytes") {
        // A plain byte count, or with a k/M suffix (1024, 1048576), as chat programs state them.
        std::string digits = value;
        std::int64_t unit = 1;
        // A single trailing k/K or m/M picks the unit and is dropped before parsing, so "900k"
        // becomes 900 × 1024 = 921600.
        if (!digits.empty() && (digits.back() == 'k' || digits.back() == 'K')) unit = 1024;
        if (!digits.empty() && (digits.back() == 'm' || digits.back() == 'M')) unit = 1 << 20;
        if (unit > 1) digits.pop_back();
        const auto n = Number<std::int64_t>(digits);
        // With unit 2^20 the largest n accepted is 2^20, which is still exactly the 2^40 bound.
        if (!n || *n < 1 || *n > kMaxLimitBytes / unit)
            return Bad(option, "must be a byte count such as 1000000, 900k or 2M");
        settings.maxBytes = *n * unit;
    } else if (option == "--max-side") {
        const auto n = Number<int>(value);
        if (!n || *n < 1 || *n > 65535) return Bad(option, "must be 1..65535 pixels");
        settings.maxSide = n;
    } else if (option == "--fps") {
        const auto n = Number<double>(value);
        // from_chars can read "inf" and "nan"; isfinite turns both away along with zero and
        // negatives.
        if (!n || !std::isfinite(*n) || *n <= 0 || *n > kMaxFps)
            return Bad(option, "must be a frame rate above 0, at most 100");
        settings.fps = n;
    } else {
        return Fail("unknown option '" + option + "'");
    }
    return {};
}

}  // namespace qc
