#include "shell/cli_render_gif.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <vector>

#include "export/caption_frame.h"
#include "export/gif_encoder.h"
#include "export/save_file.h"
#include "picture/formats/gif_frame_stream.h"
#include "picture/formats/picture_kind.h"
#include "picture/picture_box.h"
#include "picture/picture_handlers.h"
#include "picture/qimage_view.h"
#include "shell/controls.h"

namespace qc {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr std::size_t kWriteChunk = 256 * 1024;

int Failure(const std::string& reason) {
    std::fprintf(stderr, "quipcanvas-cli render: %s\n", reason.c_str());
    return kExitFailed;
}

bool IsGifFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::uint8_t head[8] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    return DetectPictureKind(head) == PictureKind::Gif;
}

// Feeds every frame through the caption and the encoder into the file, which gets its name
// only when the whole GIF is written.
Result<bool> WriteGif(const std::string& output, CaptionFrame& frame,
                      std::optional<GifFrameStream>& stream) {
    auto file = AtomicFileWriter::Create(output);
    if (!file) return file.takeError();
    std::string writeError;
    // giflib hands over a block of at most 255 bytes at a time; the file gets them in bulk.
    std::vector<std::uint8_t> pending;
    auto flush = [&] {
        auto written = file->write(pending);
        pending.clear();
        if (!written) writeError = written.error();
        return written.ok();
    };
    ByteSink sink = [&](std::span<const std::uint8_t> bytes) {
        pending.insert(pending.end(), bytes.begin(), bytes.end());
        return pending.size() < kWriteChunk || flush();
    };
    const int loop = stream ? stream->loopCount() : -1;
    auto encoder = GifEncoder::Create(frame.width(), frame.height(), loop, sink);
    if (!encoder) return encoder.takeError();
    auto failed = [&](const Result<bool>& result) -> Result<bool> {
        return Fail(writeError.empty() ? result.error() : writeError);
    };
    if (stream) {
        do {
            frame.compose(ImageView(stream->canvas()));
            auto added = encoder->addFrame(ViewOf(frame.pixels()), frame.added(), stream->delay());
            if (!added) return failed(added);
        } while (stream->next());
    } else {
        frame.composeBox();
        auto added = encoder->addFrame(ViewOf(frame.pixels()), frame.added(), 0);
        if (!added) return failed(added);
    }
    if (auto finished = encoder->finish(); !finished) return failed(finished);
    if (!flush()) return Fail(writeError);
    auto committed = file->commit(true);
    if (!committed) return committed.takeError();
    return true;
}

}  // namespace

bool StreamsGifPicture(const RenderOptions& options) {
    const std::string& out = options.output;
    return options.picturePath && out.size() > 4 && out.compare(out.size() - 4, 4, ".gif") == 0 &&
           IsGifFile(*options.picturePath);
}

Result<bool> CheckGifPicture(const std::string& path) {
    auto stream = GifFrameStream::FromFile(path, 0);
    if (!stream) return Fail(path + ": " + stream.error());
    return true;
}

int RenderGif(Controls& ui, const RenderOptions& options,
              void (*apply)(Controls&, const RenderOptions&)) {
    std::optional<GifFrameStream> stream;
    RenderOptions rest = options;
    if (StreamsGifPicture(options)) {
        // Read frame by frame rather than dropped on the box, which would hold every frame.
        auto opened = GifFrameStream::FromFile(*options.picturePath,
                                               ui.pictureBox->backgroundColour().rgb() & 0xFFFFFF);
        if (!opened) return Failure(*options.picturePath + ": " + opened.error());
        opened->next();
        if (opened->hasNext()) {
            stream.emplace(std::move(opened.value()));
            rest.picturePath.reset();
            // The box takes the picture's size, as it does when the file is dropped.
            ui.pictureBox->setBoxWidth(stream->width());
            ui.pictureBox->setBoxHeight(stream->height());
            RefreshSizeReadouts(ui);
        }
    }
    apply(ui, rest);

    auto frame = CaptionFrame::For(ui.pictureBox);
    if (!frame) return Failure(frame.error());
    if (auto written = WriteGif(options.output, *frame, stream); !written)
        return Failure(options.output + ": " + written.error());
    return kExitOk;
}

}  // namespace qc
