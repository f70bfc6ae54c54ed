#pragma once

#include "base/bitmap.h"
#include "base/result.h"

namespace qc {

// The picture turned clockwise by 90, 180 or 270 degrees, as a phone clip asks to be shown;
// any other angle gives the picture as it is (sharing its pixels).
Result<Bitmap> TurnClockwise(const Bitmap& picture, int degrees);

}  // namespace qc
