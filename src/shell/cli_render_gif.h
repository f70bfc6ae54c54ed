#pragma once

#include <string>

#include "base/result.h"
#include "meme/meme.h"
#include "shell/cli_render.h"

namespace qc {

class GifFrameStream;

// Whether `render` reads this picture as a stream of frames: an animated output (.gif, .webp)
// and a picture file that is a GIF.
bool StreamsGifPicture(const RenderOptions& options);
// Whether `render` writes an animation: always for .gif, for .webp, .mp4 and .webm when the
// picture animates (a still picture stays a still WebP, and becomes a one-second clip).
bool RendersAnimation(const RenderOptions& options, const Meme& meme);
// A GIF picture opened as a stream, its first frame drawn: the header and that frame checked
// without reading the rest.
Result<GifFrameStream> OpenGifPicture(const std::string& path);

// `render -o OUT.gif` (or an animated OUT.webp): with an animated GIF picture (`stream`) every
// frame, stretched to the box and captioned as the window shows it, with the file's delays and
// repeat count; an animated WebP or a clip the same from its decoded frames; otherwise one
// frame of the meme. The frames play through the meme's timeline edit. An OUT.mp4 or OUT.webm
// is written as a clip. With --max-bytes the GIF is fitted to the size. Returns the process
// exit code.
int RenderGif(const Meme& meme, const RenderOptions& options, GifFrameStream* stream);

}  // namespace qc
