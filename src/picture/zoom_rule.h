#pragma once

#include <cstdint>

namespace qc {

enum class ZoomDirection { In, Out };

// One zoom step of a box dimension: × 1.1 or × 0.9 in double precision, chopped toward zero,
// clamped to 1..32627. Equals ⌊11x/10⌋ and ⌊9x/10⌋ except near the ends: zooming in always
// grows a side by at least one pixel (9 × 1.1 would stay 9), and zooming out never reaches 0,
// so a small box is never stuck.
std::int32_t ZoomedExtent(std::int32_t extent, ZoomDirection direction);

}  // namespace qc

namespace qc {

struct Extent {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const Extent&) const = default;
};

// The largest box of the picture's proportions that fits `room`: one side fills it, the other is
// rounded down so the box never spills over, and neither is below 1. A picture or room without
// area gives an empty extent.
Extent FitInside(Extent picture, Extent room);

}  // namespace qc
