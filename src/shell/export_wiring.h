#pragma once

#include "export/export_handlers.h"

class QWidget;

namespace qc {

struct WindowParts;

// The copy and save buttons, the desktop's keys for them (Ctrl+C, Ctrl+S, Ctrl+Shift+S for
// 另存为…) and 另存为… in the picture area's menu. Ctrl+C stays an edit box's own while it has
// text selected.
void WireExports(WindowParts& ui, QWidget& window);

// 复制图片, 保存到桌面 and 另存为… as their buttons and keys do them: a copy or save that worked
// makes the meme as it was at the start of it the one the user has. `done` hears whether it
// worked.
void CopyMeme(WindowParts& ui, ExportDone done = {});
void SaveMeme(WindowParts& ui, ExportDone done = {});
void SaveMemeAs(WindowParts& ui, ExportDone done = {});
// 导出… (Ctrl+E) and Ctrl+Shift+C, which copies with the dialog's choices.
void ExportMeme(WindowParts& ui);
void CopyMemeWithChoices(WindowParts& ui);

}  // namespace qc
