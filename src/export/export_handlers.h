#pragma once

#include <functional>

namespace qc {

struct ExportControls;

// Hears once whether a copy or save worked: at once for a still picture, when the file or
// clipboard is done for an animation.
using ExportDone = std::function<void(bool worked)>;

void OnCopyClicked(ExportControls& ui, ExportDone done = {});  // copy button: "复制图片"
void OnSaveClicked(ExportControls& ui, ExportDone done = {});  // save button: "保存到桌面"

// A new template: both buttons lose the outcome of the last copy or save.
void ResetExportButtons(ExportControls& ui);

}  // namespace qc
