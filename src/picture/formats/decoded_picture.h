#pragma once

#include <cstddef>
#include <memory>

#include "base/bitmap.h"
#include "picture/formats/picture_kind.h"

namespace qc {

class Animation;

// What a reader gives: the picture at its own size with straight alpha. For a GIF, `image` is
// the first frame on the logical screen (transparent pixels keep their palette colour with
// alpha 0) and `animation` is set when the file holds more than one frame; an animated WebP
// gives the same, its frames in true colour.
struct DecodedPicture {
    // Set by DecodePicture from the format that matched; a reader called on its own leaves it
    // None.
    PictureKind kind = PictureKind::None;
    Bitmap image;
    std::shared_ptr<const Animation> animation;
    // When a limit kept only the first frames of an animation for playing: how many frames the
    // file holds. 0 when every frame was kept.
    std::size_t framesInFile = 0;

    int width() const { return image.width(); }
    int height() const { return image.height(); }
};

}  // namespace qc
