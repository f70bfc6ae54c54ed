#include "picture/formats/oriented_rows.h"

#include <algorithm>
#include <cstring>

namespace qc {

OrientedRows::OrientedRows(Bitmap& out, int storedWidth, int storedHeight, int orientation)
    : m_out(out.pixels()),
      m_width(storedWidth),
      m_height(storedHeight),
      m_orientation(orientation >= 1 && orientation <= 8 ? orientation : 1) {}

std::ptrdiff_t OrientedRows::index(int x, int y) const {
    const std::ptrdiff_t w = m_width, h = m_height;
    // Upright column u and row v of stored pixel (x, y); turned pictures are h wide.
    switch (m_orientation) {
        case 2:
            return y * w + (w - 1 - x);
        case 3:
            return (h - 1 - y) * w + (w - 1 - x);
        case 4:
            return (h - 1 - y) * w + x;
        case 5:
            return std::ptrdiff_t(x) * h + y;
        case 6:
            return std::ptrdiff_t(x) * h + (h - 1 - y);
        case 7:
            return (w - 1 - x) * h + (h - 1 - y);
        case 8:
            return (w - 1 - x) * h + y;
        default:
            return y * w + x;
    }
}

void OrientedRows::put(int firstY, int count, const std::uint32_t* const* rows) {
    if (m_orientation <= 4) {
        // Rows stay rows, forwards or backwards.
        for (int i = 0; i < count; ++i) {
            const std::uint32_t* src = rows[i];
            std::uint32_t* dst = m_out + index(0, firstY + i);
            if (m_orientation == 1 || m_orientation == 4)
                std::memcpy(dst, src, std::size_t(m_width) * 4);
            else
                std::reverse_copy(src, src + m_width, dst - (m_width - 1));
        }
        return;
    }
    // Stored columns become upright rows: for each x the `count` rows land side by side, so
    // the writes stay close together.
    const std::ptrdiff_t rowStep = index(0, firstY + 1) - index(0, firstY);  // ±1
    for (int x = 0; x < m_width; ++x) {
        std::uint32_t* dst = m_out + index(x, firstY);
        for (int i = 0; i < count; ++i, dst += rowStep) *dst = rows[i][x];
    }
}

}  // namespace qc
