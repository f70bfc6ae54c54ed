/*
 * Both exports wrap an encoding task in an ExportJob parented to the button, write progress into
 * the button's caption and, when finished, show the outcome on the button if it still exists. The
 * save encodes through SaveAnimatedMeme and then shows the saved path. The copy encodes into a
 * shared byte buffer and tries to keep a cache file. It then puts the still picture, the GIF bytes
 * and the file's path on the clipboard together. Each callback holds the button through a
 * QPointer, which turns null once the button is destroyed.
 */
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

// The button's caption while the work runs: "保存中 37%".
void ShowProgress(const QPointer<QPushButton>& button, const char* doing, int percent) {
    if (button) button->setText(QString::fromUtf8(doing) + QStringLiteral(" %1%").arg(percent));
}

}  // namespace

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
        // The failure is copied out so ShowExportOutcome can take its address; a null pointer
        // means success.
        const Error failure = saved ? Error{} : saved.failure();
        ShowExportOutcome(target, saved ? nullptr : &failure, "保存成功!!", "保存失败!!");
        if (saved) ShowSavedPath(target, saved.value());
    };
    // 0% shows at once, before the job reports anything.
    ShowProgress(target, "保存中", 0);
    job->start();
}

void StartAnimatedCopy(QPushButton* button, AnimatedMeme meme, Bitmap still,
                       std::string cacheFolder, std::string name) {
    // The worker fills this buffer and the finished handler reads it; the shared pointer keeps it
    // alive for whichever of the two lambdas outlives the other.
    auto gif = std::make_shared<std::vector<std::uint8_t>>();
    auto* job = new ExportJob(
        [meme = std::move(meme), gif, cacheFolder = std::move(cacheFolder),
         name = std::move(name)](const ExportJob::Progress& progress) -> Result<std::string> {
            QC_TRY(EncodeAnimatedMeme(meme, *gif, progress));
            // Programs that take only files still get the animation; without the file the
            // clipboard offers the GIF's bytes all the same.
            auto file = AtomicFileWriter::Create(cacheFolder + "/" + name + ".gif");
            if (file && file->write(*gif)) {
                // The final name is chosen only when the file is complete, so an existing cached
                // GIF with the same name is not overwritten.
                auto path = file->commitAsNew(cacheFolder, name, ".gif");
                if (path) return path;
                std::fprintf(stderr, "quipcanvas: copied GIF not kept: %s\n", path.error().c_str());
            } else if (!file) {
                std::fprintf(stderr, "quipcanvas: copied GIF not kept: %s\n", file.error().c_str());
            }
            // A cache file that cannot be kept is only logged: the copy still succeeds, with an
            // empty path, and the clipboard gets the bytes alone.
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
