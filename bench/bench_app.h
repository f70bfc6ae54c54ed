#pragma once

#include <QApplication>

// The one QApplication of a widget benchmark, made on first use. Never destroyed: left to the
// exit handlers it would go after Qt's own statics, and deleting its input devices then crashes
// the benchmark after its figures are out.
inline QApplication& App() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}
