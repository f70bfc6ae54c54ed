#pragma once

namespace qc {

struct ExportControls;

void OnCopyClicked(ExportControls& ui);  // copy button: "复制图片"
void OnSaveClicked(ExportControls& ui);  // save button: "保存到桌面"

// A new template: both buttons lose the outcome of the last copy or save.
void ResetExportButtons(ExportControls& ui);

}  // namespace qc
