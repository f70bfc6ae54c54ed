#include "export/animated_meme.h"

#include <algorithm>

#include "base/save_file.h"
#include "export/edited_frames.h"
#include "export/meme_gif.h"
#include "picture/formats/animation.h"
#include "picture/formats/gif_frame_stream.h"
#include "picture/formats/picture_kind.h"

namespace qc {
namespace {

std::span<const std::uint8_t> BytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

}  // namespace

// GIF frames are read again from the file's bytes one at a time, so the export needs no more
// memory for 500 frames than for 10; other animations replay the frames the box holds.
Result<void> ReplayAnimatedMeme(const AnimatedMeme& meme, const ExportJob::Progress& progress,
                                const MemeFramesEncode& encode) {
    const int frames = std::max(meme.frameCount, 1);
    const MemeGifProgress percent = [&](int done) {
        return !progress || progress(std::min(done, frames) * 100 / frames);
    };
    const std::uint32_t background = meme.layers.background.rgb() & 0xFFFFFF;
    if (DetectPictureKind(BytesOf(meme.gif)) == PictureKind::Gif) {
        auto stream = GifFrameStream::FromBytes(BytesOf(meme.gif), background);
        QC_TRY(stream);
        auto played = EditedFramesOf(FramesOf(*stream), meme.timeline);
        QC_TRY(played);
        QC_TRY(encode(*played, stream->loopCount(), percent));
        return CheckStreamedWhole(*stream);
    }
    if (!meme.animation) return Fail("the picture is not animated");
    auto canvas = AnimationCanvas::Create(meme.animation, background);
    QC_TRY(canvas);
    auto played = EditedFramesOf(FramesOf(*canvas), meme.timeline);
    QC_TRY(played);
    return encode(*played, meme.animation->loopCount(), percent);
}

bool ShowsAnimation(const Meme& meme) {
    return meme.picture.picture.animation != nullptr;
}

Result<AnimatedMeme> AnimatedMemeOf(const Meme& meme) {
    if (!ShowsAnimation(meme)) return Fail("the picture is not animated");
    auto layers = MemeLayersOf(meme);
    QC_TRY(layers);
    const auto& animation = meme.picture.picture.animation;
    // A long GIF the box plays only the start of is still exported whole, from its bytes.
    const std::size_t frames =
        std::max(animation->frames().size(), meme.picture.picture.framesInFile);
    return AnimatedMeme{meme.picture.bytes, animation, std::move(layers.value()), int(frames),
                        meme.picture.timeline};
}

Result<std::string> SaveAnimatedMeme(const AnimatedMeme& meme, const std::string& folder,
                                     const std::string& name, const ExportJob::Progress& progress) {
    auto file = AtomicFileWriter::Create(folder + "/" + name + ".gif");
    QC_TRY(file);
    auto encoded = ReplayAnimatedMeme(
        meme, progress, [&](const NextMemeFrame& next, int loop, const MemeGifProgress& percent) {
            return EncodeMemeGifToFile(*file, meme.layers, loop, next, percent);
        });
    QC_TRY(encoded);
    // The name is chosen when the file is done: another save may have taken it meanwhile.
    return file->commitAsNew(folder, name, ".gif");
}

Result<void> EncodeAnimatedMeme(const AnimatedMeme& meme, std::vector<std::uint8_t>& gif,
                                const ExportJob::Progress& progress) {
    const ByteSink sink = AppendTo(gif);
    return ReplayAnimatedMeme(
        meme, progress, [&](const NextMemeFrame& next, int loop, const MemeGifProgress& percent) {
            return EncodeMemeGif(meme.layers, loop, next, sink, percent);
        });
}

}  // namespace qc
