#pragma once

#include <QColor>
#include <optional>
#include <string>
#include <vector>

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

// A meme asked for in words, by the command line's options or a service's request; unset
// fields leave the window as it starts.
struct MemeRequest {
    std::optional<int> templateIndex;
    // In the order asked, which is also how they stack; the first is the window's own caption.
    // None: the window's caption keeps its start text.
    std::vector<CaptionRequest> captions;
    CaptionLook shared;  // every caption's, under its own
    int zoomSteps = 0;   // positive zooms in, negative out
};

// Each caption is laid out and placed among the others: a bound keeps a runaway script or
// request from making the render crawl.
inline constexpr std::size_t kMaxCaptions = 100;

}  // namespace qc
