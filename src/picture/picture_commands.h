#pragma once

#include <QRect>
#include <QString>

#include <functional>

#include "meme/picture_transform.h"

class QWidget;

namespace qc {

struct PictureControls;

// Says in a message box over `parent` why the file at `path` did not open (as ReadChosenFile
// worded it); `title` names what the user was doing: 打开图片, 添加贴图.
void TellNotOpened(QWidget* parent, const QString& title, const QString& path,
                   const QString& whyNot);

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
// 裁剪: lays a CropOverlay over the picture; once the user applies a rectangle the picture is
// cut to it (every frame of an animation), the box takes the rectangle's size at the same zoom,
// the captions stay over the same part of the picture, and `cropped` runs.
void OnCropRequested(PictureControls& ui, std::function<void()> cropped);
// The picture cut to `inBox` (in the box's pixels, as the overlay gives it); false when that
// holds no pixel or memory runs out (which a message box tells), leaving everything as it was.
bool CropPictureToBox(PictureControls& ui, const QRect& inBox);
// Before the menu shows: paste only with a picture on the clipboard, sizes and turns only with a
// picture.
void OnPictureMenuShown(PictureControls& ui);

}  // namespace qc
