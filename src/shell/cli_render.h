#pragma once

#include <QColor>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "meme/picture_transform.h"
#include "shell/cli_gif_options.h"

namespace qc {

// How one caption looks and where its box sits; unset fields leave it as it is.
struct CaptionLook {
    std::optional<QColor> colour;
    std::optional<int> points;
    std::optional<bool> bold;
    std::optional<std::string> face;  // UTF-8
    std::optional<QColor> outline;    // turns the outline on
    std::optional<int> outlineWidth;  // turns the outline on, black unless `outline` says
    bool shadow = false;
    std::optional<int> boxWidth, boxHeight;
    std::optional<int> left, top;
};

// The look a caption is drawn with: its own fields where given, else the shared ones.
CaptionLook CombinedLook(const CaptionLook& shared, const CaptionLook& own);

// Where a caption goes: --caption keeps the window's place (or, when added, the picture's
// centre); --top and --bottom span the top or bottom fifth of the picture.
enum class CaptionPlace { Given, Top, Bottom };

struct CaptionRequest {
    CaptionPlace place = CaptionPlace::Given;
    std::string text;  // UTF-8
    CaptionLook own;   // the options that followed a --caption; always empty for --top/--bottom
};

// A change of the picture itself: a turn or mirror, or else a cut to the rectangle `crop`
// (in the picture's own pixels).
struct PictureEditRequest {
    std::optional<PictureTurn> turn;
    int x = 0, y = 0, width = 0, height = 0;
};

// A picture to lay over the meme: FILE[@X,Y[,W[,ANGLE]]]. Without a place it is centred on the
// picture as shown, made small enough to fit half of it; with one, X,Y is its top-left corner in
// the picture box, W its width (its own unless given; the height keeps its proportions) and
// ANGLE a clockwise turn in degrees about its centre.
struct StickerRequest {
    std::string path;
    std::optional<int> left, top, width;
    double angle = 0;
    // It lies above the captions given before it on the command line, under the later ones.
    std::size_t captionsBefore = 0;
};

// What `quipcanvas-cli render` was asked for; unset fields leave the window as it starts.
struct RenderOptions {
    std::optional<int> templateIndex;
    std::optional<std::string> picturePath;
    // In command-line order, which is also how they stack; the first is the window's own
    // caption. None: the window's caption keeps its start text.
    std::vector<CaptionRequest> captions;
    CaptionLook shared;  // options not owned by a --caption: every caption's
    std::vector<StickerRequest> stickers;
    // Pictures for the template's face slots, in the slots' order.
    std::vector<std::string> faces;
    // In command-line order, before any zoom or caption.
    std::vector<PictureEditRequest> pictureEdits;
    int zoomSteps = 0;  // positive zooms in, negative out
    std::string output;
    GifRenderSettings gif;  // only with an output ending in .gif
    bool help = false;      // --help: print the usage and draw nothing
};

// The options after the word "render"; the error is a one-line reason.
Result<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args);

// `quipcanvas-cli render ...`: argv[0] is the word "render", the options follow. Returns the
// process exit code: 0 written, 1 failed, 2 wrong arguments.
int RunRender(int argc, char** argv);

}  // namespace qc
