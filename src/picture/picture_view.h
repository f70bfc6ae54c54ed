#pragma once

#include <QPoint>

#include "meme/zoom_rule.h"

namespace qc {

struct PictureControls;

// The part of a picture larger than the picture area that the user sees. The box is scrolled by
// moving it up and left of its home corner; the captions move with it, since they belong to the
// picture, so nothing exported depends on the scroll.

// How far the picture is scrolled: the box's home corner minus its corner.
QPoint ScrollOffset(const PictureControls& ui);
// The box at its home corner minus `offset`, held to the range that still reaches the picture's
// far edges (none when the picture fits the area).
void ScrollPictureTo(PictureControls& ui, QPoint offset);
void ScrollPictureBy(PictureControls& ui, QPoint delta);
// After the box changed size: the scroll back within the new range.
void KeepPictureInView(PictureControls& ui);

// One zoom step that keeps the picture point under `anchor` (window coordinates) where it is, as
// far as the scroll range allows.
void ZoomAround(PictureControls& ui, ZoomDirection direction, QPoint anchor);

}  // namespace qc
