#pragma once

#include <QPoint>
#include <QRect>

#include "meme/caption_geometry.h"

namespace qc {

class TransLabel;

// The same rules as meme/caption_geometry.h for a caption label where it lies.

// Where the caption's text lies, in its parent's coordinates; the caption's box when no text
// shows (an empty caption still has a place the user will type into).
QRect CaptionTextPlace(const TransLabel& caption);

// After a new picture is shown: when the caption's text lies wholly outside `picture`, the caption
// moves so that its text sits centred on it; otherwise it stays where the user put it. Text wider
// or taller than the picture starts at the picture's left or top edge, so it reads from its
// first character instead of hanging off the window.
void BringCaptionOntoPicture(TransLabel& caption, const QRect& picture);

// The place nearest to `wanted` (the caption's top-left corner) at which at least a character of
// its text, as drawn, still lies over `area`, so that a drag can never lose the caption.
QPoint ClampCaptionPlace(const TransLabel& caption, QPoint wanted, const QRect& area);

}  // namespace qc
