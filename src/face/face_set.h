#pragma once

#include <QImage>
#include <QPointF>
#include <QSize>
#include <cstddef>
#include <optional>
#include <vector>

#include "meme/meme.h"

namespace qc {

class FaceView;
struct FaceControls;
struct FaceSlot;

// The face `image` (its own alpha, premultiplied as drawn) in `slot` of a template picture of
// size `picture` shown in a box of size `box`: covering the ellipse, unzoomed and centred, black
// and white as the slot says.
FaceLayer FaceForSlot(const FaceSlot& slot, QSize picture, QSize box, const QImage& image);

// The slot among `slotFaces` (each an empty face marking a slot, in the box's coordinates) that
// a new face goes into: the first without a face among `faces`, else the one under `at`, else
// the first. Nothing when there is no slot.
std::optional<std::size_t> SlotForNewFace(const std::vector<FaceLayer>& slotFaces,
                                          const std::vector<FaceLayer>& faces,
                                          std::optional<QPointF> at);
// The slot whose ellipse holds `at`, if any.
std::optional<std::size_t> SlotAt(const std::vector<FaceLayer>& slotFaces, QPointF at);

// Puts `face` into its slot, replacing a face already there (which keeps its black and white);
// it becomes current.
FaceView* PutFace(FaceControls& ui, FaceLayer face);
// Removes `view`; it is no longer current.
void RemoveFace(FaceControls& ui, FaceView* view);
// Removes every face that lies in none of `slotFaces` (as SlotForNewFace takes them).
void RemoveFacesOutside(FaceControls& ui, const std::vector<FaceLayer>& slotFaces);
// Makes `view` the current face (none for nullptr).
void MakeFaceCurrent(FaceControls& ui, FaceView* view);

// Undo and redo: the faces become `layers` (in the box's coordinates), with none current.
void KeepFaces(FaceControls& ui, const std::vector<FaceLayer>& layers);

// The layers of the faces, in the box's coordinates.
std::vector<FaceLayer> FaceLayers(const FaceControls& ui);

}  // namespace qc
