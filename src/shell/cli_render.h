#pragma once

#include <QColor>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace qc {

// What `quipcanvas-cli render` was asked for; unset fields leave the window as it starts.
struct RenderOptions {
    std::optional<int> templateIndex;
    std::optional<std::string> picturePath;
    std::optional<std::string> caption;  // UTF-8
    std::optional<QColor> colour;
    std::optional<int> points;
    std::optional<bool> bold;
    std::optional<std::string> face;  // UTF-8
    std::optional<QColor> outline;    // turns the outline on
    std::optional<int> outlineWidth;  // turns the outline on, black unless `outline` says
    bool shadow = false;
    std::optional<int> boxWidth, boxHeight;
    std::optional<int> left, top;
    int zoomSteps = 0;  // positive zooms in, negative out
    std::string output;
    bool help = false;  // --help: print the usage and draw nothing
};

// The options after the word "render"; the error is a one-line reason.
Result<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args);

// `quipcanvas-cli render ...`: argv[0] is the word "render", the options follow. Returns the
// process exit code: 0 written, 1 failed, 2 wrong arguments.
int RunRender(int argc, char** argv);

}  // namespace qc
