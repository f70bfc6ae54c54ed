#pragma once

#include "meme/picture_transform.h"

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
// 旋转 and 翻转: the picture turned or mirrored, every frame of an animation; the box turns with
// it at the same zoom and stays where it is, and so do the captions (one that the turned
// picture no longer covers is brought onto it, as for a new picture).
void OnTurnPicture(PictureControls& ui, PictureTurn turn);
// Before the menu shows: paste only with a picture on the clipboard, sizes and turns only with a picture.
void OnPictureMenuShown(PictureControls& ui);

}  // namespace qc
