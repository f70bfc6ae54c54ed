#include "shell/cli_render_gif.h"

#include <cstdio>
#include <functional>
#include <optional>

#include "base/file_reading.h"
#include "base/save_file.h"
#include "export/caption_frame.h"
#include "export/meme_gif.h"
#include "picture/formats/gif_animation.h"
#include "picture/formats/gif_frame_stream.h"
#include "picture/formats/picture_kind.h"
#include "shell/window_start.h"

namespace qc {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;

int Failure(const std::string& reason) {
    std::fprintf(stderr, "quipcanvas-cli render: %s\n", reason.c_str());
    return kExitFailed;
}

// Through the reader that refuses a FIFO or device before reading it: a blocking open of a
// FIFO here would hang the command before any check.
bool IsGifFile(const std::string& path) {
    auto head = ReadFileHead(path, 8);
    return head && head->size() == 8 && DetectPictureKind(*head) == PictureKind::Gif;
}

// Every frame through the caption into the file, which gets its name only when the whole
// GIF is written.
// `whole` tells after the last frame whether every frame was had.
Result<void> WriteGif(const std::string& output, const MemeLayers& layers, int loopCount,
                      const NextMemeFrame& next, const std::function<Result<void>()>& whole) {
    auto file = AtomicFileWriter::CreateReplacing(output);
    QC_TRY(file);
    if (auto written = EncodeMemeGifToFile(*file, layers, loopCount, next); !written)
        return written;
    QC_TRY(whole());
    auto committed = file->commit(true);
    QC_TRY(committed);
    return {};
}

}  // namespace

bool StreamsGifPicture(const RenderOptions& options) {
    const std::string& out = options.output;
    return options.picturePath && out.size() > 4 && out.compare(out.size() - 4, 4, ".gif") == 0 &&
           IsGifFile(*options.picturePath);
}

Result<GifFrameStream> OpenGifPicture(const std::string& path) {
    auto stream = GifFrameStream::FromFile(path, kButtonFace.rgb() & 0xFFFFFF);
    if (!stream) return Fail(path + ": " + stream.error());
    stream->next();
    return stream;
}

int RenderGif(const Meme& meme, const std::string& output, GifFrameStream* stream) {
    auto layers = MemeLayersOf(meme);
    if (!layers) return Failure(layers.error());
    NextMemeFrame next;
    std::optional<GifCanvas> canvas;
    int loop = -1;
    const auto& animation = meme.picture.picture.animation;
    if (stream) {
        next = FramesOf(*stream);
        loop = stream->loopCount();
    } else if (animation) {
        // An animated WebP: its frames are already decoded, played as the box plays them.
        auto created = GifCanvas::Create(animation, meme.background.rgb() & 0xFFFFFF);
        if (!created) return Failure(created.error());
        canvas.emplace(std::move(created.value()));
        next = FramesOf(*canvas);
        loop = animation->loopCount();
    } else {
        auto still = PaintPictureAlone(meme);
        if (!still) return Failure(still.error());
        next = OnlyFrame(std::move(still.value()));
    }
    const auto whole = [&]() -> Result<void> {
        return stream ? CheckStreamedWhole(*stream) : Result<void>();
    };
    if (auto written = WriteGif(output, *layers, loop, next, whole); !written)
        return Failure(output + ": " + written.error());
    return kExitOk;
}

}  // namespace qc
