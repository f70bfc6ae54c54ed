#pragma once

#include <QColor>
#include <optional>

namespace qc {

class TransLabel;
struct CaptionControls;

// Styling of the caption.
void OnCaptionTextChanged(CaptionControls& ui);    // caption editor: text changed
void OnBoldClicked(CaptionControls& ui);           // bold check: clicked
void OnFontSizeSliderMoved(CaptionControls& ui);   // font size slider: position changed
void OnCaptionColourChanged(CaptionControls& ui);  // colour picker: colour confirmed
void OnFontButtonClicked(CaptionControls& ui);     // font button: clicked

// Caption box size editors.
void OnCaptionWidthSliderMoved(CaptionControls& ui);   // width slider: position changed
void OnCaptionHeightSliderMoved(CaptionControls& ui);  // height slider: position changed
void OnCaptionWidthEdited(CaptionControls& ui);   // width editor: confirmed (Enter or focus leaves)
void OnCaptionHeightEdited(CaptionControls& ui);  // height editor: confirmed

// The font size slider stands upside down: its position is 100 minus the points it shows.
int FontSizeSliderPosition(int points);
// The points of the caption's font; none while its font has no size.
std::optional<int> CaptionPoints(const TransLabel& caption);
// Puts the size slider on `points` (clamped to its range) without applying it, as at start-up.
void ShowFontSizeOnSlider(CaptionControls& ui, int points);
// The size slider put on `points` and applied, as a user moving it there would.
void SetCaptionPoints(CaptionControls& ui, int points);

// The size editors and their sliders put on the current caption's own size, without applying
// them to it.
void ShowCaptionSizeInEditors(CaptionControls& ui);

// The caption menu. The outline colour is picked in the palette pop-up, so it applies after the
// request returns, and the menu's outlineColourApplied tells when.
void OnCaptionMenuShown(CaptionControls& ui);
void OnOutlineToggled(CaptionControls& ui);
void OnOutlineColourRequested(CaptionControls& ui);
void OnOutlineWidthPicked(CaptionControls& ui, int width);
void OnShadowToggled(CaptionControls& ui);
void OnCaptionHomeRequested(CaptionControls& ui);

// White for dark text, black for light: the outline colour that shows around `colour`.
QColor ContrastingColour(const QColor& colour);

// An arrow key while the picture area has the focus: moves the current caption `dx`, `dy` pixels,
// held as a drag is, so that a character of its text stays over the picture area. False (nothing
// moves) during a drag.
bool OnCaptionNudged(CaptionControls& ui, int dx, int dy);

// Caption dragging. x, y are relative to the caption pressed (press) or to the main window's
// client area (move, release); keys as ModifierKeys gives them. The press picks up the caption
// whose text is under the pointer (see CaptionAt), which becomes current.
void OnCaptionPressed(CaptionControls& ui, TransLabel* pressed, int x, int y, int keys);
void OnWindowMouseMoved(CaptionControls& ui, int x, int y, int keys);
void OnWindowLeftReleased(CaptionControls& ui, int x, int y, int keys);

}  // namespace qc
