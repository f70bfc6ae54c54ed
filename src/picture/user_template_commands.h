#pragma once

class QWidget;

namespace qc {

class PictureBox;
class UserTemplates;
struct PictureControls;

// 保存为模板…: asks for a name and writes the picture's own file bytes, unchanged, into the
// template folder under the first free name (" (2)" and on), never over a file; a bare bitmap
// that came without a file is written as PNG. Its new row is then highlighted. Gives the row,
// or −1 when nothing was saved (the user was told why, unless they cancelled).
int SaveAsTemplate(UserTemplates& templates, const PictureBox& box, QWidget* parent);

// A user's row selected: its file is shown as a dropped file would be. A file that no longer
// reads as a picture greys its row and loses the highlight; the picture stays as it was.
void ShowUserTemplate(PictureControls& ui, int row);

// 重命名… on a user's row: the file takes the new name, or the first free one after it.
void RenameUserTemplate(UserTemplates& templates, int row, QWidget* parent);
// 删除 on a user's row: after a confirmation the file goes to the desktop's trash; where there
// is no trash the user is told so and the file stays.
void DeleteUserTemplate(UserTemplates& templates, int row, QWidget* parent);

}  // namespace qc
