#include "export/meme_gif.h"

#include <optional>
#include <string>
#include <vector>

#include "base/qimage_view.h"
#include "base/save_file.h"
#include "base/qimage_view.h"
#include "picture/formats/gif_animation.h"
#include "picture/formats/gif_frame_stream.h"

namespace qc {
namespace {

constexpr std::size_t kWriteChunk = 256 * 1024;

}  // namespace

Result<void> EncodeMemeGif(const MemeLayers& layers, int loopCount, const NextMemeFrame& next,
                           const ByteSink& sink, const MemeGifProgress& progress) {
    auto frame = CaptionFrame::For(layers);
    QC_TRY(frame);
    auto encoder = GifEncoder::Create(frame->width(), frame->height(), loopCount, sink);
    QC_TRY(encoder);
    QImage picture;
    int delay = 0;
    int done = 0;
    while (next(picture, delay)) {
        frame->compose(picture);
        auto added = encoder->addFrame(ViewOf(frame->pixels()), frame->added(), delay);
        if (!added) return added;
        if (progress && !progress(++done)) return Fail(ErrorKind::Cancelled, "cancelled");
    }
    return encoder->finish();
}

Result<void> EncodeMemeGifToFile(AtomicFileWriter& file, const MemeLayers& layers, int loopCount,
                                 const NextMemeFrame& next, const MemeGifProgress& progress) {
    // The file's own failure (disk full, …) says more than the encoder's "could not write".
    std::optional<Error> writeError;
    std::vector<std::uint8_t> pending;
    auto flush = [&] {
        auto written = file.write(pending);
        pending.clear();
        if (!written) writeError = written.failure();
        return written.ok();
    };
    ByteSink sink = [&](std::span<const std::uint8_t> bytes) {
        pending.insert(pending.end(), bytes.begin(), bytes.end());
        return pending.size() < kWriteChunk || flush();
    };
    auto encoded = EncodeMemeGif(layers, loopCount, next, sink, progress);
    if (!encoded) return writeError ? *writeError : encoded.failure();
    if (!flush()) return *writeError;
    return {};
}

NextMemeFrame FramesOf(GifFrameStream& stream) {
    // The stream has drawn its first frame already when the caller looked at it.
    bool first = stream.framesDrawn() > 0;
    return [&stream, first](QImage& frame, int& delay) mutable {
        if (!first && !stream.next()) return false;
        first = false;
        frame = ImageView(stream.canvas());
        delay = stream.delay();
        return true;
    };
}

Result<void> CheckStreamedWhole(const GifFrameStream& stream) {
    if (!stream.cutByLimit()) return {};
    return Fail(ErrorKind::AnimationCut, "the animation exceeds the reader's limits after " +
                                             std::to_string(stream.framesDrawn()) +
                                             " frames; no file was written");
}

NextMemeFrame FramesOf(GifCanvas& canvas) {
    return [&canvas](QImage& frame, int& delay) {
        if (canvas.wrapped()) return false;
        const int ms = canvas.advance();
        // advance() steps onto the first frame again after the last; that pass is not ours.
        if (canvas.wrapped()) return false;
        frame = ImageView(canvas.canvas());
        delay = (ms + 5) / 10;
        return true;
    };
}

NextMemeFrame OnlyFrame(QImage picture) {
    bool given = false;
    return [picture = std::move(picture), given](QImage& frame, int& delay) mutable {
        if (given) return false;
        given = true;
        frame = picture;
        delay = 0;
        return true;
    };
}

}  // namespace qc
