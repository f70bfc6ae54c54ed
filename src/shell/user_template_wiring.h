#pragma once

namespace qc {

struct PictureControls;

// The user's templates on the window: their rows in 列表框1, find by typing, the hover
// thumbnail, the rows' 重命名…/删除 menu and 保存为模板… in the picture area's menu. The folder
// is read once the window has first painted.
void AttachUserTemplates(PictureControls& ui);

}  // namespace qc
