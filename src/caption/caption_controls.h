#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QPushButton;
class QWidget;

namespace qc {

class CaptionEditor;
class CaptionMenu;
class ColorPicker;
class EditBox;
class FontChooser;
class SliderBar;
class TransLabel;
struct CaptionFont;
struct DragState;

// What the caption's handlers work on: the caption, the controls that style and size it, and
// its two program-wide records. The shell builds the window and fills this in.
struct CaptionControls {
    QWidget* window = nullptr;    // holds the pointer during a drag; parent of the font dialog
    TransLabel* label = nullptr;  // the current caption: the one the editors show and change
    // Every caption, in the order added (later stacked above earlier); `label` is one of them.
    std::vector<TransLabel*> captions;
    CaptionEditor* editor = nullptr;
    QCheckBox* boldCheck = nullptr;
    SliderBar* sizeSlider = nullptr;
    ColorPicker* colorPicker = nullptr;
    QPushButton* fontButton = nullptr;
    FontChooser* fontChooser = nullptr;
    SliderBar* widthSlider = nullptr;
    SliderBar* heightSlider = nullptr;
    EditBox* widthEdit = nullptr;
    EditBox* heightEdit = nullptr;
    CaptionMenu* menu = nullptr;

    CaptionFont* font = nullptr;
    DragState* drag = nullptr;
    // The caption's place and size as the window starts: 恢复默认位置 puts it back there.
    QRect home;
    // The text a new caption starts with.
    QString startText;
    // Called for each caption added after the window was built, before it shows: the shell wires
    // its events as it wired the first.
    std::function<void(TransLabel*)> captionMade;
    // The picture area in the window's coordinates: a drag keeps part of the text over it.
    std::function<QRect()> pictureArea;
    // The part of the picture the area shows, in the window's coordinates: new captions start
    // centred on it.
    std::function<QRect()> pictureOnScreen;
    // The outline colour and width the user last picked, on any caption (invalid and 0 while
    // none was): an outline turned on afterwards takes them. The shell keeps them between runs
    // and is told when they change.
    QColor lastOutlineColour;
    int lastOutlineWidth = 0;
    std::function<void()> lastOutlineChanged;
};

}  // namespace qc
