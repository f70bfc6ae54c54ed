#pragma once

#include "base/result.h"
#include "picture/formats/decoded_picture.h"

namespace qc {

namespace MemeError {
inline constexpr ErrorKind CropHoldsNoPixel{65};
}  // namespace MemeError

// A turn or mirror of the whole picture, as the picture menu offers them.
enum class PictureTurn { Left90, Right90, Half, FlipHorizontal, FlipVertical };

// The picture turned or mirrored; an animation turns every frame, keeping its timing, so the
// pixels stay palette indices and cost no more than before.
Result<DecodedPicture> TurnPicture(const DecodedPicture& picture, PictureTurn turn);

// The part of the picture inside the rectangle (x, y, width, height in the picture's pixels),
// every frame of an animation alike. Fails when the rectangle holds no pixel of the picture;
// a rectangle reaching past the edges keeps what lies inside them.
Result<DecodedPicture> CropPicture(const DecodedPicture& picture, int x, int y, int width,
                                   int height);

}  // namespace qc
