#pragma once

#include <QColor>
#include <optional>
#include <string>
#include <vector>

#include "meme/picture_transform.h"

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

// Where a caption goes: Given keeps the window's place (or, when added, the picture's centre);
// Top and Bottom span the top or bottom fifth of the picture.
enum class CaptionPlace { Given, Top, Bottom };

struct CaptionRequest {
    CaptionPlace place = CaptionPlace::Given;
    std::string text;  // UTF-8
    CaptionLook own;   // the look of this caption alone (the command line gives Top/Bottom none)
};

// A change of the picture itself: a turn or mirror, or else a cut to the rectangle at x, y of
// width × height (in the picture's own pixels).
struct PictureEditRequest {
    std::optional<PictureTurn> turn;
    int x = 0, y = 0, width = 0, height = 0;
};

// A picture to lay over the meme. Without a place it is centred on the picture as shown, made
// small enough to fit half of it; with one, left, top is its top-left corner in the picture box,
// width its width (its own unless given; the height keeps its proportions) and angle a
// clockwise turn in degrees about its centre.
struct StickerRequest {
    std::string path;  // where the command line reads it from
    std::optional<int> left, top, width;
    double angle = 0;
    // It lies above the captions asked for before it, under the later ones.
    std::size_t captionsBefore = 0;
};

// A meme asked for in words, by the command line's options or a service's request; unset
// fields leave the window as it starts.
struct MemeRequest {
    std::optional<int> templateIndex;
    // In the order asked, which is also how they stack; the first is the window's own caption.
    // None: the window's caption keeps its start text.
    std::vector<CaptionRequest> captions;
    CaptionLook shared;  // every caption's, under its own
    std::vector<StickerRequest> stickers;
    // Pictures for the template's face slots, in the slots' order.
    std::vector<std::string> faces;
    // In the order asked, before any zoom or caption.
    std::vector<PictureEditRequest> pictureEdits;
    int zoomSteps = 0;  // positive zooms in, negative out
};

// Each caption is laid out and placed among the others: a bound keeps a runaway script or
// request from making the render crawl.
inline constexpr std::size_t kMaxCaptions = 100;

}  // namespace qc
