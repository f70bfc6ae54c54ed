#pragma once

#include <QPoint>
#include <vector>

#include "meme/meme.h"

class QMimeData;
class QWidget;

namespace qc {

struct WindowParts;

// Faces in a template's slots: 放入脸部… and 脸部黑白 at the end of the picture area's menu, a
// picture dropped with Ctrl held onto a slot, and each face's drag, wheel and menu. Every change
// is one undo step; a new picture takes the faces away with the slots they lay in.
void HandOutFaceParts(WindowParts& ui, QWidget& window);
void WireFaces(WindowParts& ui);

// The face slots of the built-in template the box shows, in the box's coordinates, each as a
// face without a picture; none unless the box shows a built-in template as it came.
std::vector<FaceLayer> ShownFaceSlots(const WindowParts& ui);

// A picture dropped with Ctrl at `inWindow`: put into the slot there, as one step, when the point
// lies on one; whether it did (else it is a sticker).
bool TakeDroppedFace(WindowParts& ui, const QMimeData* data, QPoint inWindow);

}  // namespace qc
