#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "caption/font_description.h"

namespace qc {

// The font the font button applies to the caption as a whole.
struct CaptionFont {
    std::int32_t angle = 0;  // tenths of a degree
    bool bold = false;
    bool italic = false;
    bool strikeout = false;
    bool underline = false;
    std::int32_t size = 9;                                 // points
    std::optional<std::string> name = "\xCB\xCE\xCC\xE5";  // GBK "宋体"

    bool operator==(const CaptionFont&) const = default;
};

// The state of a caption drag.
struct DragState {
    bool dragging = false;
    std::int32_t pressX = 0;
    std::int32_t pressY = 0;
};

}  // namespace qc
