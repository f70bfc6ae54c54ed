#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/pixel_view.h"
#include "base/result.h"

namespace qc {

enum class OutputFormat { Png, Jpeg, Gif, Bmp, WebP, Pam, Mp4, WebM };

// Where a format is offered: each writer of files names the rows it takes, so a new format is
// one row here rather than another list of extensions somewhere else.
enum OutputUse : unsigned {
    kRenderOutput = 1u << 0,  // `quipcanvas-cli render -o`
    kDecodeOutput = 1u << 1,  // `quipcanvas-cli decode FILE OUT`
    kSaveAsOutput = 1u << 2,  // 另存为… (GIF only with an animation)
};

// One still picture into a file's bytes. `keepAlpha`: transparent pixels stay transparent
// (where the format holds alpha); otherwise the pixels are taken as opaque. `quality` 1–100
// for the lossy formats, ignored by the others.
using StillWriter = Result<std::vector<std::uint8_t>> (*)(const PixelView& pixels, bool keepAlpha,
                                                          int quality);

struct OutputFormatRow {
    OutputFormat format;
    const char* name;  // "PNG", as messages and the command line name it
    // Lower case with the dot; the first is the one new files are named with.
    std::array<std::string_view, 2> extensions;
    const char* mime;
    const char* label;  // the file dialog's name of the type, UTF-8
    bool animates;      // can hold an animation
    unsigned uses;      // OutputUse bits
    int defaultQuality;
    StillWriter writeStill;

    std::string_view extension() const { return extensions[0]; }
};

std::span<const OutputFormatRow> OutputFormats();
const OutputFormatRow& OutputFormatRowOf(OutputFormat format);
// The row whose extension `fileName` ends in (any case, after a non-empty stem) and that serves
// `use`; nullptr when none does.
const OutputFormatRow* OutputFormatForName(std::string_view fileName, unsigned use);
// "a.jpg, .png or .gif": the extensions `use` takes, for usage messages, in table order. Only
// each row's first extension is named.
std::string OutputExtensionsText(unsigned use);

}  // namespace qc
