#pragma once

#include <QApplication>

#include "shell/fixed_look.h"
#include "shell/font_substitution.h"

// The one QApplication of a widget test program, on the offscreen platform, with the program's
// fonts and colours so that the window looks as `quipcanvas-cli render` draws it.
inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "quipcanvas-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        qc::SubstituteFonts();
        qc::ApplyFixedLook(*a);
        return a;
    }();
    return *app;
}
