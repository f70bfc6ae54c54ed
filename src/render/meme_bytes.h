#pragma once

#include <QSize>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/result.h"
#include "export/output_formats.h"
#include "meme/meme.h"
#include "render/gif_settings.h"

namespace qc {

// Asked between frames whether an encoding may go on.
using KeepGoing = std::function<bool()>;

// The size of the picture EncodeMemeBytes makes of `meme`: the box, scaled down to maxSide.
QSize EncodedSize(const Meme& meme, const GifRenderSettings& settings);

// The meme as the bytes of a `format` file, made in memory. A still format gets the meme drawn
// once and written as `quipcanvas-cli render -o` writes it, so the same request gives the same
// bytes; a GIF, or a WebP whose picture animates, gets each frame of the picture's decoded
// animation with the captions over it. `settings`: the quality of the lossy formats, maxSide
// scales down, maxBytes fits a GIF to that size. A false `keepGoing` stops the work with
// ExportError::Cancelled.
Result<std::vector<std::uint8_t>> EncodeMemeBytes(const Meme& meme, OutputFormat format,
                                                  const GifRenderSettings& settings,
                                                  const KeepGoing& keepGoing);

}  // namespace qc
