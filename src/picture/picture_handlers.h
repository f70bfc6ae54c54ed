#pragma once

namespace qc {

struct PictureControls;

// Template list: an item selected, the chosen template shows at its box size.
void OnTemplateSelected(PictureControls& ui);
// Zoom buttons: grow or shrink the picture by a tenth in its own proportions, around the box's
// home corner.
void OnZoomIn(PictureControls& ui);
void OnZoomOut(PictureControls& ui);
// After a new picture or box size: keeps the scroll within range, then tells the window what of
// the box the user now sees, so that it can bring
// the caption onto it (no export goes out without its caption).
void AnnounceNewPicture(PictureControls& ui);
// Rewrites the width and height read-outs from the picture box's size.
void RefreshSizeReadouts(PictureControls& ui);

}  // namespace qc
