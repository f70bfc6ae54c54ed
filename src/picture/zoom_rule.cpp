#include "picture/zoom_rule.h"

#include <algorithm>

#include "convert/number_text.h"
#include "shell/control_geometry.h"

namespace qc {

std::int32_t ZoomedExtent(std::int32_t extent, ZoomDirection direction) {
    const double factor = direction == ZoomDirection::In ? 1.1 : 0.9;
    std::int32_t next = LowBits32(TruncateToInteger(double(extent) * factor));
    if (direction == ZoomDirection::In) next = std::max(next, extent + 1);
    return std::clamp(ClampExtent(next), 1, kMaxControlExtent);
}

}  // namespace qc
