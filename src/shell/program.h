#pragma once

#include <functional>

class QWidget;

namespace qc {

// The whole program: the window with the command line's files, until it closes. `beforeShow`
// sees the window just before it first shows (a benchmark times its start-up this way). Returns
// the process exit code.
int RunProgram(int argc, char** argv, const std::function<void(QWidget&)>& beforeShow = {});

}  // namespace qc
