#pragma once

namespace qc {

struct PictureControls;

// 粘贴图片 and Ctrl+V: the clipboard's picture becomes the picture, as a drop of it would.
void OnPastePicture(PictureControls& ui);
// 打开图片… and Ctrl+O: the file the user picks goes the way of a dropped file.
void OnOpenPicture(PictureControls& ui);
// 适应窗口: the box at the largest size of the picture's proportions that the picture area holds.
void OnFitPictureToArea(PictureControls& ui);
// 原始大小: the box at the picture's own size.
void OnShowOriginalSize(PictureControls& ui);
// Before the menu shows: paste only with a picture on the clipboard, sizes only with a picture.
void OnPictureMenuShown(PictureControls& ui);

}  // namespace qc
