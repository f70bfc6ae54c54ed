#pragma once

#include <string>

#include "base/bitmap.h"
#include "export/animated_meme.h"

class QPushButton;

namespace qc {

// 保存到桌面 with an animation: the GIF is written off the window's thread while `button`
// shows "保存中 37%", then the outcome as a still save shows it.
void StartAnimatedSave(QPushButton* button, AnimatedMeme meme, std::string folder,
                       std::string name);
// 复制图片 with an animation: the clipboard gets the `still` picture and the animated GIF,
// as bytes and as a file in `cacheFolder`, all at once when the GIF is made.
void StartAnimatedCopy(QPushButton* button, AnimatedMeme meme, Bitmap still,
                       std::string cacheFolder, std::string name);

}  // namespace qc
