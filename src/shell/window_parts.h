#pragma once

#include "caption/caption_controls.h"
#include "export/export_controls.h"
#include "face/face_controls.h"
#include "picture/picture_controls.h"
#include "sticker/sticker_controls.h"

namespace qc {

class GroupBox;
class MemeDocument;
class MemeHistory;

// The window handed out by subsystem: each gets the few controls it works on.
struct WindowParts {
    PictureControls picture;
    CaptionControls caption;
    ExportControls exports;
    StickerControls sticker;
    FaceControls face;
    GroupBox* pictureGroup = nullptr;  // frames the picture area
    MemeDocument* document = nullptr;  // the meme being made, with its undo steps
    MemeHistory* history = nullptr;    // hands each finished action to the document
};

}  // namespace qc
