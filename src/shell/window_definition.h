#pragma once

#include <QColor>
#include <span>

class QObject;

namespace qc {

struct WindowParts;

enum class ControlKind {
    Label,
    LegendLabel,
    Button,
    CheckBox,
    EditBox,
    CaptionEditor,
    ListBox,
    SliderBar,
    PicBox,
    GroupBox,
    TransLabel,
    ColorPicker,
    CommonDlg,
    DropTarget,
};

// A font of its own for a control; none leaves it the window's. The face is UTF-8.
struct ControlFont {
    const char* face = nullptr;
    int height = 0;  // pixels, negative: character height
    int weight = 0;
};

// A slider's scale and where its thumb starts. A vertical slider has its minimum at the top.
struct SliderScale {
    int minimum = 0;
    int maximum = 0;
    int start = 0;
    bool vertical = false;
};

// Hands a built control to the part of the window that works on it.
using KeepControl = void (*)(WindowParts& parts, QObject* control);

// One entry of the main window's definition. Places are client pixels of the parent.
struct ControlDefinition {
    const char* name;  // unique; becomes the widget's objectName
    ControlKind kind;
    const char* parent;  // nullptr: the main window
    int left, top, width, height;
    bool tabStop;
    const char* text;        // start text (UTF-8), nullptr when the kind has none
    KeepControl keep;        // nullptr: no handler works on it
    ControlFont font = {};   // buttons and the caption
    SliderScale scale = {};  // sliders
    QColor background = {};  // invalid: the style's own
};

// The 26 controls in stacking order: an earlier entry lies above every later one.
std::span<const ControlDefinition> WindowDefinition();

constexpr const char* kWindowCaption = "Quipcanvas";
constexpr int kClientWidth = 636;
constexpr int kClientHeight = 450;
// The outer size the window is centred by (client area plus the frame of the platform the
// layout was made for).
constexpr int kOuterWidth = 642;
constexpr int kOuterHeight = 479;

}  // namespace qc
