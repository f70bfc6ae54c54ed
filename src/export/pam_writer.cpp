/*
 * Writes pixels as a Netpbm PAM: a text header with the size, four channels and a maximum of 255,
 * then red, green, blue and alpha bytes for each pixel, rows top to bottom.
 */
#include "export/pam_writer.h"

#include <string>

namespace qc {

std::vector<std::uint8_t> EncodePam(const PixelView& view, bool keepAlpha) {
    const std::string header = "P7\nWIDTH " + std::to_string(view.width) + "\nHEIGHT " +
                               std::to_string(view.height) +
                               "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    std::vector<std::uint8_t> out(header.begin(), header.end());
    out.reserve(out.size() + std::size_t(view.width) * std::size_t(view.height) * 4);
    // With keepAlpha off, OR-ing in 0xFF000000 forces alpha to 255, but the header still declares
    // four channels.
    const std::uint32_t opaque = keepAlpha ? 0 : 0xFF000000u;
    for (int y = 0; y < view.height; ++y) {
        const std::uint32_t* row = view.row(y);
        for (int x = 0; x < view.width; ++x) {
            const std::uint32_t p = row[x] | opaque;
            out.insert(out.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p),
                                   std::uint8_t(p >> 24)});
        }
    }
    return out;
}

}  // namespace qc
