#pragma once

#include <vector>

#include "meme/meme.h"

class QWidget;

namespace qc {

class FaceView;
class PictureBox;
class StickerView;
class TransLabel;
struct WindowParts;

// The meme the window shows, as a value every export draws from: the box's picture, size and
// colour, the faces in the template's slots (on the picture, under everything else) and the
// captions and stickers in the order they stack, each where it lies over the box. Hidden
// captions and stickers (ones just removed) are no part of it.
Meme MemeOfWindow(const PictureBox& box, const std::vector<TransLabel*>& captions,
                  const TransLabel* current = nullptr,
                  const std::vector<StickerView*>& stickers = {},
                  const std::vector<FaceView*>& faces = {});
Meme MemeOfWindow(const WindowParts& ui);

// The widgets of the meme's layers, lowest first: every caption and sticker, as they stack.
std::vector<QWidget*> LayerWidgets(const std::vector<TransLabel*>& captions,
                                   const std::vector<StickerView*>& stickers);

}  // namespace qc
