#pragma once

class QWidget;

namespace qc {

struct WindowParts;

// Creates the 26 controls of the window definition inside `window`, stacked as the definition
// says, and hands each to the part of `parts` its entry names.
void BuildControls(QWidget* window, WindowParts& parts);

}  // namespace qc
