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
void Report(QPushButton* button, const Result<T>& result, const char* success,
            const char* failure) {
    const Error error = result ? Error{} : result.takeError();
    ShowExportOutcome(button, result ? nullptr : &error, success, failure);
}

// The date-time text is GBK; the file system takes UTF-8, so 年月日时分秒 stay as such.
std::string TimeName() {
    return Utf8FromGbk(DateTimeToText(CurrentDateTime()));
}

}  // namespace

void OnCopyClicked(ExportControls& ui) {
    // One copy at a time: a click while an animation is being copied changes nothing.
    if (RunningJob(ui.copyButton)) return;
    auto pixels = CaptureBoxPixels(ui.box);
    if (!pixels) return Report(ui.copyButton, pixels, "复制成功!!", "复制失败!!");
    if (ShowsAnimation(ui.box)) {
        auto meme = CaptureAnimatedMeme(ui.box);
        if (!meme) return Report(ui.copyButton, meme, "复制成功!!", "复制失败!!");
        const std::string cache = CopiedFilesFolder();
        QDir().mkpath(QFile::decodeName(cache.c_str()));
        StartAnimatedCopy(ui.copyButton, std::move(meme.value()), std::move(pixels.value()), cache,
                          TimeName());
        return;
    }
    Report(ui.copyButton, PutPictureOnClipboard(*pixels), "复制成功!!", "复制失败!!");
}

void OnSaveClicked(ExportControls& ui) {
    // One save at a time: a click while an animation is being saved changes nothing.
    if (RunningJob(ui.saveButton)) return;
    if (ShowsAnimation(ui.box)) {
        // The name is the time of the click, as for a still picture.
        const std::string name = TimeName();
        auto meme = CaptureAnimatedMeme(ui.box);
        if (!meme) return Report(ui.saveButton, meme, "保存成功!!", "保存失败!!");
        StartAnimatedSave(ui.saveButton, std::move(meme.value()), DesktopFolder(), name);
        return;
    }
    const Result<std::string> saved = SaveBoxToDesktop(ui.box);
    Report(ui.saveButton, saved, "保存成功!!", "保存失败!!");
    if (saved) ShowSavedPath(ui.saveButton, saved.value());
}

void ResetExportButtons(ExportControls& ui) {
    ui.copyButton->setText(QStringLiteral("复制图片"));
    ui.saveButton->setText(QStringLiteral("保存到桌面"));
    ui.copyButton->setToolTip(QString());
    ui.saveButton->setToolTip(QString());
}

}  // namespace qc
