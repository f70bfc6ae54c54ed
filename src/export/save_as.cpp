/*
 * Runs the 另存为… flow: it builds the dialog's filters from the output format table, asks for a
 * path, and takes the save type from the chosen name's extension or else from the chosen filter.
 * Still types are rendered, encoded and written at once on the calling thread. A GIF, or a WebP
 * when the meme animates, is encoded by an ExportJob whose progress and outcome show on the save
 * button. Unless the dialog itself named the file, writing never replaces one but picks a free
 * numbered name.
 */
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
#include "export/meme_webp.h"
#include "export/output_formats.h"
#include "export/png_writer.h"
#include "export/snapshot.h"
#include "export/webp_anim_writer.h"

namespace qc {
namespace {

struct TypeRow {
    SaveType type;
    OutputFormat format;
};

// The dialog's order: the animation first, then the still formats.
constexpr TypeRow kTypes[] = {
    {SaveType::Gif, OutputFormat::Gif},
    {SaveType::Png, OutputFormat::Png},
    {SaveType::Jpeg, OutputFormat::Jpeg},
    {SaveType::WebP, OutputFormat::WebP},
};

// "JPEG 图片 (*.jpg *.jpeg)"
QString FilterOf(const TypeRow& type) {
    const OutputFormatRow& row = OutputFormatRowOf(type.format);
    QStringList patterns;
    // Empty extension slots are skipped, so a format with one extension gives "label (*.png)".
    for (std::string_view extension : row.extensions)
        if (!extension.empty())
            patterns.append(QLatin1Char('*') +
                            QString::fromLatin1(extension.data(), qsizetype(extension.size())));
    // SaveTargetFor matches the dialog's chosen filter against this exact text, so both must come
    // from this one function.
    return QString::fromUtf8(row.label) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

QString ExtensionOf(const TypeRow& type) {
    const std::string_view extension = OutputFormatRowOf(type.format).extension();
    return QString::fromLatin1(extension.data(), qsizetype(extension.size()));
}

bool Offered(SaveType type, bool animated) {
    // Only GIF depends on the meme animating; the still types are always offered.
    return type != SaveType::Gif || animated;
}

QString PlatformSaveDialog(QWidget* parent, const QString& title, const QString& start,
                           const QString& filters, QString* filter) {
    // The dialog asks before it hands back the name of a file that exists.
    return QFileDialog::getSaveFileName(parent, title, start, filters, filter);
}

Result<std::vector<std::uint8_t>> EncodeStill(const Bitmap& pixels, SaveType type) {
    for (const TypeRow& row : kTypes)
        if (row.type == type) {
            const OutputFormatRow& format = OutputFormatRowOf(row.format);
            // Stills are written opaque at the format's default quality. A type missing from
            // kTypes falls back to PNG.
            return format.writeStill(ViewOf(pixels), false, format.defaultQuality);
        }
    return EncodePng(ViewOf(pixels), false);
}

Result<std::string> SaveStill(ExportControls& ui, SaveType type, const std::string& path,
                              bool confirmed) {
    // Captured at the box's own size, with no stretching.
    auto pixels = CaptureMemePixels(ui.meme());
    QC_TRY(pixels);
    auto bytes = EncodeStill(*pixels, type);
    QC_TRY(bytes);
    return WriteSaveTarget(path, confirmed, *bytes);
}

void ShowSaved(QPushButton* button, const Result<std::string>& saved) {
    // ShowExportOutcome takes a pointer, so the failure is copied into a local that outlives the
    // call. On success a null pointer is passed.
    const Error failure = saved ? Error{} : saved.failure();
    ShowExportOutcome(button, saved ? nullptr : &failure, "保存成功!!", "保存失败!!");
    if (saved) ShowSavedPath(button, saved.value());
}

// The animation is encoded off the window's thread, as 保存到桌面 does it: a GIF, or an
// animated WebP when that is the type asked for.
void StartAnimatedSaveAs(QPushButton* button, AnimatedMeme meme, std::string path, bool confirmed,
                         bool webp, ExportDone done) {
    // The work lambda owns the meme and the path by move, so both stay valid while the job runs
    // off the window's thread. It also writes the file there, which WriteSaveTarget allows from
    // any thread.
    auto* job = new ExportJob(
        [meme = std::move(meme), path = std::move(path), confirmed,
         webp](const ExportJob::Progress& progress) -> Result<std::string> {
            std::vector<std::uint8_t> bytes;
            if (webp) {
                QC_TRY(ReplayAnimatedMeme(
                    meme, progress,
                    [&](const MemeLayers& layers, const NextMemeFrame& next, int loop,
                        const MemeGifProgress& perFrame) -> Result<void> {
                        // The WebP is encoded once at kDefaultWebpQuality from the layers, loop
                        // count and next-frame source that the replay supplies.
                        EncodeTrial trial;
                        trial.quality = kDefaultWebpQuality;
                        auto encoded = EncodeMemeWebp(layers, loop, next, trial, perFrame);
                        QC_TRY(encoded);
                        bytes = std::move(encoded.value());
                        return {};
                    }));
            } else {
                QC_TRY(EncodeAnimatedMeme(meme, bytes, progress));
            }
            return WriteSaveTarget(path, confirmed, bytes);
        },
        ExportJob::WhenDropped::Finish, button);
    // QPointer becomes null if the button is destroyed during encoding; progress and the outcome
    // are then not shown, but `done` still runs.
    QPointer<QPushButton> target(button);
    const auto progress = [target](int percent) {
        if (target) target->setText(QStringLiteral("保存中 %1%").arg(percent));
    };
    job->onProgress = progress;
    job->onFinished = [target, done = std::move(done)](const Result<std::string>& saved) {
        if (target) ShowSaved(target, saved);
        if (done) done(saved.ok());
    };
    // Shows 0% at once, before the job's first report.
    progress(0);
    job->start();
}

}  // namespace

QStringList SaveAsFilters(bool animated) {
    QStringList filters;
    for (const TypeRow& row : kTypes)
        if (Offered(row.type, animated)) filters.append(FilterOf(row));
    return filters;
}

SaveTarget SaveTargetFor(const QString& chosen, const QString& filter, bool animated) {
    const OutputFormatRow* named =
        OutputFormatForName(QFile::encodeName(chosen).toStdString(), kSaveAsOutput);
    for (const TypeRow& row : kTypes)
        if (Offered(row.type, animated) && named && named->format == row.format)
            return {chosen, row.type, true};
    for (const TypeRow& row : kTypes)
        if (Offered(row.type, animated) && filter == FilterOf(row))
            return {chosen + ExtensionOf(row), row.type, false};
    // When no filter matches either, the type is PNG and .png is appended.
    return {chosen + QStringLiteral(".png"), SaveType::Png, false};
}

Result<std::string> WriteSaveTarget(const std::string& path, bool confirmed,
                                    std::span<const std::uint8_t> bytes) {
    if (confirmed) {
        QC_TRY(ReplaceFileAtomically(path, bytes));
        return path;
    }
    // The unconfirmed path is split for SaveNewFile: "/d/a.b.png" gives folder "/d", stem "a.b"
    // and extension ".png", so a taken name becomes "a.b (2).png".
    const QFileInfo info(QFile::decodeName(path.c_str()));
    const std::string folder = QFile::encodeName(info.absolutePath()).toStdString();
    const std::string stem = QFile::encodeName(info.completeBaseName()).toStdString();
    return SaveNewFile(folder, stem, "." + QFile::encodeName(info.suffix()).toStdString(), bytes);
}

void OnSaveAsRequested(ExportControls& ui, ExportDone done) {
    // Every early return reports failure through `done`, when one is given.
    const auto tell = [&done](bool worked) {
        if (done) done(worked);
    };
    // One save at a time, as with the button.
    if (RunningJob(ui.saveButton)) return tell(false);
    if (auto meme = CheckMemeHasPicture(ui.meme()); !meme) {
        const Error failure = meme.failure();
        ShowExportOutcome(ui.saveButton, &failure, "保存成功!!", "保存失败!!");
        return tell(false);
    }
    const bool animated = ShowsAnimation(ui.meme());
    const QStringList filters = SaveAsFilters(animated);
    // The first filter is preselected: GIF for an animation, PNG otherwise.
    QString filter = filters.front();
    // The start name is the current date and time, converted from GBK text to UTF-8.
    const QString name = QFile::decodeName(Utf8FromGbk(DateTimeToText(CurrentDateTime())).c_str());
    // The remembered folder is used only while it is still a directory.
    const QString folder = !ui.saveFolder.isEmpty() && QFileInfo(ui.saveFolder).isDir()
                               ? ui.saveFolder
                               : QFile::decodeName(DesktopFolder().c_str());
    const QString start = QDir(folder).filePath(name);
    // ui.chooseSavePath, when set, replaces the platform dialog.
    const SavePathChooser choose = ui.chooseSavePath ? ui.chooseSavePath : PlatformSaveDialog;
    const QString chosen = choose(ui.window, QStringLiteral("另存为"), start,
                                  filters.join(QStringLiteral(";;")), &filter);
    if (chosen.isEmpty()) return tell(false);

    const SaveTarget target = SaveTargetFor(chosen, filter, animated);
    const QString chosenFolder = QFileInfo(target.path).absolutePath();
    // saveFolderChanged fires only when the folder differs, so saving twice into the same folder
    // notifies once.
    if (chosenFolder != ui.saveFolder) {
        ui.saveFolder = chosenFolder;
        if (ui.saveFolderChanged) ui.saveFolderChanged(chosenFolder);
    }
    const std::string path = QFile::encodeName(target.path).toStdString();
    // WebP is animated only when the meme animates; otherwise it falls through as a still.
    if (target.type == SaveType::Gif || (animated && target.type == SaveType::WebP)) {
        auto meme = AnimatedMemeOf(ui.meme());
        if (!meme) {
            ShowSaved(ui.saveButton, meme.failure());
            return tell(false);
        }
        StartAnimatedSaveAs(ui.saveButton, std::move(meme.value()), path, target.confirmed,
                            target.type == SaveType::WebP, std::move(done));
        // `done` now belongs to the job, which calls it when encoding ends, so there is no tell
        // here.
        return;
    }
    const Result<std::string> saved = SaveStill(ui, target.type, path, target.confirmed);
    ShowSaved(ui.saveButton, saved);
    tell(saved.ok());
}

}  // namespace qc
