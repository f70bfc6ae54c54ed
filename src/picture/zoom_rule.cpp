/*
 * Steps a box side by one zoom factor and fits one proportion inside another, both in whole
 * pixels, with every side of a result at least 1.
 */
#include "picture/zoom_rule.h"

#include <algorithm>

#include "base/control_geometry.h"
#include "convert/number_text.h"

namespace qc {

std::int32_t ZoomedExtent(std::int32_t extent, ZoomDirection direction) {
    const double factor = direction == ZoomDirection::In ? 1.1 : 0.9;
    std::int32_t next = LowBits32(TruncateToInteger(double(extent) * factor));
    // Truncation alone can leave a small side unchanged: 9 × 1.1 = 9.9 chops to 9, so the floor of
    // extent + 1 lifts it to 10.
    if (direction == ZoomDirection::In) next = std::max(next, extent + 1);
    return std::clamp(ClampExtent(next), 1, kMaxControlExtent);
}

}  // namespace qc

namespace qc {

Extent FitInside(Extent picture, Extent room) {
    if (picture.width <= 0 || picture.height <= 0 || room.width <= 0 || room.height <= 0) return {};
    // Widened to 64 bits so the cross products, up to about 2^62, cannot overflow.
    const std::int64_t pw = picture.width, ph = picture.height;
    // Compare pw/ph with rw/rh by cross-multiplying, exactly.
    if (pw * room.height >= ph * room.width)
        return {room.width, std::int32_t(std::max<std::int64_t>(1, ph * room.width / pw))};
    // The picture is relatively taller, so its height fills the room: 50×100 in 80×80 gives 40×80.
    return {std::int32_t(std::max<std::int64_t>(1, pw * room.height / ph)), room.height};
}

}  // namespace qc
