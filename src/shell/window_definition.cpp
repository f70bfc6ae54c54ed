/*
 * Defines the main window as a constant table of 26 ControlDefinition entries, giving each
 * control's name, kind, parent name, client rectangle, tab stop, start text and optional font,
 * slider scale and background. Each entry's keep function is an instantiation of KeepIn or Keep on
 * member pointers, so whoever builds the window can hand each control to the WindowParts field
 * that works on it. Entries without a keep function, such as the plain captions 标签2 and 标签3 and
 * the first two group boxes, reach no handler. WindowDefinition exposes the table as a span.
 */
#include "shell/window_definition.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <type_traits>

#include "caption/color_picker.h"
#include "caption/edit_box.h"
#include "caption/font_chooser.h"
#include "caption/slider_bar.h"
#include "caption/trans_label.h"
#include "picture/drop_target.h"
#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "shell/group_box.h"
#include "shell/window_parts.h"
#include "shell/window_start.h"

namespace qc {

namespace {

using K = ControlKind;

// The field `Field` of the window's part `Part` takes the control.
template <auto Part, auto Field>
void KeepIn(WindowParts& parts, QObject* control) {
    // The first member pointer selects the subsystem's struct and the second selects its pointer
    // field; qobject_cast to that field's pointer type yields null when the built control is of
    // another type.
    auto& field = (parts.*Part).*Field;
    field = qobject_cast<std::remove_reference_t<decltype(field)>>(control);
}

// This is the same hand-over for a field held directly by WindowParts, as pictureGroup is.
template <auto Field>
void Keep(WindowParts& parts, QObject* control) {
    auto& field = parts.*Field;
    field = qobject_cast<std::remove_reference_t<decltype(field)>>(control);
}

// These are pointers to data members, so they can serve as the non-type template arguments of
// KeepIn.
constexpr auto kPicture = &WindowParts::picture;
constexpr auto kCaption = &WindowParts::caption;
constexpr auto kExport = &WindowParts::exports;
using P = PictureControls;
using C = CaptionControls;
using E = ExportControls;

// The negative height asks for a character height of 16 pixels, and 400 is the weight.
constexpr ControlFont kZoomButtonFont{"宋体", -16, 400};
// The face is null, so the control keeps the window's font; the entry only fills the font slot so
// that a scale or a background can follow it.
constexpr ControlFont kWindowFont{};
// The range runs from 5 to 100 and the thumb starts at 100; because the slider is vertical, with
// its minimum at the top, the thumb starts at the bottom.
constexpr SliderScale kFontSizeScale{5, 100, 100, true};
// This is a horizontal range from 1 to 500 with the thumb at 1, shared by the caption's width and
// height sliders.
constexpr SliderScale kSideScale{1, 500, 1, false};
// This is an empty placeholder, so the last entry can give a background after it.
constexpr SliderScale kNoScale{};
constexpr QColor kPictureAreaGrey(192, 192, 192);

// The order of the entries is the stacking order. A parent is named by its string, so 标签5 and 滑块条3
// can come before 分组框1. The edit boxes start at "336" and "168", which match kCaptionStart's width
// and height.
const ControlDefinition kDefinition[] = {
    {"选择框1", K::CheckBox, "分组框1", 134, 93, 48, 24, true, "粗体",
     KeepIn<kCaption, &C::boldCheck>},
    {"标签5", K::LegendLabel, "分组框1", 192, 18, 16, 96, false, "↑\n\n字\n体\n大\n小\n\n↓",
     nullptr},
    {"滑块条3", K::SliderBar, "分组框1", 209, 8, 24, 115, true, nullptr,
     KeepIn<kCaption, &C::sizeSlider>, kWindowFont, kFontSizeScale},
    {"标签1", K::Label, nullptr, 10, 403, 99, 24, false, "图片宽度：",
     KeepIn<kPicture, &P::widthReadout>},
    {"标签4", K::Label, nullptr, 10, 427, 100, 24, false, "图片高度：",
     KeepIn<kPicture, &P::heightReadout>},
    {"按钮4", K::Button, nullptr, 122, 408, 127, 40, true, "放大+",
     KeepIn<kPicture, &P::zoomInButton>, kZoomButtonFont},
    {"按钮5", K::Button, nullptr, 256, 408, 127, 40, true, "缩小-",
     KeepIn<kPicture, &P::zoomOutButton>, kZoomButtonFont},
    {"透明标签1", K::TransLabel, nullptr, kCaptionStart.left(), kCaptionStart.top(),
     kCaptionStart.width(), kCaptionStart.height(), false, kCaptionStartText,
     KeepIn<kCaption, &C::label>, kCaptionFont},
    {"编辑框3", K::EditBox, nullptr, 457, 362, 32, 32, true, "168",
     KeepIn<kCaption, &C::heightEdit>},
    {"编辑框2", K::EditBox, nullptr, 457, 324, 32, 32, true, "336",
     KeepIn<kCaption, &C::widthEdit>},
    {"按钮3", K::Button, nullptr, 515, 396, 106, 43, true, "保存到桌面",
     KeepIn<kExport, &E::saveButton>},
    {"滑块条2", K::SliderBar, nullptr, 482, 362, 143, 24, true, nullptr,
     KeepIn<kCaption, &C::heightSlider>, kWindowFont, kSideScale},
    {"滑块条1", K::SliderBar, nullptr, 482, 328, 143, 24, true, nullptr,
     KeepIn<kCaption, &C::widthSlider>, kWindowFont, kSideScale},
    {"颜色选择器1", K::ColorPicker, nullptr, 476, 92, 47, 28, true, nullptr,
     KeepIn<kCaption, &C::colorPicker>},
    {"拖放对象1", K::DropTarget, nullptr, 73, 470, 24, 24, false, nullptr,
     KeepIn<kPicture, &P::dropTarget>},
    {"标签3", K::Label, nullptr, 408, 361, 48, 32, false, "文字高度", nullptr},
    {"标签2", K::Label, nullptr, 408, 324, 48, 32, false, "文字宽度", nullptr},
    {"按钮2", K::Button, nullptr, 407, 92, 65, 29, true, "字体修改",
     KeepIn<kCaption, &C::fontButton>},
    {"通用对话框1", K::CommonDlg, nullptr, 16, 469, 24, 24, false, nullptr,
     KeepIn<kCaption, &C::fontChooser>},
    {"编辑框1", K::CaptionEditor, nullptr, 406, 21, 170, 67, true, "这里修改文字,可拖动",
     KeepIn<kCaption, &C::editor>},
    {"列表框1", K::ListBox, nullptr, 404, 144, 220, 168, true, nullptr,
     KeepIn<kPicture, &P::templateList>},
    {"按钮1", K::Button, nullptr, 404, 396, 106, 43, true, "复制图片",
     KeepIn<kExport, &E::copyButton>},
    {"图片框1", K::PicBox, nullptr, kPictureBoxStart.left(), kPictureBoxStart.top(),
     kPictureBoxStart.width(), kPictureBoxStart.height(), false, nullptr,
     KeepIn<kPicture, &P::box>},
    {"分组框1", K::GroupBox, nullptr, 394, 3, 241, 125, false, "修改文字在此", nullptr},
    {"分组框2", K::GroupBox, nullptr, 395, 128, 240, 319, false, "属性修改", nullptr},
    {"分组框3", K::GroupBox, nullptr, kPictureGroup.left(), kPictureGroup.top(),
     kPictureGroup.width(), kPictureGroup.height(), false,
     "可直接拖入照片到此处，可缩放；文字显示需在图片范围内。", Keep<&WindowParts::pictureGroup>,
     kWindowFont, kNoScale, kPictureAreaGrey},
};

}  // namespace

// The table is a namespace-scope array, so the returned span stays valid for the whole program.
std::span<const ControlDefinition> WindowDefinition() {
    return kDefinition;
}

}  // namespace qc
