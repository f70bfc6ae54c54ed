#include "export/export_handlers.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include "convert/date_time_text.h"
#include "convert/gbk.h"
#include "export/animated_export.h"
#include "export/clipboard_copy.h"
#include "export/desktop_folder.h"
#include "export/desktop_save.h"
#include "export/export_controls.h"
#include "export/export_job.h"
#include "export/failure_text.h"
#include "export/snapshot.h"

namespace qc {
namespace {

template <typename T>
bool Report(QPushButton* button, const Result<T>& result, const char* success,
            const char* failure) {
    const Error error = result ? Error{} : result.failure();
    ShowExportOutcome(button, result ? nullptr : &error, success, failure);
    return result.ok();
}

// The date-time text is GBK; the file system takes UTF-8, so 年月日时分秒 stay as such.
std::string TimeName() {
    return Utf8FromGbk(DateTimeToText(CurrentDateTime()));
}

void Tell(const ExportDone& done, bool worked) {
    if (done) done(worked);
}

// A click while an animation is being sent changes nothing; it did not send the meme as it is
// now, so whoever waits on it hears that it did not work.
bool Busy(QPushButton* button, const ExportDone& done) {
    if (!RunningJob(button)) return false;
    Tell(done, false);
    return true;
}

// The job just started tells `done` how it went.
void TellWhenFinished(QPushButton* button, ExportDone done) {
    ExportJob* job = RunningJob(button);
    if (!job || !done) return;
    job->onFinished = [earlier = std::move(job->onFinished),
                       done = std::move(done)](const Result<std::string>& outcome) {
        if (earlier) earlier(outcome);
        done(outcome.ok());
    };
}

}  // namespace

void OnCopyClicked(ExportControls& ui, ExportDone done) {
    if (Busy(ui.copyButton, done)) return;
    const char* ok = "复制成功!!";
    const char* failed = "复制失败!!";
    const Meme shown = ui.meme();
    if (auto meme = CheckMemeHasPicture(shown); !meme)
        return Tell(done, Report(ui.copyButton, meme, ok, failed));
    auto pixels = CaptureMemePixels(shown);
    if (!pixels) return Tell(done, Report(ui.copyButton, pixels, ok, failed));
    if (ShowsAnimation(shown)) {
        auto meme = AnimatedMemeOf(shown);
        if (!meme) return Tell(done, Report(ui.copyButton, meme, ok, failed));
        const std::string cache = CopiedFilesFolder();
        QDir().mkpath(QFile::decodeName(cache.c_str()));
        StartAnimatedCopy(ui.copyButton, std::move(meme.value()), std::move(pixels.value()), cache,
                          TimeName());
        TellWhenFinished(ui.copyButton, std::move(done));
        return;
    }
    Tell(done, Report(ui.copyButton, PutPictureOnClipboard(*pixels), ok, failed));
}

void OnSaveClicked(ExportControls& ui, ExportDone done) {
    if (Busy(ui.saveButton, done)) return;
    const char* ok = "保存成功!!";
    const char* failed = "保存失败!!";
    const Meme shown = ui.meme();
    if (auto meme = CheckMemeHasPicture(shown); !meme)
        return Tell(done, Report(ui.saveButton, meme, ok, failed));
    if (ShowsAnimation(shown)) {
        // The name is the time of the click, as for a still picture.
        const std::string name = TimeName();
        auto meme = AnimatedMemeOf(shown);
        if (!meme) return Tell(done, Report(ui.saveButton, meme, ok, failed));
        StartAnimatedSave(ui.saveButton, std::move(meme.value()), DesktopFolder(), name);
        TellWhenFinished(ui.saveButton, std::move(done));
        return;
    }
    const Result<std::string> saved = SaveMemeToDesktop(shown);
    const bool worked = Report(ui.saveButton, saved, ok, failed);
    if (saved) ShowSavedPath(ui.saveButton, saved.value());
    Tell(done, worked);
}

void ResetExportButtons(ExportControls& ui) {
    ui.copyButton->setText(QStringLiteral("复制图片"));
    ui.saveButton->setText(QStringLiteral("保存到桌面"));
    ui.copyButton->setToolTip(QString());
    ui.saveButton->setToolTip(QString());
}

}  // namespace qc
