#pragma once

#include <QRect>
#include <functional>
#include <vector>

class QWidget;

namespace qc {

class StickerMenu;
class StickerView;

// What the sticker handlers work on. The shell fills this in and tells them what lies around.
struct StickerControls {
    QWidget* window = nullptr;  // parent of every sticker, as of the captions
    // Every sticker, in the order added; how they stack is the widgets' own order.
    std::vector<StickerView*> stickers;
    StickerView* current = nullptr;  // the one with handles; none while a caption is worked on
    StickerMenu* menu = nullptr;
    // The picture area in the window's coordinates: stickers show only there.
    std::function<QRect()> pictureArea;
    // The part of the picture the user sees, in the window's coordinates: new stickers go there.
    std::function<QRect()> pictureOnScreen;
    // Every caption and sticker, lowest first, as they stack: the layers of the meme.
    std::function<std::vector<QWidget*>()> layers;
    // Called for each sticker made, before it shows: the shell wires its events.
    std::function<void(StickerView*)> stickerMade;
};

}  // namespace qc
