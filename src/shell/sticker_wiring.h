#pragma once

class QWidget;

namespace qc {

struct WindowParts;

// Stickers in the window: 添加贴图… and 粘贴为贴图 (Ctrl+Shift+V) at the end of the picture area's
// menu, a picture dropped with Ctrl held, and each sticker's handles and menu. Every change is
// one undo step.
void HandOutStickerParts(WindowParts& ui, QWidget& window);
void WireStickers(WindowParts& ui);

}  // namespace qc
