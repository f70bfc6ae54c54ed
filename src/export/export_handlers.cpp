#include "export/export_handlers.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include "export/bmp_snapshot.h"
#include "export/clipboard_copy.h"
#include "export/desktop_save.h"
#include "export/failure_text.h"
#include "export/snapshot.h"
#include "shell/controls.h"

namespace qc {
namespace {

// The caption tells success or failure; the tooltip says why a failure happened, and the log
// keeps the English detail.
template <typename T>
void Report(QPushButton* button, const Result<T>& result, const char* success,
            const char* failure) {
    button->setText(QString::fromUtf8(result ? success : failure));
    if (result) {
        button->setToolTip(QString());
        return;
    }
    button->setToolTip(FailureText(result.errorKind()));
    qWarning("quipcanvas: export failed: %s", result.error().c_str());
}

}  // namespace

void OnCopyClicked(Controls& ui) {
    auto pixels = CaptureBoxPixels(ui.pictureBox);
    const Result<QImage> copied =
        pixels ? PutSnapshotOnClipboard(EncodePictureSnapshot(*pixels)) : pixels.takeError();
    Report(ui.copyButton, copied, "复制成功!!", "复制失败!!");
}

void OnSaveClicked(Controls& ui) {
    const Result<std::string> saved = SaveBoxToDesktop(ui.pictureBox);
    Report(ui.saveButton, saved, "保存成功!!", "保存失败!!");
    // Say where the picture went: the name is the time, and " (2)" may have been added.
    if (saved)
        ui.saveButton->setToolTip(QStringLiteral("已保存到 ") +
                                  QDir::toNativeSeparators(QFile::decodeName(saved->c_str())));
}

}  // namespace qc
