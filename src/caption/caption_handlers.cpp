#include "caption/caption_handlers.h"

#include <QCheckBox>
#include <algorithm>
#include <cmath>
#include <optional>

#include "caption/caption_controls.h"
#include "caption/caption_menu.h"
#include "caption/caption_placement.h"
#include "caption/caption_records.h"
#include "caption/caption_set.h"
#include "caption/color_picker.h"
#include "caption/edit_box.h"
#include "caption/font_chooser.h"
#include "caption/slider_bar.h"
#include "caption/trans_label.h"
#include "convert/gbk.h"
#include "convert/number_text.h"
#include "meme/font_description.h"

namespace qc {
namespace {

// The top of the font size slider's scale: position + points.
constexpr int kSizeSliderSum = 100;

// A double cut toward zero, keeping the low 32 bits as integer properties take them.
std::int32_t ToProperty(double value) {
    return LowBits32(TruncateToInteger(value));
}

QString NumberText(std::int32_t value) {
    return QString::fromStdString(IntegerToText(value));
}

// The number typed into a size editor, clamped to its slider's range; none when the text does
// not start with a number.
std::optional<std::int32_t> TypedSide(const EditBox& edit, const SliderBar& slider) {
    const std::optional<double> typed = LeadingNumber(GbkFromUtf8(edit.text().toStdString()));
    if (!typed || std::isnan(*typed)) return std::nullopt;
    // Clamped before it is cut, so a huge number gives the largest side, not its low bits.
    return ToProperty(std::clamp(*typed, double(slider.minimum()), double(slider.maximum())));
}

// A size editor confirmed: the typed side applies to the caption and the slider; text without a
// number puts back the side the caption has.
void ApplyTypedSide(EditBox& edit, SliderBar& slider, int current, void (TransLabel::*resize)(int),
                    TransLabel& caption) {
    const std::optional<std::int32_t> side = TypedSide(edit, slider);
    const int applied = side ? *side : current;
    slider.setPosition(applied);
    (caption.*resize)(applied);
    if (edit.text() != NumberText(applied)) edit.writeText(NumberText(applied));
}

}  // namespace

void OnCaptionTextChanged(CaptionControls& ui) {
    ui.label->setCaptionText(ui.editor->captionText());
}

void OnBoldClicked(CaptionControls& ui) {
    ui.label->setFontDescription(WithBold(ui.label->fontDescription(), ui.boldCheck->isChecked()));
}

int FontSizeSliderPosition(int points) {
    return kSizeSliderSum - points;
}

std::optional<int> CaptionPoints(const TransLabel& caption) {
    const auto& font = caption.fontDescription();
    if (!font || font->height == 0) return std::nullopt;
    return HeightToPoints(font->height, ScreenDotsPerInch());
}

void ShowFontSizeOnSlider(CaptionControls& ui, int points) {
    SliderBar& slider = *ui.sizeSlider;
    slider.setPosition(
        std::clamp(FontSizeSliderPosition(points), slider.minimum(), slider.maximum()));
}

void SetCaptionPoints(CaptionControls& ui, int points) {
    ui.sizeSlider->setPosition(FontSizeSliderPosition(points));
    OnFontSizeSliderMoved(ui);
}

void OnFontSizeSliderMoved(CaptionControls& ui) {
    const std::int32_t points = ToProperty(double(kSizeSliderSum) - ui.sizeSlider->position());
    const int dpi = ScreenDotsPerInch();
    // The size already shown stays as it is: a click on the thumb changes nothing.
    const auto& current = ui.label->fontDescription();
    if (current && current->height < 0 && HeightToPoints(current->height, dpi) == points) return;
    ui.label->setFontDescription(WithSize(current, points, dpi));
}

void OnCaptionColourChanged(CaptionControls& ui) {
    ui.label->setTextColour(ui.colorPicker->colour());
}

void OnFontButtonClicked(CaptionControls& ui) {
    // The chooser opens on the caption as it looks now, so OK without a change keeps it; Cancel
    // leaves the caption as it was; a confirmed choice becomes its whole font.
    const auto& shown = ui.label->fontDescription();
    const int dpi = ScreenDotsPerInch();
    if (!ui.fontChooser->open(ui.window, shown ? *shown : DefaultGuiFontDescription(dpi))) return;
    CaptionFont& font = *ui.font;
    const FontChooser& chooser = *ui.fontChooser;
    font.size = chooser.fontSize();
    font.bold = chooser.bold();
    font.italic = chooser.italic();
    font.underline = chooser.underline();
    font.strikeout = chooser.strikeout();
    font.name.reset();
    if (!chooser.fontName().isEmpty()) font.name = chooser.fontName();
    ui.label->setFontDescription(DescriptionFromCaptionFont(font, dpi));
    // The weight and size controls show what the caption now has, as program writes.
    ui.boldCheck->setChecked(font.bold);
    ShowFontSizeOnSlider(ui, font.size);
}

void OnCaptionWidthSliderMoved(CaptionControls& ui) {
    const int p = ui.widthSlider->position();
    ui.label->setCaptionWidth(p);
    ui.widthEdit->writeText(NumberText(p));
}

void OnCaptionHeightSliderMoved(CaptionControls& ui) {
    const int p = ui.heightSlider->position();
    ui.label->setCaptionHeight(p);
    ui.heightEdit->writeText(NumberText(p));
}

void OnCaptionWidthEdited(CaptionControls& ui) {
    ApplyTypedSide(*ui.widthEdit, *ui.widthSlider, ui.label->width(), &TransLabel::setCaptionWidth,
                   *ui.label);
}

void OnCaptionHeightEdited(CaptionControls& ui) {
    ApplyTypedSide(*ui.heightEdit, *ui.heightSlider, ui.label->height(),
                   &TransLabel::setCaptionHeight, *ui.label);
}

void ShowCaptionSizeInEditors(CaptionControls& ui) {
    // Shown, never applied: a caption wider than the slider reaches (a script's full-width one)
    // keeps its size until the user changes it.
    ui.widthSlider->setPosition(ui.label->width());
    ui.widthEdit->writeText(NumberText(ui.label->width()));
    ui.heightSlider->setPosition(ui.label->height());
    ui.heightEdit->writeText(NumberText(ui.label->height()));
}

void OnCaptionMenuShown(CaptionControls& ui) {
    ui.menu->showStyle(ui.label->style());
    // The meme keeps at least one caption.
    ui.menu->removeAction()->setEnabled(ui.captions.size() > 1);
}

// An outline in the text's own colour cannot be seen: until the user picks an outline colour,
// an outline turned on takes the colour that stands out from the text. The colour and width
// picked last, on any caption, come first: they are the user's own habit.
static void TurnOutlineOn(CaptionStyle& style, const CaptionControls& ui) {
    if (!style.outline && !style.outlineColourPicked) {
        if (ui.lastOutlineColour.isValid()) {
            style.outlineColour = ui.lastOutlineColour;
            style.outlineColourPicked = true;
        } else {
            style.outlineColour = ContrastingColour(style.colour);
        }
    }
    if (!style.outline && ui.lastOutlineWidth > 0)
        style.outlineWidth = std::clamp(ui.lastOutlineWidth, kMinOutlineWidth, kMaxOutlineWidth);
    style.outline = true;
}

static void RememberOutline(CaptionControls& ui, const CaptionStyle& style, bool colour) {
    if (colour)
        ui.lastOutlineColour = style.outlineColour;
    else
        ui.lastOutlineWidth = style.outlineWidth;
    if (ui.lastOutlineChanged) ui.lastOutlineChanged();
}

QColor ContrastingColour(const QColor& colour) {
    // Perceived lightness: green weighs most, blue least.
    const int light = (299 * colour.red() + 587 * colour.green() + 114 * colour.blue()) / 1000;
    return light < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

void OnOutlineToggled(CaptionControls& ui) {
    CaptionStyle style = ui.label->style();
    if (ui.menu->outlineAction()->isChecked()) {
        TurnOutlineOn(style, ui);
    } else {
        style.outline = false;
    }
    ui.label->setStyle(style);
}

void OnOutlineColourRequested(CaptionControls& ui) {
    CaptionControls* controls = &ui;
    TransLabel* label = ui.label;
    CaptionMenu* menu = ui.menu;
    const QRect text = label->textRect().isEmpty() ? label->rect() : label->textRect();
    OpenColourPalette(
        label, QRect(label->mapToGlobal(text.topLeft()), text.size()), label->style().outlineColour,
        ui.colorPicker->colourDialogHook(), [] {},
        [controls, label, menu](const QColor& colour) {
            // A colour picked for the outline is meant to be seen, so it turns the outline on.
            CaptionStyle style = label->style();
            style.outlineColour = colour;
            style.outlineColourPicked = true;
            style.outline = true;
            label->setStyle(style);
            RememberOutline(*controls, style, true);
            emit menu->outlineColourApplied();
        });
}

void OnOutlineWidthPicked(CaptionControls& ui, int width) {
    CaptionStyle style = ui.label->style();
    style.outlineWidth = std::clamp(width, kMinOutlineWidth, kMaxOutlineWidth);
    // The width picked wins over the one last remembered; as with a colour, a width picked is a
    // width to see.
    const int picked = style.outlineWidth;
    TurnOutlineOn(style, ui);
    style.outlineWidth = picked;
    ui.label->setStyle(style);
    RememberOutline(ui, style, false);
}

void OnShadowToggled(CaptionControls& ui) {
    CaptionStyle style = ui.label->style();
    style.shadow = ui.menu->shadowAction()->isChecked();
    ui.label->setStyle(style);
}

void OnCaptionHomeRequested(CaptionControls& ui) {
    TransLabel& label = *ui.label;
    const QRect home = CaptionHomeOn(ui.home, ui.pictureOnScreen ? ui.pictureOnScreen() : QRect());
    label.setCaptionLeft(home.left());
    label.setCaptionTop(home.top());
    label.setCaptionWidth(home.width());
    label.setCaptionHeight(home.height());
    ShowCaptionSizeInEditors(ui);
}

bool OnCaptionNudged(CaptionControls& ui, int dx, int dy) {
    if (ui.drag->dragging) return false;
    TransLabel& label = *ui.label;
    QPoint place = label.pos() + QPoint(dx, dy);
    if (ui.pictureArea) place = ClampCaptionPlace(label, place, ui.pictureArea());
    label.setCaptionLeft(place.x());
    label.setCaptionTop(place.y());
    return true;
}

void OnCaptionPressed(CaptionControls& ui, TransLabel* pressed, int x, int y, int) {
    // Overlapping boxes are common; the press belongs to the caption whose text it hits.
    const QPoint at = pressed->pos() + QPoint(x, y);
    TransLabel* caption = CaptionAt(ui, at);
    if (!caption) caption = pressed;
    MakeCaptionCurrent(ui, caption);
    DragState& drag = *ui.drag;
    drag.pressX = at.x() - caption->x();
    drag.pressY = at.y() - caption->y();
    ui.window->grabMouse();
    drag.dragging = true;
}

void OnWindowMouseMoved(CaptionControls& ui, int x, int y, int) {
    const DragState& drag = *ui.drag;
    if (!drag.dragging) return;
    // From the pointer and the press offset alone, so fast moves never make the caption drift;
    // held where part of its text stays over the picture area, so it can always be found again.
    const QPoint wanted(ToProperty(double(x) - drag.pressX), ToProperty(double(y) - drag.pressY));
    const QPoint place = ClampCaptionPlace(*ui.label, wanted, ui.pictureArea());
    ui.label->setCaptionLeft(place.x());
    ui.label->setCaptionTop(place.y());
}

void OnWindowLeftReleased(CaptionControls& ui, int, int, int) {
    ui.window->releaseMouse();
    ui.drag->dragging = false;
}

}  // namespace qc
