#pragma once

#include <QApplication>

// The one QApplication of a widget benchmark, made on first use.
inline QApplication& App() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}
