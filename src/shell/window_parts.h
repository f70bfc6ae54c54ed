#pragma once

#include "caption/caption_controls.h"
#include "export/export_controls.h"
#include "picture/picture_controls.h"

namespace qc {

class GroupBox;
class MemeHistory;

// The window handed out by subsystem: each gets the few controls it works on.
struct WindowParts {
    PictureControls picture;
    CaptionControls caption;
    ExportControls exports;
    GroupBox* pictureGroup = nullptr;  // frames the picture area
    MemeHistory* history = nullptr;    // undo and redo over all of the above
};

}  // namespace qc
