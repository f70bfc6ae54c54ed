#pragma once

#include <QWidget>
#include <vector>

#include "meme/meme.h"
#include "sticker/sticker_menu.h"

namespace qc {

class StickerView;
struct StickerControls;

// A sticker of `unplaced` centred on the picture the user sees and fitting half of it, stacked
// above every caption and sticker; it becomes current.
StickerView* AddSticker(StickerControls& ui, StickerLayer unplaced);
// Removes `view` (the current sticker when it is); no sticker is current afterwards.
void RemoveSticker(StickerControls& ui, StickerView* view);
// Gives `view` the handles (none for nullptr).
void MakeStickerCurrent(StickerControls& ui, StickerView* view);

// Whether `layer` can move that way among `layers` (lowest first): not past either end.
bool CanMoveLayer(const std::vector<QWidget*>& layers, const QWidget* layer, LayerMove move);
// Moves `layer` one place or to an end of `layers` (lowest first), among the window's controls.
void MoveLayer(const std::vector<QWidget*>& layers, QWidget* layer, LayerMove move);
// The first control stacked above every one of `layers` (lowest first); null when they are on top.
QWidget* LayersCeiling(const std::vector<QWidget*>& layers);
// Stacks `order` lowest first, directly under `ceiling` (on top of all for null).
void StackLayers(QWidget* ceiling, const std::vector<QWidget*>& order);

// Undo and redo: the stickers become `layers`, one view each in the same order, with no current
// one. The views are new; their order among the captions is left to StackLayers.
void KeepStickers(StickerControls& ui, const std::vector<StickerLayer>& layers);

}  // namespace qc
