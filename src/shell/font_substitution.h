#pragma once

#include <QApplication>

#include "shell/font_faces.h"

namespace qc {

// The substituted faces, and the same default font everywhere the window is built (program,
// tests).
inline void SubstituteFonts() {
    SubstituteFontFaces();
    QApplication::setFont(ControlsFont());
}

}  // namespace qc
