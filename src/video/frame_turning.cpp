/*
 * Builds a new bitmap holding the picture rotated clockwise, filling each output pixel from the
 * source position it comes from; an angle other than a quarter, half or three-quarter turn returns
 * the input as it is.
 */
#include "video/frame_turning.h"

namespace qc {

Result<Bitmap> TurnClockwise(const Bitmap& picture, int degrees) {
    if (degrees != 90 && degrees != 180 && degrees != 270) return picture;
    const int width = picture.width(), height = picture.height();
    // A quarter turn swaps the sides: a 640×360 picture at 90 degrees gives 360×640.
    const bool sideways = degrees != 180;
    auto turned = Bitmap::Create(sideways ? height : width, sideways ? width : height);
    QC_TRY(turned);
    for (int y = 0; y < turned->height(); ++y) {
        std::uint32_t* row = turned->row(y);
        for (int x = 0; x < turned->width(); ++x) {
            // Where the pixel shown at (x, y) lies in the picture as coded.
            const int fromX = degrees == 90 ? y : degrees == 180 ? width - 1 - x : width - 1 - y;
            // At 90 degrees the output's (0, 0) reads source (0, height - 1), so the bottom-left
            // corner becomes the top-left.
            const int fromY = degrees == 90 ? height - 1 - x : degrees == 180 ? height - 1 - y : x;
            row[x] = picture.row(fromY)[fromX];
        }
    }
    turned->setHasAlpha(picture.hasAlpha());
    return turned;
}

}  // namespace qc
