/*
 * Size arithmetic for zooming the picture box: ZoomedExtent steps one side alone, ZoomStep steps a
 * ZoomScale's factor and rounds through ScaledExtent, ScaleForBox picks the scale a step starts
 * from, and FitInside fits a picture's proportions in a room.
 */
#include "meme/zoom_rule.h"

#include <algorithm>
#include <cmath>

#include "base/control_geometry.h"
#include "convert/number_text.h"

namespace qc {

std::int32_t ZoomedExtent(std::int32_t extent, ZoomDirection direction) {
    const double factor = direction == ZoomDirection::In ? 1.1 : 0.9;
    std::int32_t next = LowBits32(TruncateToInteger(double(extent) * factor));
    // 9 × 1.1 = 9.9 chops back to 9, so zooming in takes at least 10.
    if (direction == ZoomDirection::In) next = std::max(next, extent + 1);
    return std::clamp(ClampExtent(next), 1, kMaxControlExtent);
}

}  // namespace qc

namespace qc {

Extent FitInside(Extent picture, Extent room) {
    if (picture.width <= 0 || picture.height <= 0 || room.width <= 0 || room.height <= 0) return {};
    // A 400×200 picture in a 300×300 room: 120000 ≥ 60000, so the box is 300 wide and 150 high.
    const std::int64_t pw = picture.width, ph = picture.height;
    // Compare pw/ph with rw/rh by cross-multiplying, exactly.
    if (pw * room.height >= ph * room.width)
        return {room.width, std::int32_t(std::max<std::int64_t>(1, ph * room.width / pw))};
    return {std::int32_t(std::max<std::int64_t>(1, pw * room.height / ph)), room.height};
}

}  // namespace qc

namespace qc {

ZoomScale ScaleForBox(const ZoomScale& kept, Extent box) {
    // Any other box size starts over at factor 1.
    if (kept.shown == box && kept.base.width > 0 && kept.base.height > 0 && kept.factor > 0)
        return kept;
    return {box, 1.0, box};
}

Extent ScaledExtent(Extent base, double factor) {
    const auto side = [factor](std::int32_t length) {
        const double scaled = std::round(double(length) * factor);
        return std::int32_t(std::clamp(scaled, 0.0, double(kMaxControlExtent)));
    };
    return {side(base.width), side(base.height)};
}

ZoomScale ZoomStep(const ZoomScale& from, ZoomDirection direction) {
    const Extent base = from.base;
    if (base.width <= 0 || base.height <= 0) return from;
    const double longer = std::max(base.width, base.height);
    const double shorter = std::min(base.width, base.height);
    const double step = direction == ZoomDirection::In ? 1.1 : 0.9;
    const std::int32_t longerNow = std::max(from.shown.width, from.shown.height);
    double factor = from.factor;
    // Bounded: ×1.1 from the smallest factor passes the cap, and ×0.9 from the largest reaches
    // the floor, well within this many steps.
    for (int i = 0; i < 400; ++i) {
        factor *= step;
        const bool tooLarge = std::round(longer * factor) > kMaxControlExtent;
        // In stops at the cap on the longer side, Out once the shorter side would fall below 1 px
        // before rounding; either leaves the scale as it was.
        if (direction == ZoomDirection::In ? tooLarge : shorter * factor < 1.0) return from;
        const Extent next = ScaledExtent(base, factor);
        // From a 1×1 base at factor 1, zooming in takes five steps, reaching a factor of about
        // 1.61 and a 2×2 box.
        if (std::max(next.width, next.height) != longerNow) return {base, factor, next};
    }
    return from;
}

}  // namespace qc
