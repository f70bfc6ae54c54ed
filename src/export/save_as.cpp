#include "export/save_as.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <span>

#include "base/save_file.h"
#include "convert/date_time_text.h"
#include "convert/gbk.h"
#include "export/animated_export.h"
#include "export/desktop_folder.h"
#include "export/export_controls.h"
#include "export/failure_text.h"
#include "export/jpeg_writer.h"
#include "export/png_writer.h"
#include "export/snapshot.h"
#include "export/webp_writer.h"

namespace qc {
namespace {

struct TypeRow {
    SaveType type;
    const char* filter;
    const char* extension;
};

constexpr TypeRow kTypes[] = {
    {SaveType::Gif, "GIF 动画 (*.gif)", "gif"},
    {SaveType::Png, "PNG 图片 (*.png)", "png"},
    {SaveType::Jpeg, "JPEG 图片 (*.jpg *.jpeg)", "jpg"},
    {SaveType::WebP, "WebP 图片 (*.webp)", "webp"},
};

bool Offered(SaveType type, bool animated) {
    return type != SaveType::Gif || animated;
}

QString PlatformSaveDialog(QWidget* parent, const QString& title, const QString& start,
                           const QString& filters, QString* filter) {
    // The dialog asks before it hands back the name of a file that exists.
    return QFileDialog::getSaveFileName(parent, title, start, filters, filter);
}

Result<std::vector<std::uint8_t>> EncodeStill(const Bitmap& pixels, SaveType type) {
    switch (type) {
        case SaveType::Jpeg:
            return EncodeJpeg(ViewOf(pixels), 95);
        case SaveType::WebP:
            return EncodeWebp(ViewOf(pixels), 95);
        case SaveType::Png:
        case SaveType::Gif:
            break;
    }
    return EncodePng(ViewOf(pixels), false);
}

// Replaces the file only when the user confirmed that name; otherwise " (2)" and so on keep
// whatever is there. Gives the path written. Any thread.
Result<std::string> WriteTarget(const std::string& path, bool confirmed,
                                std::span<const std::uint8_t> bytes) {
    if (confirmed) {
        QC_TRY(ReplaceFileAtomically(path, bytes));
        return path;
    }
    const QFileInfo info(QFile::decodeName(path.c_str()));
    const std::string folder = QFile::encodeName(info.absolutePath()).toStdString();
    const std::string stem = QFile::encodeName(info.completeBaseName()).toStdString();
    return SaveNewFile(folder, stem, "." + QFile::encodeName(info.suffix()).toStdString(), bytes);
}

Result<std::string> SaveStill(ExportControls& ui, SaveType type, const std::string& path,
                              bool confirmed) {
    auto pixels = CaptureBoxPixels(ui.box);
    QC_TRY(pixels);
    auto bytes = EncodeStill(*pixels, type);
    QC_TRY(bytes);
    return WriteTarget(path, confirmed, *bytes);
}

void ShowSaved(QPushButton* button, const Result<std::string>& saved) {
    const Error failure = saved ? Error{} : saved.takeError();
    ShowExportOutcome(button, saved ? nullptr : &failure, "保存成功!!", "保存失败!!");
    if (saved) ShowSavedPath(button, saved.value());
}

// The animated GIF is encoded off the window's thread, as 保存到桌面 does it.
void StartAnimatedSaveAs(QPushButton* button, AnimatedMeme meme, std::string path, bool confirmed,
                         ExportDone done) {
    auto* job = new ExportJob(
        [meme = std::move(meme), path = std::move(path),
         confirmed](const ExportJob::Progress& progress) -> Result<std::string> {
            std::vector<std::uint8_t> gif;
            QC_TRY(EncodeAnimatedMeme(meme, gif, progress));
            return WriteTarget(path, confirmed, gif);
        },
        ExportJob::WhenDropped::Finish, button);
    QPointer<QPushButton> target(button);
    const auto progress = [target](int percent) {
        if (target) target->setText(QStringLiteral("保存中 %1%").arg(percent));
    };
    job->onProgress = progress;
    job->onFinished = [target, done = std::move(done)](const Result<std::string>& saved) {
        if (target) ShowSaved(target, saved);
        if (done) done(saved.ok());
    };
    progress(0);
    job->start();
}

}  // namespace

QStringList SaveAsFilters(bool animated) {
    QStringList filters;
    for (const TypeRow& row : kTypes)
        if (Offered(row.type, animated)) filters.append(QString::fromUtf8(row.filter));
    return filters;
}

SaveTarget SaveTargetFor(const QString& chosen, const QString& filter, bool animated) {
    const QString suffix = QFileInfo(chosen).suffix().toLower();
    for (const TypeRow& row : kTypes)
        if (Offered(row.type, animated) &&
            (suffix == QLatin1String(row.extension) ||
             (row.type == SaveType::Jpeg && suffix == QLatin1String("jpeg"))))
            return {chosen, row.type, true};
    for (const TypeRow& row : kTypes)
        if (Offered(row.type, animated) && filter == QString::fromUtf8(row.filter))
            return {chosen + QLatin1Char('.') + QLatin1String(row.extension), row.type, false};
    return {chosen + QStringLiteral(".png"), SaveType::Png, false};
}

void OnSaveAsRequested(ExportControls& ui, ExportDone done) {
    const auto tell = [&done](bool worked) {
        if (done) done(worked);
    };
    // One save at a time, as with the button.
    if (RunningJob(ui.saveButton)) return tell(false);
    if (auto meme = CheckBoxHasMeme(ui.box); !meme) {
        const Error failure = meme.takeError();
        ShowExportOutcome(ui.saveButton, &failure, "保存成功!!", "保存失败!!");
        return tell(false);
    }
    const bool animated = ShowsAnimation(ui.box);
    const QStringList filters = SaveAsFilters(animated);
    QString filter = filters.front();
    const QString name = QFile::decodeName(Utf8FromGbk(DateTimeToText(CurrentDateTime())).c_str());
    const QString folder = !ui.saveFolder.isEmpty() && QFileInfo(ui.saveFolder).isDir()
                               ? ui.saveFolder
                               : QFile::decodeName(DesktopFolder().c_str());
    const QString start = QDir(folder).filePath(name);
    const SavePathChooser choose = ui.chooseSavePath ? ui.chooseSavePath : PlatformSaveDialog;
    const QString chosen = choose(ui.window, QStringLiteral("另存为"), start,
                                  filters.join(QStringLiteral(";;")), &filter);
    if (chosen.isEmpty()) return tell(false);

    const SaveTarget target = SaveTargetFor(chosen, filter, animated);
    const QString chosenFolder = QFileInfo(target.path).absolutePath();
    if (chosenFolder != ui.saveFolder) {
        ui.saveFolder = chosenFolder;
        if (ui.saveFolderChanged) ui.saveFolderChanged(chosenFolder);
    }
    const std::string path = QFile::encodeName(target.path).toStdString();
    if (target.type == SaveType::Gif) {
        auto meme = CaptureAnimatedMeme(ui.box);
        if (!meme) {
            ShowSaved(ui.saveButton, meme.takeError());
            return tell(false);
        }
        StartAnimatedSaveAs(ui.saveButton, std::move(meme.value()), path, target.confirmed,
                            std::move(done));
        return;
    }
    const Result<std::string> saved = SaveStill(ui, target.type, path, target.confirmed);
    ShowSaved(ui.saveButton, saved);
    tell(saved.ok());
}

}  // namespace qc
