#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QRect>

#include "shell/window_definition.h"

namespace qc {

// The window as it starts, as far as the meme in it goes; the window's definition and the
// command line's render (which builds no window) both start from here.
inline constexpr QRect kPictureBoxStart{5, 16, 379, 384};
inline constexpr QRect kCaptionStart{32, 216, 336, 168};
inline constexpr const char* kCaptionStartText = "这里显示文字,可拖动";
inline constexpr ControlFont kCaptionFont{"微软雅黑", -16, 700};
// The group box around the picture area.
inline constexpr QRect kPictureGroup{0, 3, 392, 400};
// The colour of buttons and of the picture box where it has no picture.
inline constexpr QColor kButtonFace(240, 240, 240);

// Where a group box's title text stands and its frame's top line, for the box's font. The CJK
// faces we substitute carry tall line boxes; placing the baseline by the font size instead keeps
// the title inside the strip the layout leaves above the controls.
inline int GroupTitleBaseline(const QFont& font) {
    const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    return size - size / 12;
}
inline int GroupFrameTop(const QFont& font) {
    return GroupTitleBaseline(font) / 2 + 1;
}
// Inside two lines of the etched frame on every side, in the group's own coordinates.
inline QRect GroupInnerRect(const QFont& font, QSize size) {
    return QRect(QPoint(2, GroupFrameTop(font) + 2), QPoint(size.width() - 4, size.height() - 4));
}

}  // namespace qc
