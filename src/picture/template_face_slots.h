#pragma once

#include <span>

namespace qc {

// Where a face goes on a built-in template: an ellipse in the template picture's own pixels,
// turned `angle` degrees clockwise, and whether faces there are shown in the stark black and
// white of the panda-head memes.
struct FaceSlot {
    double centreX;
    double centreY;
    double radiusX;
    double radiusY;
    double angle;
    bool blackAndWhite;
};

// The face slots of built-in template `index` (in the order of TemplateCatalog()); empty for a
// template without a face to replace.
std::span<const FaceSlot> FaceSlotsOf(int index);

}  // namespace qc
