#pragma once

#include <cstdint>
#include <vector>

#include "base/bitmap.h"
#include "base/result.h"

class QWidget;

namespace qc {

class PictureBox;
class TransLabel;

// The captions that lie over the box, lowest first: the only controls that are part of a meme.
std::vector<const TransLabel*> CaptionsOver(const QWidget* box);
// Fails unless there is a box with an area to export.
Result<void> CheckBoxHasArea(const PictureBox* box);
// Fails unless the box has an area and shows a picture: an empty box is no meme to send out.
Result<void> CheckBoxHasMeme(const PictureBox* box);

// The meme: the picture box at its full size with the caption over it, never another control,
// whatever overlaps the box on screen and however much of the box the picture area shows.
// width/height 0 mean the box's own size; another size stretches the capture smoothly. Opaque
// pixels; fails for a box of width or height 0.
Result<Bitmap> CaptureBoxPixels(PictureBox* box, int width = 0, int height = 0);

// The meme as the bytes of a 24-bit bottom-up BMP file (CaptureBoxPixels encoded), empty on
// failure.
std::vector<std::uint8_t> MemeBmpBytes(PictureBox* box, int width = 0, int height = 0);

}  // namespace qc
