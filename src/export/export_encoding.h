#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/bitmap.h"
#include "base/result.h"
#include "export/animated_meme.h"
#include "export/export_choices.h"
#include "export/export_errors.h"
#include "export/size_fit.h"
#include "meme/meme.h"

namespace qc {

// What 导出… encodes: the picture with its layers, and the animation when the picture is one.
// Taken from a meme on any thread that may draw (the window's, or a service's worker); encoding
// it needs no widget.
struct ExportSource {
    Bitmap still;
    std::optional<AnimatedMeme> animated;
};
Result<ExportSource> CaptureExportSource(const Meme& meme);

// The choices made concrete for one source.
struct ExportPlan {
    ExportKind kind = ExportKind::Png;
    EncodeTrial trial;          // quality, frame-rate cap and scale as chosen
    std::int64_t maxBytes = 0;  // 0: no limit, otherwise the search turns the trial down
    int side = 0;               // > 0: the longer side is made this many pixels
    bool square = false;        // centred on a transparent side × side square
};
ExportPlan PlanFor(const ExportChoices& choices, const ExportSource& source);

// What an export wrote: the file's bytes and the settings that made them.
struct ExportOutcome {
    std::vector<std::uint8_t> bytes;
    EncodeTrial chosen;
    int encodes = 1;
};

// True once the caller wants the work to stop; asked between frames.
using StopAsked = std::function<bool()>;

// The file of the plan; with a byte limit the quality, then the frame rate, then the scale are
// turned down until it fits (a failure of kind Other when nothing does). A stop fails with
// ExportError::Cancelled. Any thread.
Result<ExportOutcome> EncodeExport(const ExportSource& source, const ExportPlan& plan,
                                   const StopAsked& stop = {});

// A quick guess at the file's size from the first `sampleFrames` frames (the whole still
// picture), with the settings a byte limit would choose. Any thread.
struct ExportEstimate {
    std::int64_t bytes = 0;
    EncodeTrial chosen;
    bool fits = true;  // false: even the smallest settings seem too large for the limit
};
Result<ExportEstimate> EstimateExport(const ExportSource& source, const ExportPlan& plan,
                                      int sampleFrames, const StopAsked& stop = {});

// The file's MIME type and extension (with the dot) for a kind.
const char* MimeOf(ExportKind kind);
const char* ExtensionOf(ExportKind kind);

}  // namespace qc
