#include "export/animated_export.h"

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "base/save_file.h"
#include "export/clipboard_copy.h"
#include "export/failure_text.h"
#include "export/meme_gif.h"
#include "picture/formats/animation.h"
#include "picture/formats/gif_frame_stream.h"
#include "picture/formats/picture_kind.h"

namespace qc {
namespace {

std::span<const std::uint8_t> BytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// The button's caption while the work runs: "保存中 37%".
void ShowProgress(const QPointer<QPushButton>& button, const char* doing, int percent) {
    if (button) button->setText(QString::fromUtf8(doing) + QStringLiteral(" %1%").arg(percent));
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
        QC_TRY(encode(FramesOf(*stream), stream->loopCount(), percent));
        return CheckStreamedWhole(*stream);
    }
    if (!meme.animation) return Fail("the picture is not animated");
    auto canvas = AnimationCanvas::Create(meme.animation, background);
    QC_TRY(canvas);
    return encode(FramesOf(*canvas), meme.animation->loopCount(), percent);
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
    return AnimatedMeme{meme.picture.bytes, animation, std::move(layers.value()), int(frames)};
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

void StartAnimatedSave(QPushButton* button, AnimatedMeme meme, std::string folder,
                       std::string name) {
    auto* job = new ExportJob(
        [meme = std::move(meme), folder = std::move(folder),
         name = std::move(name)](const ExportJob::Progress& progress) {
            return SaveAnimatedMeme(meme, folder, name, progress);
        },
        ExportJob::WhenDropped::Finish, button);
    QPointer<QPushButton> target(button);
    job->onProgress = [target](int percent) { ShowProgress(target, "保存中", percent); };
    job->onFinished = [target](const Result<std::string>& saved) {
        if (!target) return;
        const Error failure = saved ? Error{} : saved.failure();
        ShowExportOutcome(target, saved ? nullptr : &failure, "保存成功!!", "保存失败!!");
        if (saved) ShowSavedPath(target, saved.value());
    };
    ShowProgress(target, "保存中", 0);
    job->start();
}

void StartAnimatedCopy(QPushButton* button, AnimatedMeme meme, Bitmap still,
                       std::string cacheFolder, std::string name) {
    auto gif = std::make_shared<std::vector<std::uint8_t>>();
    auto* job = new ExportJob(
        [meme = std::move(meme), gif, cacheFolder = std::move(cacheFolder),
         name = std::move(name)](const ExportJob::Progress& progress) -> Result<std::string> {
            QC_TRY(EncodeAnimatedMeme(meme, *gif, progress));
            // Programs that take only files still get the animation; without the file the
            // clipboard offers the GIF's bytes all the same.
            auto file = AtomicFileWriter::Create(cacheFolder + "/" + name + ".gif");
            if (file && file->write(*gif)) {
                auto path = file->commitAsNew(cacheFolder, name, ".gif");
                if (path) return path;
                std::fprintf(stderr, "quipcanvas: copied GIF not kept: %s\n", path.error().c_str());
            } else if (!file) {
                std::fprintf(stderr, "quipcanvas: copied GIF not kept: %s\n", file.error().c_str());
            }
            return std::string();
        },
        ExportJob::WhenDropped::Cancel, button);
    QPointer<QPushButton> target(button);
    job->onProgress = [target](int percent) { ShowProgress(target, "复制中", percent); };
    job->onFinished = [target, gif, still = std::move(still)](const Result<std::string>& made) {
        if (!target) return;
        const AnimatedCopy animated{
            QByteArray(reinterpret_cast<const char*>(gif->data()), qsizetype(gif->size())),
            made ? QFile::decodeName(made.value().c_str()) : QString()};
        const Result<QImage> copied =
            made ? PutPictureOnClipboard(still, &animated) : Result<QImage>(made.failure());
        const Error failure = copied ? Error{} : copied.failure();
        ShowExportOutcome(target, copied ? nullptr : &failure, "复制成功!!", "复制失败!!");
    };
    ShowProgress(target, "复制中", 0);
    job->start();
}

}  // namespace qc
