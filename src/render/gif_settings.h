#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "export/size_fit.h"

namespace qc {

// How an animated meme is encoded: `render -o OUT.gif`'s --quality, --max-bytes, --max-side
// and --fps, and a service request's size preset.
struct GifRenderSettings {
    std::optional<int> quality;
    std::optional<std::int64_t> maxBytes;
    std::optional<int> maxSide;
    std::optional<double> fps;

    bool any() const { return quality || maxBytes || maxSide || fps; }
    // The settings of the first encode for a picture of this size.
    EncodeTrial start(int width, int height) const;
};

// Whether `option` is one of the GIF options (each takes a value).
bool IsGifOption(const std::string& option);
// Reads one GIF option's value into `settings`; the error is a one-line reason.
Result<void> ParseGifOption(const std::string& option, const std::string& value,
                            GifRenderSettings& settings);

}  // namespace qc
