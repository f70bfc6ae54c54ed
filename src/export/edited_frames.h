#pragma once

#include "base/result.h"
#include "export/meme_gif.h"
#include "meme/timeline_edit.h"

namespace qc {

// Frames held at most for playing backwards: each is a whole frame at the picture's size.
constexpr std::int64_t kMaxHeldFrameBytes = 512LL * 1024 * 1024;

// The frames of `source` (its delays in hundredths, 0 shown 50 ms) played as `edit` asks. Played
// forward they stream one at a time, so a long GIF costs no more memory cut than whole;
// backwards or ping-pong every kept frame is read first and held, and more than
// kMaxHeldFrameBytes of them fails. Reads nothing of `source` past the cut's end.
Result<NextMemeFrame> EditedFramesOf(NextMemeFrame source, const TimelineEdit& edit);

}  // namespace qc
