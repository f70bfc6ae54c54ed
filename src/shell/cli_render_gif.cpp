#include "shell/cli_render_gif.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/file_reading.h"
#include "base/save_file.h"
#include "export/caption_frame.h"
#include "export/edited_frames.h"
#include "export/meme_clip.h"
#include "export/meme_gif.h"
#include "export/meme_webp.h"
#include "export/output_formats.h"
#include "export/sticker_playback.h"
#include "export/webp_anim_writer.h"
#include "picture/formats/animation.h"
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
                      const NextMemeFrame& next, const std::function<Result<void>()>& whole,
                      const EncodeTrial& settings) {
    auto file = AtomicFileWriter::CreateReplacing(output);
    QC_TRY(file);
    if (auto written = EncodeMemeGifToFile(*file, layers, loopCount, next, {}, settings); !written)
        return written;
    QC_TRY(whole());
    auto committed = file->commit(true);
    QC_TRY(committed);
    return {};
}

// Encodes with the settings FitToSize picks for `maxBytes` and writes the chosen encode, kept
// from the search rather than made again. Only encodes within the limit are kept, so memory
// stays bounded by it.
Result<FitOutcome> WriteFittedGif(const std::string& output, std::int64_t maxBytes,
                                  const EncodeTrial& start, const MemeLayers& layers, int loopCount,
                                  const std::function<Result<NextMemeFrame>()>& restart,
                                  const std::function<Result<void>()>& whole) {
    auto fitted = FitMemeGif(layers, loopCount, maxBytes, start, restart, {}, whole);
    QC_TRY(fitted);
    auto file = AtomicFileWriter::CreateReplacing(output);
    QC_TRY(file);
    QC_TRY(file->write(fitted->bytes));
    QC_TRY(file->commit(true));
    return fitted->fit;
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

// A clip is encoded whole in the video plugin, which hands back its bytes once every frame was
// had; then the file takes its name.
Result<void> WriteClip(const std::string& output, const MemeLayers& layers,
                       const NextMemeFrame& next, const std::function<Result<void>()>& whole,
                       ClipCoding coding) {
    auto file = AtomicFileWriter::CreateReplacing(output);
    QC_TRY(file);
    ClipTrial trial;
    trial.coding = coding;
    auto clip = EncodeMemeClip(layers, next, trial);
    QC_TRY(clip);
    QC_TRY(whole());
    QC_TRY(file->write(*clip));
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
    // A changed picture is drawn from its changed frames, which only a whole read gives; a
    // timeline edit is checked against the whole animation's length first.
    return options.picturePath && options.pictureEdits.empty() &&
           options.timeline.changesNothing() &&
           (out == OutputFormat::Gif || out == OutputFormat::WebP) &&
           IsGifFile(*options.picturePath);
}

bool RendersAnimation(const RenderOptions& options, const Meme& meme) {
    const OutputFormat out = OutputOf(options);
    if (out == OutputFormat::Gif) return true;
    if (out != OutputFormat::WebP && out != OutputFormat::Mp4 && out != OutputFormat::WebM)
        return false;
    if (meme.picture.picture.animation ||
        (options.picturePath && PictureAnimates(*options.picturePath)))
        return true;
    return std::any_of(options.stickers.begin(), options.stickers.end(),
                       [](const StickerRequest& sticker) { return PictureAnimates(sticker.path); });
}

Result<GifFrameStream> OpenGifPicture(const std::string& path) {
    auto stream = GifFrameStream::FromFile(path, kButtonFace.rgb() & 0xFFFFFF);
    if (!stream) return Fail(path + ": " + stream.error());
    stream->next();
    return stream;
}

int RenderGif(const Meme& meme, const RenderOptions& options, GifFrameStream* stream) {
    auto layers = MemeLayersOf(meme);
    if (!layers) return Failure(layers.error());
    auto playback = StickerPlayback::For(meme);
    if (!playback) return Failure(playback.error());
    StickerPlayback* stickers = playback->get();
    if (stickers) *layers = stickers->layers();
    std::optional<AnimationCanvas> canvas;
    std::optional<QImage> still;
    int loop = -1;
    const auto& animation = meme.picture.picture.animation;
    const std::uint32_t background = meme.background.rgb() & 0xFFFFFF;
    if (stream) {
        loop = stream->loopCount();
    } else if (animation) {
        loop = animation->loopCount();
    } else {
        auto painted = PaintPictureAlone(meme);
        if (!painted) return Failure(painted.error());
        still = std::move(painted.value());
        // Stickers over a still picture play for ever, as the box shows them.
        if (stickers) loop = kStickerLoopCount;
    }
    const auto withStickers = [stickers](NextMemeFrame picture) {
        return stickers ? stickers->over(std::move(picture)) : picture;
    };
    // The picture's frames from the first, once per encode: a fit to a size encodes more than
    // once.
    int passes = 0;
    const auto pictureFrames = [&]() -> Result<NextMemeFrame> {
        if (stream) {
            if (passes++ > 0) {
                auto again = OpenGifPicture(*options.picturePath);
                QC_TRY(again);
                *stream = std::move(again.value());
            }
            return FramesOf(*stream);
        }
        if (animation) {
            // An animated WebP: its frames are already decoded, played as the window plays them.
            auto created = AnimationCanvas::Create(animation, background);
            if (!created) return created.failure();
            canvas.emplace(std::move(created.value()));
            return FramesOf(*canvas);
        }
        return OnlyFrame(*still);
    };
    // The stickers follow the picture as it is cut and played; over a still one, their own time.
    const auto restart = [&]() -> Result<NextMemeFrame> {
        if (still && stickers) return stickers->overStill(*still);
        auto frames = pictureFrames();
        QC_TRY(frames);
        auto played = EditedFramesOf(std::move(frames.value()), meme.picture.timeline);
        QC_TRY(played);
        return withStickers(std::move(played.value()));
    };
    const auto whole = [&]() -> Result<void> {
        if (stickers) QC_TRY(stickers->checkWhole());
        return stream ? CheckStreamedWhole(*stream) : Result<void>();
    };
    const EncodeTrial start = options.gif.start(layers->box.width(), layers->box.height());
    const bool webp = OutputOf(options) == OutputFormat::WebP;
    if (options.gif.maxBytes && !webp) {
        auto fitted = WriteFittedGif(options.output, *options.gif.maxBytes, start, *layers, loop,
                                     restart, whole);
        if (!fitted) return Failure(options.output + ": " + fitted.error());
        std::printf(
            "%s: %lld bytes, quality %d, %s, scale %.2f (%d encodes)\n", options.output.c_str(),
            static_cast<long long>(fitted->bytes), fitted->chosen.quality,
            fitted->chosen.fpsCap > 0
                ? ("at most " + std::to_string(std::lround(fitted->chosen.fpsCap)) + " fps").c_str()
                : "every frame",
            fitted->chosen.scale, fitted->encodes);
        return kExitOk;
    }
    auto next = restart();
    if (!next) return Failure(next.error());
    const OutputFormat out = OutputOf(options);
    const auto written = out == OutputFormat::Mp4
                             ? WriteClip(options.output, *layers, *next, whole, ClipCoding::H264Mp4)
                         : out == OutputFormat::WebM
                             ? WriteClip(options.output, *layers, *next, whole, ClipCoding::Vp9Webm)
                         : webp ? WriteWebp(options.output, *layers, loop, *next, whole)
                                : WriteGif(options.output, *layers, loop, *next, whole, start);
    if (!written) return Failure(options.output + ": " + written.error());
    return kExitOk;
}

}  // namespace qc
