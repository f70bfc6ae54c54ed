#pragma once

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "export/caption_frame.h"
#include "export/export_job.h"
#include "export/meme_gif.h"
#include "meme/meme.h"
#include "meme/timeline_edit.h"

namespace qc {

class Animation;

// The animated meme: the GIF's own bytes (which the
// frames are read from again, one at a time) and the layers over them. Other animations (WebP)
// are played from the frames the box already holds. Both empty when only stickers animate.
struct AnimatedMeme {
    QByteArray gif;
    std::shared_ptr<const Animation> animation;
    MemeLayers layers;
    int frameCount = 0;
    // Set when a sticker animates: the meme whose layers are painted again for each frame.
    std::shared_ptr<const Meme> playing;
    // The picture's cut, speed and order, which every export plays its frames through.
    TimelineEdit timeline;
};

// Takes the meme's frames one at a time with the layers to put over them, the animation's loop
// count and a progress that counts frames into `progress`'s percent.
using MemeFramesEncode = std::function<Result<void>(
    const MemeLayers& layers, const NextMemeFrame& next, int loopCount, const MemeGifProgress&)>;
// Plays the meme's frames once into `encode`, whatever the picture's format; fails when a limit
// cut a GIF short. Any thread.
Result<void> ReplayAnimatedMeme(const AnimatedMeme& meme, const ExportJob::Progress& progress,
                                const MemeFramesEncode& encode);

// Whether the meme's picture or one of its stickers is an animation, which saves and copies as
// an animated GIF.
bool ShowsAnimation(const Meme& meme);
Result<AnimatedMeme> AnimatedMemeOf(const Meme& meme);

// Encodes the meme into a new file "<folder>/<name>.gif" (" (2)" and so on when the name is
// taken once it is done); nothing is left behind on failure or cancel. Any thread.
Result<std::string> SaveAnimatedMeme(const AnimatedMeme& meme, const std::string& folder,
                                     const std::string& name, const ExportJob::Progress& progress);
// Encodes the meme into `gif`. Any thread.
Result<void> EncodeAnimatedMeme(const AnimatedMeme& meme, std::vector<std::uint8_t>& gif,
                                const ExportJob::Progress& progress);

}  // namespace qc
