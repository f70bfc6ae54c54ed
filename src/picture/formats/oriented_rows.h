#pragma once

#include <cstddef>
#include <cstdint>

#include "base/bitmap.h"

namespace qc {

// The upright size of a picture stored as width × height under Exif orientation 1–8:
// orientations 5 to 8 turn it a quarter, swapping the sides.
inline bool OrientationSwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

// Writes the rows of a picture as stored straight into its upright bitmap, so turning a photo
// upright costs no second full-size copy. `out` must be the upright size.
class OrientedRows {
  public:
    OrientedRows(Bitmap& out, int storedWidth, int storedHeight, int orientation);

    // Stored rows firstY .. firstY + count − 1, each `storedWidth` pixels.
    void put(int firstY, int count, const std::uint32_t* const* rows);

  private:
    // Index into `out` of stored pixel (x, y).
    std::ptrdiff_t index(int x, int y) const;

    std::uint32_t* m_out;
    int m_width;
    int m_height;
    int m_orientation;
};

}  // namespace qc
