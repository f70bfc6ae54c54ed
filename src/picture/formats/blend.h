#pragma once

#include <algorithm>
#include <cstdint>

namespace qc {

// The drawing rule for one straight-alpha pixel over an opaque colour (both 0xAARRGGBB; the
// colour's alpha is ignored): each channel becomes c·α·k + b·(1 − α·k) with k = 1/255 in
// single precision, truncated and clamped. Opaque pixels stay as they are.
inline std::uint32_t BlendPixelOver(std::uint32_t pixel, std::uint32_t background) {
    const std::uint32_t a = pixel >> 24;
    if (a == 255) return pixel;
    constexpr float k = 1.0f / 255.0f;
    const float w = float(a) * k;
    std::uint32_t out = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        const float v = float((pixel >> (8 * c)) & 0xFF) * w +
                        float((background >> (8 * c)) & 0xFF) * (1.0f - w);
        out |= std::uint32_t(std::clamp(int(v), 0, 255)) << (8 * c);
    }
    return out;
}

// One straight-alpha pixel over another that may itself be transparent (a sticker's frames,
// which keep their alpha): the usual "over" in straight alpha, rounded.
inline std::uint32_t BlendStraightOver(std::uint32_t pixel, std::uint32_t below) {
    const std::uint32_t sa = pixel >> 24;
    if (sa == 255) return pixel;
    const std::uint32_t da = below >> 24;
    if (sa == 0) return below;
    // Scaled by 255: the result's alpha and the weight of what lies below.
    const std::uint32_t under = da * (255 - sa);
    const std::uint32_t outA255 = sa * 255 + under;
    std::uint32_t out = ((outA255 + 127) / 255) << 24;
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t s = (pixel >> (8 * c)) & 0xFF, d = (below >> (8 * c)) & 0xFF;
        const std::uint32_t v = (s * sa * 255 + d * under + outA255 / 2) / outA255;
        out |= std::min<std::uint32_t>(v, 255) << (8 * c);
    }
    return out;
}

}  // namespace qc
