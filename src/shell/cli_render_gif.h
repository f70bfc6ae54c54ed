#pragma once

#include <string>

#include "base/result.h"
#include "shell/cli_render.h"

namespace qc {

struct WindowParts;

// Whether `render` reads this picture as a stream of frames: an animated output (.gif, .webp)
// and a picture file that is a GIF.
bool StreamsGifPicture(const RenderOptions& options);
// Whether `render` writes an animation: always for .gif, for .webp when the picture animates
// (a still picture stays a still WebP).
bool RendersAnimation(const RenderOptions& options);
// The picture check for a streamed GIF: its header and first frame, without the rest.
Result<void> CheckGifPicture(const std::string& path);

// `render -o OUT.gif` (or an animated OUT.webp) on the built window: with an animated GIF picture
// every frame, stretched to the box and captioned as the window shows it, with the file's delays
// and repeat count; otherwise one frame of what the box shows. `apply` applies the options as the
// user would. Returns the process exit code.
int RenderGif(WindowParts& ui, const RenderOptions& options,
              Result<void> (*apply)(WindowParts&, const RenderOptions&));

}  // namespace qc
