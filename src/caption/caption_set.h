#pragma once

#include <cstddef>

class QPoint;

namespace qc {

class TransLabel;
struct CaptionControls;

// Several captions over one picture. `ui.captions` holds them in the order they were added, which
// is also how they stack (later above earlier) and how every export draws them; `ui.label` is the
// current one, the caption every editor shows and changes.

// A new caption where its text covers no other caption's text, as near the middle of the shown
// picture as it can be (else stepped visibly from the last one), with the start text and the
// current caption's style and size, stacked above the others; it becomes the current caption. The
// shell's `captionMade` wires it before it is shown.
TransLabel* AddCaption(CaptionControls& ui);

// Removes the current caption; the one added before it (or else the next) becomes current. Does
// nothing while only one caption is left: the meme always keeps one.
void RemoveCurrentCaption(CaptionControls& ui);

// Adds captions as AddCaption does, or removes the last ones, until there are `count` (at least
// one). Undo uses it before writing every caption back; which one is current is left to it.
void KeepCaptionCount(CaptionControls& ui, std::size_t count);

// Makes `caption` current: the editors show its text, weight, size, colour and box. Nothing
// changes when it already is.
void MakeCaptionCurrent(CaptionControls& ui, TransLabel* caption);

// The caption a press at `inWindow` picks up: the topmost whose text lies under the pointer, else
// the topmost whose box does; null when none is there.
TransLabel* CaptionAt(const CaptionControls& ui, const QPoint& inWindow);

// Puts the dashed frame on the current caption when there are several, and on no caption else.
void MarkCurrentCaption(CaptionControls& ui);

}  // namespace qc
