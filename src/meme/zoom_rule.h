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

// How the box's size came from zooming: `base` (the picture's own size, or a template row's box)
// times `factor`, and the size that gave. Each step works from base and factor, never from the
// last rounded size, so the picture keeps its proportions however long the user zooms.
struct ZoomScale {
    Extent base;
    double factor = 1.0;
    Extent shown;
    bool operator==(const ZoomScale&) const = default;
};

// The scale to zoom from: `kept` while the box still has the size it gave, otherwise the box as
// it now is at factor 1 (a new picture, a template row, or any other size the box was given).
ZoomScale ScaleForBox(const ZoomScale& kept, Extent box);

// `base` times `factor`, each side rounded to the nearest pixel.
Extent ScaledExtent(Extent base, double factor);

// One zoom step: the factor × 1.1 or × 0.9, repeated until the longer side changes so that every
// step shows (a 1 px box grows too). A step that would take the longer side past 32627 or the
// shorter side under 1 px is not taken: the scale comes back unchanged.
ZoomScale ZoomStep(const ZoomScale& from, ZoomDirection direction);

}  // namespace qc
