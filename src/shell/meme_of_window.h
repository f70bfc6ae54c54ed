#pragma once

#include <vector>

#include "meme/meme.h"

namespace qc {

class PictureBox;
class TransLabel;
struct WindowParts;

// The meme the window shows, as a value every export draws from: the box's picture, size and
// colour and the captions in the order the user made them, each where it lies over the box.
// Hidden captions (one just removed) are no part of it.
Meme MemeOfWindow(const PictureBox& box, const std::vector<TransLabel*>& captions,
                  const TransLabel* current = nullptr);
Meme MemeOfWindow(const WindowParts& ui);

}  // namespace qc
