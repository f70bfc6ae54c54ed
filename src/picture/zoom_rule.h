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
