#include "export/export_handlers.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include "convert/date_time_text.h"
#include "convert/gbk.h"
#include "export/animated_export.h"
#include "export/bmp_snapshot.h"
#include "export/clipboard_copy.h"
#include "export/desktop_folder.h"
#include "export/desktop_save.h"
#include "export/export_job.h"
#include "export/failure_text.h"
#include "export/snapshot.h"
#include "shell/controls.h"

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

void OnCopyClicked(Controls& ui) {
    // One copy at a time: a click while an animation is being copied changes nothing.
    if (RunningJob(ui.copyButton)) return;
    auto pixels = CaptureBoxPixels(ui.pictureBox);
    if (!pixels) return Report(ui.copyButton, pixels, "复制成功!!", "复制失败!!");
    std::vector<std::uint8_t> snapshot = EncodePictureSnapshot(*pixels);
    if (ShowsAnimation(ui.pictureBox)) {
        auto meme = CaptureAnimatedMeme(ui.pictureBox);
        if (!meme) return Report(ui.copyButton, meme, "复制成功!!", "复制失败!!");
        const std::string cache = CopiedFilesFolder();
        QDir().mkpath(QFile::decodeName(cache.c_str()));
        StartAnimatedCopy(ui.copyButton, std::move(meme.value()), std::move(snapshot), cache,
                          TimeName());
        return;
    }
    Report(ui.copyButton, PutSnapshotOnClipboard(snapshot), "复制成功!!", "复制失败!!");
}

void OnSaveClicked(Controls& ui) {
    // One save at a time: a click while an animation is being saved changes nothing.
    if (RunningJob(ui.saveButton)) return;
    if (ShowsAnimation(ui.pictureBox)) {
        // The name is the time of the click, as for a still picture.
        const std::string name = TimeName();
        auto meme = CaptureAnimatedMeme(ui.pictureBox);
        if (!meme) return Report(ui.saveButton, meme, "保存成功!!", "保存失败!!");
        StartAnimatedSave(ui.saveButton, std::move(meme.value()), DesktopFolder(), name);
        return;
    }
    const Result<std::string> saved = SaveBoxToDesktop(ui.pictureBox);
    Report(ui.saveButton, saved, "保存成功!!", "保存失败!!");
    if (saved) ShowSavedPath(ui.saveButton, saved.value());
}

}  // namespace qc
