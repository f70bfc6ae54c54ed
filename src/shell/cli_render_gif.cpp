#include "shell/cli_render_gif.h"

#include <cstdio>
#include <functional>
#include <optional>

#include "base/file_reading.h"
#include "base/save_file.h"
#include "export/caption_frame.h"
#include "export/meme_gif.h"
#include "export/meme_webp.h"
#include "export/output_formats.h"
#include "export/webp_anim_writer.h"
#include "picture/formats/gif_animation.h"
#include "picture/formats/gif_frame_stream.h"
#include "picture/formats/picture_kind.h"
#include "picture/picture_box.h"
#include "picture/picture_handlers.h"
#include "shell/window_parts.h"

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

// The animated WebP is assembled in memory (libwebp writes it whole at the end) and takes its
// name once every frame was had.
Result<void> WriteWebp(const std::string& output, const MemeLayers& layers, int loopCount,
                       const NextMemeFrame& next, const std::function<Result<void>()>& whole) {
    auto file = AtomicFileWriter::CreateReplacing(output);
    QC_TRY(file);
    EncodeTrial trial;
    trial.quality = kDefaultWebpQuality;
    auto webp = EncodeMemeWebp(layers, loopCount, next, trial);
    QC_TRY(webp);
    QC_TRY(whole());
    QC_TRY(file->write(*webp));
    auto committed = file->commit(true);
    QC_TRY(committed);
    return {};
}

OutputFormat OutputOf(const RenderOptions& options) {
    const OutputFormatRow* row = OutputFormatForName(options.output, kRenderOutput);
    return row ? row->format : OutputFormat::Png;
}

// Whether the picture file holds more than one frame, from as little of it as tells: a GIF's
// second frame, a WebP's animation flag.
bool PictureAnimates(const std::string& path) {
    auto head = ReadFileHead(path, 21);
    if (!head || head->size() < 8) return false;
    if (DetectPictureKind(*head) == PictureKind::Gif) {
        auto stream = GifFrameStream::FromFile(path, 0);
        return stream && stream->next() && stream->hasNext();
    }
    const std::vector<std::uint8_t>& b = *head;
    return DetectPictureKind(b) == PictureKind::Webp && b.size() >= 21 && b[12] == 'V' &&
           b[13] == 'P' && b[14] == '8' && b[15] == 'X' && (b[20] & 0x02) != 0;
}

}  // namespace

bool StreamsGifPicture(const RenderOptions& options) {
    const OutputFormat out = OutputOf(options);
    return options.picturePath && (out == OutputFormat::Gif || out == OutputFormat::WebP) &&
           IsGifFile(*options.picturePath);
}

bool RendersAnimation(const RenderOptions& options) {
    const OutputFormat out = OutputOf(options);
    return out == OutputFormat::Gif || (out == OutputFormat::WebP && options.picturePath &&
                                        PictureAnimates(*options.picturePath));
}

Result<void> CheckGifPicture(const std::string& path) {
    auto stream = GifFrameStream::FromFile(path, 0);
    if (!stream) return Fail(path + ": " + stream.error());
    return {};
}

int RenderGif(WindowParts& ui, const RenderOptions& options,
              Result<void> (*apply)(WindowParts&, const RenderOptions&)) {
    PictureBox* box = ui.picture.box;
    std::optional<GifFrameStream> stream;
    RenderOptions rest = options;
    if (StreamsGifPicture(options)) {
        // Read frame by frame rather than dropped on the box, which would hold every frame.
        auto opened = GifFrameStream::FromFile(*options.picturePath,
                                               box->backgroundColour().rgb() & 0xFFFFFF);
        if (!opened) return Failure(*options.picturePath + ": " + opened.error());
        opened->next();
        if (opened->hasNext()) {
            stream.emplace(std::move(opened.value()));
            rest.picturePath.reset();
            // The box takes the picture's size and the captions come onto it, as when the
            // file is dropped.
            box->setBoxWidth(stream->width());
            box->setBoxHeight(stream->height());
            RefreshSizeReadouts(ui.picture);
            AnnounceNewPicture(ui.picture);
        }
    }
    if (auto applied = apply(ui, rest); !applied) return Failure(applied.error());

    auto layers = CaptureMemeLayers(box);
    if (!layers) return Failure(layers.error());
    NextMemeFrame next;
    std::optional<GifCanvas> canvas;
    int loop = -1;
    const auto& animation = box->decodedPicture().animation;
    if (stream) {
        next = FramesOf(*stream);
        loop = stream->loopCount();
    } else if (animation) {
        // An animated WebP: its frames are already in the box, played as the box plays them.
        auto created = GifCanvas::Create(animation, box->backgroundColour().rgb() & 0xFFFFFF);
        if (!created) return Failure(created.error());
        canvas.emplace(std::move(created.value()));
        next = FramesOf(*canvas);
        loop = animation->loopCount();
    } else {
        auto still = PaintBoxAlone(box);
        if (!still) return Failure(still.error());
        next = OnlyFrame(std::move(still.value()));
    }
    const auto whole = [&]() -> Result<void> {
        return stream ? CheckStreamedWhole(*stream) : Result<void>();
    };
    const auto write = OutputOf(options) == OutputFormat::WebP ? WriteWebp : WriteGif;
    if (auto written = write(options.output, *layers, loop, next, whole); !written)
        return Failure(options.output + ": " + written.error());
    return kExitOk;
}

}  // namespace qc
