#pragma once

#include <QRect>

#include "render/render_request.h"

namespace qc {

struct PlacedCaption;

// The smallest text an edge caption is fitted down to, in the picture's pixels: smaller still
// would be a caption nobody can read.
inline constexpr int kLegiblePixels = 12;

// Top and bottom captions (--top, --bottom): as wide as the picture and a fifth of its height,
// flush with its top or bottom edge, the text centred.
void PlaceOnEdge(PlacedCaption& caption, const QRect& picture, CaptionPlace place);

// An edge caption given its size: when its text fits the fifth, the box shrinks to the text's
// lines against the picture's edge; otherwise the fifth cuts it as before.
void FlushEdgeCaption(PlacedCaption& caption, const QRect& picture, CaptionPlace place);

// An edge caption given no size: its text as large as fits the fifth, wrapped onto more lines
// rather than made smaller, then moved flush with its edge. Text that does not fit even at
// kLegiblePixels is cut to the whole lines that do; returns false then.
bool FitEdgeCaption(PlacedCaption& caption, const QRect& picture, CaptionPlace place);

}  // namespace qc
