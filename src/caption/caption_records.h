#pragma once

#include <cstdint>
#include "meme/font_description.h"

namespace qc {

// The state of a caption drag.
struct DragState {
    bool dragging = false;
    std::int32_t pressX = 0;
    std::int32_t pressY = 0;
};

}  // namespace qc
