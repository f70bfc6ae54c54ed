/*
 * AnimatedMemeOf snapshots a Meme into an AnimatedMeme: layers, GIF bytes, the decoded animation,
 * the timeline and, when stickers animate, a copy of the whole meme. SaveAnimatedMeme and
 * EncodeAnimatedMeme both run ReplayAnimatedMeme with their own encoder. ReplayAnimatedMeme picks
 * one frame source and calls that encoder once, with layers, frames, loop count and a percent
 * callback. The three sources are a still picture under moving stickers, frames streamed again
 * from GIF bytes, and the decoded animation's canvas, tried in that order. Saving goes through an
 * atomic file writer, while encoding appends to a byte vector.
 */
#include "export/animated_meme.h"

#include <algorithm>

#include "base/save_file.h"
#include "export/edited_frames.h"
#include "export/meme_gif.h"
#include "export/sticker_playback.h"
#include "meme/meme_timeline.h"
#include "picture/formats/animation.h"
#include "picture/formats/gif_frame_stream.h"
#include "picture/formats/picture_kind.h"

namespace qc {
namespace {

std::span<const std::uint8_t> BytesOf(const QByteArray& bytes) {
    // The span points into the array's storage and is valid only while `bytes` lives unchanged.
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

}  // namespace

// GIF frames are read again from the file's bytes one at a time, so the export needs no more
// memory for 500 frames than for 10; other animations replay the frames the box holds.
Result<void> ReplayAnimatedMeme(const AnimatedMeme& meme, const ExportJob::Progress& progress,
                                const MemeFramesEncode& encode) {
    // The max avoids dividing by zero when frameCount is 0. With 74 frames, done = 37 reports 50%,
    // and a count past 74 stays at 100%.
    const int frames = std::max(meme.frameCount, 1);
    const MemeGifProgress percent = [&](int done) {
        // With no progress callback the encoder is always told to go on; otherwise the callback's
        // answer is returned.
        return !progress || progress(std::min(done, frames) * 100 / frames);
    };
    // Only the 24 RGB bits are kept; the alpha byte is dropped.
    const std::uint32_t background = meme.layers.background.rgb() & 0xFFFFFF;
    // Made afresh for each pass, so passes on other threads share nothing that changes.
    std::unique_ptr<StickerPlayback> stickers;
    if (meme.playing) {
        auto made = StickerPlayback::For(*meme.playing);
        QC_TRY(made);
        stickers = std::move(made.value());
    }
    // With stickers playing, their playback's layers replace the meme's own.
    const MemeLayers& layers = stickers ? stickers->layers() : meme.layers;
    const auto withStickers = [&](NextMemeFrame picture) {
        return stickers ? stickers->over(std::move(picture)) : picture;
    };
    const auto stickersWhole = [&]() -> Result<void> {
        return stickers ? stickers->checkWhole() : Result<void>();
    };
    // A still picture under animated stickers becomes one sticker-driven sequence, looped
    // kStickerLoopCount times.
    if (!meme.animation && stickers) {
        auto still = PaintPictureAlone(*meme.playing);
        QC_TRY(still);
        QC_TRY(encode(layers, stickers->overStill(std::move(still.value())), kStickerLoopCount,
                      percent));
        return stickersWhole();
    }
    // The bytes decide, not the decoded animation: any GIF is streamed again from its file, so
    // frames beyond those decoded are exported too.
    if (DetectPictureKind(BytesOf(meme.gif)) == PictureKind::Gif) {
        auto stream = GifFrameStream::FromBytes(BytesOf(meme.gif), background);
        QC_TRY(stream);
        // The stickers follow the picture as it is cut and played.
        auto played = EditedFramesOf(FramesOf(*stream), meme.timeline);
        QC_TRY(played);
        QC_TRY(
            encode(layers, withStickers(std::move(played.value())), stream->loopCount(), percent));
        QC_TRY(stickersWhole());
        // The stream is checked only after encoding, so a fault found late in the file still fails
        // the whole export.
        return CheckStreamedWhole(*stream);
    }
    // Non-GIF bytes without a decoded animation leave no frames to play.
    if (!meme.animation) return Fail("the picture is not animated");
    auto canvas = AnimationCanvas::Create(meme.animation, background);
    QC_TRY(canvas);
    auto played = EditedFramesOf(FramesOf(*canvas), meme.timeline);
    QC_TRY(played);
    QC_TRY(encode(layers, withStickers(std::move(played.value())), meme.animation->loopCount(),
                  percent));
    return stickersWhole();
}

bool ShowsAnimation(const Meme& meme) {
    return meme.picture.picture.animation != nullptr || !AnimatedStickerLayers(meme).empty();
}

Result<AnimatedMeme> AnimatedMemeOf(const Meme& meme) {
    if (!ShowsAnimation(meme)) return Fail("the picture is not animated");
    auto layers = MemeLayersOf(meme);
    QC_TRY(layers);
    AnimatedMeme animated{{}, nullptr, std::move(layers.value()), 0, nullptr, {}};
    // The meme is copied whole, so the sticker playback later reads a snapshot that edits made
    // after the export starts cannot change.
    if (!AnimatedStickerLayers(meme).empty()) animated.playing = std::make_shared<const Meme>(meme);
    const auto& animation = meme.picture.picture.animation;
    if (!animation) {
        // With no animation the sticker timeline alone sets the frame count that progress divides
        // by.
        animated.frameCount = int(TimelineOf(meme).frames.size());
        return animated;
    }
    animated.gif = meme.picture.bytes;
    animated.animation = animation;
    // A long GIF the box plays only the start of is still exported whole, from its bytes.
    animated.frameCount =
        int(std::max(animation->frames().size(), meme.picture.picture.framesInFile));
    animated.timeline = meme.picture.timeline;
    return animated;
}

Result<std::string> SaveAnimatedMeme(const AnimatedMeme& meme, const std::string& folder,
                                     const std::string& name, const ExportJob::Progress& progress) {
    auto file = AtomicFileWriter::Create(folder + "/" + name + ".gif");
    QC_TRY(file);
    auto encoded =
        ReplayAnimatedMeme(meme, progress,
                           [&](const MemeLayers& layers, const NextMemeFrame& next, int loop,
                               const MemeGifProgress& percent) {
                               return EncodeMemeGifToFile(*file, layers, loop, next, percent);
                           });
    QC_TRY(encoded);
    // The name is chosen when the file is done: another save may have taken it meanwhile.
    return file->commitAsNew(folder, name, ".gif");
}

Result<void> EncodeAnimatedMeme(const AnimatedMeme& meme, std::vector<std::uint8_t>& gif,
                                const ExportJob::Progress& progress) {
    // The sink appends, so bytes already in `gif` stay ahead of the new GIF.
    const ByteSink sink = AppendTo(gif);
    return ReplayAnimatedMeme(meme, progress,
                              [&](const MemeLayers& layers, const NextMemeFrame& next, int loop,
                                  const MemeGifProgress& percent) {
                                  return EncodeMemeGif(layers, loop, next, sink, percent);
                              });
}

}  // namespace qc
