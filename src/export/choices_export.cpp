/*
 * Runs a save or a copy with the export dialog's choices as an ExportJob under a button. The job's
 * work encodes and writes, and onFinished takes the job's result, reports it on the button if the
 * button still exists, then passes it to the caller's `done`. A shared ChoicesExported is filled
 * by the work with the chosen settings and byte count, and completed by onFinished with the path.
 * The copy also shares its encoded bytes this way, so they reach the clipboard after the work
 * returns.
 */
#include "export/choices_export.h"

#include <QFile>
#include <QPointer>
#include <cstdio>

#include "base/save_file.h"
#include "export/clipboard_copy.h"
#include "export/export_job.h"
#include "export/failure_text.h"
#include "export/save_as.h"

namespace qc {
namespace {

StopAsked StopOf(const ExportJob::Progress& progress) {
    // A progress call of 0 reports no advance; its false answer is read as a request to stop. The
    // lambda holds `progress` by reference, so it may only be used during the job's call.
    return [&progress] { return !progress(0); };
}

}  // namespace

void StartChoicesSave(QPushButton* button, std::shared_ptr<const ExportSource> source,
                      ExportPlan plan, std::string path, bool confirmed, ChoicesExportDone done) {
    // Shared by the work and onFinished: the work fills `chosen` and `bytes`, and onFinished adds
    // the path.
    auto made = std::make_shared<ChoicesExported>();
    auto* job = new ExportJob(
        [source = std::move(source), plan, path = std::move(path), confirmed,
         made](const ExportJob::Progress& progress) -> Result<std::string> {
            auto outcome = EncodeExport(*source, plan, StopOf(progress));
            QC_TRY(outcome);
            made->chosen = outcome->chosen;
            made->bytes = std::int64_t(outcome->bytes.size());
            return WriteSaveTarget(path, confirmed, outcome->bytes);
        },
        ExportJob::WhenDropped::Finish, button);
    // The button may be gone by the time the job ends. The QPointer is then null, so no outcome is
    // shown, but `done` is still called.
    QPointer<QPushButton> target(button);
    job->onFinished = [target, made, done = std::move(done)](const Result<std::string>& saved) {
        if (target) {
            const Error failure = saved ? Error{} : saved.failure();
            ShowExportOutcome(target, saved ? nullptr : &failure, "保存成功!!", "保存失败!!");
            if (saved) ShowSavedPath(target, saved.value());
        }
        // With no `done`, only the button hears of the outcome.
        if (!done) return;
        if (!saved) return done(saved.failure());
        made->path = saved.value();
        // Reached only on success, after the path is filled in.
        done(*made);
    };
    button->setText(QStringLiteral("保存中…"));
    job->start();
}

void StartChoicesCopy(QPushButton* button, std::shared_ptr<const ExportSource> source,
                      ExportPlan plan, std::string cacheFolder, std::string name,
                      ChoicesExportDone done) {
    auto made = std::make_shared<ChoicesExported>();
    // The encoded bytes are kept beyond the work, so onFinished can hand them to the clipboard.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    const std::string extension = ExtensionOf(plan.kind);
    auto* job = new ExportJob(
        [source, plan, cacheFolder = std::move(cacheFolder), name = std::move(name), extension,
         made, bytes](const ExportJob::Progress& progress) -> Result<std::string> {
            auto outcome = EncodeExport(*source, plan, StopOf(progress));
            QC_TRY(outcome);
            made->chosen = outcome->chosen;
            made->bytes = std::int64_t(outcome->bytes.size());
            *bytes = std::move(outcome->bytes);
            // Programs that take only files still get the picture; without the file the
            // clipboard offers its bytes all the same.
            auto file = AtomicFileWriter::Create(cacheFolder + "/" + name + extension);
            // Failing to keep the cache file does not fail the copy. The work still succeeds with
            // an empty path, and the clipboard then gets no file, only the picture and the bytes.
            if (file && file->write(*bytes)) {
                auto path = file->commitAsNew(cacheFolder, name, extension);
                // On success the clipboard is offered the path of the committed file.
                if (path) return path;
                std::fprintf(stderr, "quipcanvas: copied file not kept: %s\n",
                             path.error().c_str());
            } else if (!file) {
                std::fprintf(stderr, "quipcanvas: copied file not kept: %s\n",
                             file.error().c_str());
            }
            return std::string();
        },
        ExportJob::WhenDropped::Cancel, button);
    QPointer<QPushButton> target(button);
    const char* mime = MimeOf(plan.kind);
    job->onFinished = [target, source, made, bytes, mime,
                       done = std::move(done)](const Result<std::string>& kept) {
        // A failed job is passed on unchanged. Otherwise the still picture goes on the clipboard
        // along with the encoded bytes under the plan's mime type and the cache file, if there is
        // one.
        const auto put = [&]() -> Result<QImage> {
            if (!kept) return kept.failure();
            const AnimatedCopy encoded{
                QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size())),
                QFile::decodeName(kept.value().c_str()), QString::fromLatin1(mime)};
            return PutPictureOnClipboard(source->still, &encoded);
        };
        const Result<QImage> copied = put();
        if (target) {
            const Error failure = copied ? Error{} : copied.failure();
            ShowExportOutcome(target, copied ? nullptr : &failure, "复制成功!!", "复制失败!!");
        }
        if (!done) return;
        if (!copied) return done(copied.failure());
        // The path may be empty here, which stands for a copy with no kept file.
        made->path = kept.value();
        done(*made);
    };
    button->setText(QStringLiteral("复制中…"));
    job->start();
}

}  // namespace qc
