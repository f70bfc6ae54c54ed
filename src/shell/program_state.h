#pragma once

#include "caption/caption_records.h"

namespace qc {

// The two program-wide records; everything else lives in the controls.
struct ProgramState {
    CaptionFont captionFont;
    DragState dragState;
};

}  // namespace qc
