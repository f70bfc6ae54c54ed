#pragma once

#include <QPalette>

class QApplication;

namespace qc {

// The window's own colours, whatever the desktop theme: black texts, white edit boxes and list,
// the button-face grey behind everything else.
QPalette FixedPalette();

// Gives the whole program Fusion, which draws with the palette it is given and nothing of the
// theme's, and the fixed palette. Call before the first window.
void ApplyFixedLook(QApplication& app);

}  // namespace qc
