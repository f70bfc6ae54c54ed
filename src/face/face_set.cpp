/*
 * Keeps the window's face widgets, listed in FaceControls, in step with a template's face slots. A
 * face belongs to a slot by its ellipse alone, compared in the box's coordinates to within a
 * pixel, not by any index. PutFace reuses the view already in the slot or makes one through
 * MakeView, which stacks it under every caption and sticker and lets the shell wire it before it
 * shows. RemoveFace, KeepFaces and MakeFaceCurrent keep ui.current a listed face or none.
 */
#include "face/face_set.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

#include "face/face_controls.h"
#include "face/face_view.h"
#include "meme/face_geometry.h"
#include "picture/template_face_slots.h"

namespace qc {
namespace {

// Whether a face lies in the slot: the same ellipse, to within rounding of a zoomed box.
bool SameSlot(const FaceLayer& a, const FaceLayer& b) {
    // Example: centres 0.6 apart with radii 0.3 apart match; centres 1.0 apart do not.
    return QLineF(a.centre, b.centre).length() < 1 && std::abs(a.radiusX - b.radiusX) < 1 &&
           std::abs(a.radiusY - b.radiusY) < 1;
}

FaceView* MakeView(FaceControls& ui, FaceLayer layer) {
    auto* view = new FaceView(std::move(layer), ui.box, ui.window);
    view->setVisibleArea(ui.pictureArea);
    // On the picture itself: under every caption and sticker.
    const std::vector<QWidget*> layers = ui.layers ? ui.layers() : std::vector<QWidget*>();
    // Under the lowest layer means under all of them; with no layers the face keeps its default
    // stacking.
    if (!layers.empty()) view->stackUnder(layers.front());
    ui.faces.push_back(view);
    // Wired before show, so no event reaches the face unhandled.
    if (ui.faceMade) ui.faceMade(view);
    view->show();
    return view;
}

}  // namespace

FaceLayer FaceForSlot(const FaceSlot& slot, QSize picture, QSize box, const QImage& image) {
    FaceLayer face;
    // An empty picture size gives a face with a null image, which PutFace ignores.
    if (picture.isEmpty()) return face;
    // Example: a 1000×500 template in a 500×250 box gives sx = sy = 0.5, so a slot centred at
    // (400, 200) with radius 100 lands at (200, 100) with radius 50.
    const double sx = double(box.width()) / picture.width();
    const double sy = double(box.height()) / picture.height();
    face.image = image;
    face.centre = QPointF(slot.centreX * sx, slot.centreY * sy);
    face.radiusX = slot.radiusX * sx;
    face.radiusY = slot.radiusY * sy;
    face.angle = slot.angle;
    face.blackAndWhite = slot.blackAndWhite;
    return face;
}

std::optional<std::size_t> SlotAt(const std::vector<FaceLayer>& slotFaces, QPointF at) {
    for (std::size_t i = 0; i < slotFaces.size(); ++i)
        if (FaceSlotContains(slotFaces[i], at)) return i;
    return std::nullopt;
}

std::optional<std::size_t> SlotForNewFace(const std::vector<FaceLayer>& slotFaces,
                                          const std::vector<FaceLayer>& faces,
                                          std::optional<QPointF> at) {
    if (slotFaces.empty()) return std::nullopt;
    for (std::size_t i = 0; i < slotFaces.size(); ++i) {
        const auto filled = [&](const FaceLayer& f) { return SameSlot(f, slotFaces[i]); };
        // A slot is filled only by a face with the same ellipse.
        if (std::none_of(faces.begin(), faces.end(), filled)) return i;
    }
    if (at)
        if (auto under = SlotAt(slotFaces, *at)) return under;
    // Every slot filled and at outside them all: the first slot's face is replaced.
    return 0;
}

FaceView* PutFace(FaceControls& ui, FaceLayer face) {
    if (face.image.isNull()) return nullptr;
    for (FaceView* view : ui.faces) {
        if (!SameSlot(view->layer(), face)) continue;
        // The old face's black and white and threshold win over what the new face took from its
        // slot.
        face.blackAndWhite = view->layer().blackAndWhite;
        face.threshold = view->layer().threshold;
        view->setLayer(std::move(face));
        MakeFaceCurrent(ui, view);
        return view;
    }
    FaceView* view = MakeView(ui, std::move(face));
    MakeFaceCurrent(ui, view);
    return view;
}

void RemoveFace(FaceControls& ui, FaceView* view) {
    const auto at = std::find(ui.faces.begin(), ui.faces.end(), view);
    // A view not listed is left alone, so removing the same view twice does nothing.
    if (at == ui.faces.end()) return;
    ui.faces.erase(at);
    if (ui.current == view) ui.current = nullptr;
    view->hide();
    // deleteLater lets a removal started from the view's own signal return before the view goes.
    view->deleteLater();
}

void RemoveFacesOutside(FaceControls& ui, const std::vector<FaceLayer>& slotFaces) {
    // A copy, because RemoveFace erases from ui.faces during the loop.
    const std::vector<FaceView*> faces = ui.faces;
    for (FaceView* view : faces) {
        const auto here = [&](const FaceLayer& slot) { return SameSlot(slot, view->layer()); };
        if (std::none_of(slotFaces.begin(), slotFaces.end(), here)) RemoveFace(ui, view);
    }
}

void MakeFaceCurrent(FaceControls& ui, FaceView* view) {
    if (ui.current == view) return;
    if (ui.current) ui.current->setCurrent(false);
    ui.current = view;
    if (view) view->setCurrent(true);
}

void KeepFaces(FaceControls& ui, const std::vector<FaceLayer>& layers) {
    MakeFaceCurrent(ui, nullptr);
    std::size_t kept = 0;
    // Views are reused in order for the first layers, surplus ones removed from the back and
    // missing ones made.
    while (kept < std::min(ui.faces.size(), layers.size())) {
        ui.faces[kept]->setLayer(layers[kept]);
        ++kept;
    }
    while (ui.faces.size() > layers.size()) RemoveFace(ui, ui.faces.back());
    for (std::size_t i = kept; i < layers.size(); ++i) MakeView(ui, layers[i]);
}

std::vector<FaceLayer> FaceLayers(const FaceControls& ui) {
    std::vector<FaceLayer> layers;
    // In list order, the order KeepFaces maps layers back onto views.
    for (const FaceView* view : ui.faces) layers.push_back(view->layer());
    return layers;
}

}  // namespace qc
