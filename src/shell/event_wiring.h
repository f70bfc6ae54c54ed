#pragma once

class QWidget;

namespace qc {

struct ProgramState;
struct WindowParts;

// Completes each part with what the window around it provides: the window itself, the
// program-wide records, the picture area and what the other parts do when a picture changes.
void HandOutParts(WindowParts& ui, QWidget& window, ProgramState& state);

// Connects every bound event of the window's controls to its handler.
void WireEvents(WindowParts& ui);

// The handler of the window's created event: runs once, before the window is first shown.
void InitialiseWindow(WindowParts& ui);

}  // namespace qc
