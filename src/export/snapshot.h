#pragma once

#include <cstdint>
#include <vector>

#include "base/bitmap.h"
#include "base/result.h"
#include "meme/meme.h"

namespace qc {

// Fails unless the meme's box has an area to export.
Result<void> CheckMemeHasArea(const Meme& meme);
// Fails unless the box has an area and shows a picture: an empty box is no meme to send out.
Result<void> CheckMemeHasPicture(const Meme& meme);

// The meme at its box's full size, drawn by RenderMeme: the picture with every caption over it,
// never another control. width/height 0 mean the box's own size; another size stretches the
// picture smoothly. Opaque pixels; fails for a box of width or height 0.
Result<Bitmap> CaptureMemePixels(const Meme& meme, int width = 0, int height = 0);

// The meme as the bytes of a 24-bit bottom-up BMP file (CaptureMemePixels encoded), empty on
// failure.
std::vector<std::uint8_t> MemeBmpBytes(const Meme& meme, int width = 0, int height = 0);

}  // namespace qc
