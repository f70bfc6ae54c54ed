#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "meme/timeline_edit.h"
#include "render/gif_settings.h"
#include "render/render_request.h"

namespace qc {

// What `quipcanvas-cli render` was asked for; unset fields leave the window as it starts.
// Captions are in command-line order; options not owned by a --caption are the shared look.
struct RenderOptions : MemeRequest {
    std::optional<std::string> picturePath;
    std::string output;
    GifRenderSettings gif;  // only with an output ending in .gif
    // --trim, --speed, --reverse, --pingpong: how the picture's frames play, in its own time.
    TimelineEdit timeline;
    bool help = false;  // --help: print the usage and draw nothing
};

// The options after the word "render"; the error is a one-line reason.
Result<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args);

// `quipcanvas-cli render ...`: argv[0] is the word "render", the options follow. Returns the
// process exit code: 0 written, 1 failed, 2 wrong arguments.
int RunRender(int argc, char** argv);

}  // namespace qc
