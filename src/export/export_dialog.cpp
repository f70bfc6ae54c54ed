/*
 * Builds the export dialog and runs its size estimates, saves and copies. Every control change
 * goes through choicesChanged, which syncs the controls, saves the choices for the session and
 * restarts a short single-shot timer. When the timer fires, startEstimate fixes an ExportPlan into
 * a fresh EstimateRun and encodes a few frames on the dialog's own one-thread pool. The result
 * comes back through a QFutureWatcher and is shown only if its run is still the current one. Save
 * and copy build their own plan from the current controls and hand it to StartChoicesSave or
 * StartChoicesCopy. The free functions at the end open the dialog, or copy with the saved choices
 * without opening it.
 */
#include "export/export_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPromise>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <cmath>
#include <mutex>

#include "convert/date_time_text.h"
#include "convert/gbk.h"
#include "export/choices_export.h"
#include "export/desktop_folder.h"
#include "export/export_controls.h"
#include "export/export_job.h"
#include "export/failure_text.h"
#include "export/output_formats.h"

namespace qc {

// One estimate in flight: the worker fills `result`, the dialog reads it when the future ends.
// `stop` tells a worker whose settings are stale to give up between frames.
struct EstimateRun {
    // Set from the GUI thread when the settings change or the dialog is destroyed. The worker's
    // stop check reads it between frames.
    std::atomic<bool> stop{false};
    // Guards `result`, which the worker thread writes and the GUI thread reads.
    std::mutex lock;
    // Empty until the worker finishes. It holds failures too, including a stopped run.
    std::optional<Result<ExportEstimate>> result;
    // Set before the worker starts and never changed afterwards, so showEstimate labels an
    // estimate with the plan it was made for.
    ExportPlan plan;
};

namespace {

// Frames encoded for an estimate: enough for the encoder's inter-frame savings to show.
constexpr int kSampleFrames = 8;
// Changes closer than this (a slider being dragged) make one estimate, not one each.
constexpr int kSettleMs = 150;

struct KindRow {
    ExportKind kind;
    const char* label;
};
// This is the order of the format list. Each item's data is its ExportKind as an int, which
// choices() reads back.
constexpr KindRow kKinds[] = {
    {ExportKind::Gif, "GIF"},   {ExportKind::AnimatedWebp, "动态 WebP"},
    {ExportKind::Png, "PNG"},   {ExportKind::Jpeg, "JPEG"},
    {ExportKind::Webp, "WebP"},
};

// A kind with no row is labelled as PNG.
const char* LabelOf(ExportKind kind) {
    for (const KindRow& row : kKinds)
        if (row.kind == kind) return row.label;
    return "PNG";
}

QString PlatformSaveDialog(QWidget* parent, const QString& title, const QString& start,
                           const QString& filters, QString* filter) {
    return QFileDialog::getSaveFileName(parent, title, start, filters, filter);
}

// Why an export failed, in the window's words; a limit nothing fits is said as such.
QString FailureOf(const Error& error, std::int64_t maxBytes) {
    // With a size limit, an ErrorKind::Other failure is worded as the limit that nothing fits. Any
    // other failure, or any failure without a limit, uses the general text.
    if (maxBytes > 0 && error.kind == ErrorKind::Other)
        return QStringLiteral("无法压缩到 %1 以内").arg(SizeText(maxBytes));
    return FailureText(error.kind);
}

}  // namespace

QString SizeText(std::int64_t bytes) {
    // Below 1 MiB the size is shown in kilobytes rounded up, so a non-empty file never shows 0 KB:
    // 1500 bytes gives (1500 + 1023) / 1024 = 2 KB. From 1 MiB on it uses two decimals: 1310720
    // bytes gives 1.25 MB.
    if (bytes < 1024 * 1024) return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 2);
}

QString DescribeExport(ExportKind kind, const EncodeTrial& chosen, std::int64_t bytes) {
    QStringList parts{QString::fromUtf8(LabelOf(kind))};
    // Quality is left out for PNG. The frame rate appears only for animated kinds, where a cap of
    // 0 reads as the original rate.
    if (kind != ExportKind::Png) parts << QStringLiteral("质量 %1").arg(chosen.quality);
    if (Animates(kind))
        parts << (chosen.fpsCap > 0
                      ? QStringLiteral("%1 帧/秒").arg(int(std::lround(chosen.fpsCap)))
                      : QStringLiteral("原帧率"));
    // A scale of 0.8 reads as 80%.
    parts << QStringLiteral("缩放 %1%").arg(int(std::lround(chosen.scale * 100)));
    parts << SizeText(bytes);
    return parts.join(QStringLiteral("，"));
}

ExportDialog::ExportDialog(ExportControls& ui, std::shared_ptr<const ExportSource> source,
                           ExportDone done, QWidget* parent)
    : QDialog(parent),
      m_ui(ui),
      m_source(std::move(source)),
      m_done(std::move(done)),
      m_format(new QComboBox(this)),
      m_preset(new QComboBox(this)),
      m_customKb(new QSpinBox(this)),
      m_quality(new QSlider(Qt::Horizontal, this)),
      m_qualityValue(new QLabel(this)),
      m_scale(new QSpinBox(this)),
      m_fps(new QSpinBox(this)),
      m_estimate(new QLabel(this)),
      m_outcome(new QLabel(this)),
      m_save(new QPushButton(QStringLiteral("保存…"), this)),
      m_copy(new QPushButton(QStringLiteral("复制"), this)),
      m_settle(new QTimer(this)) {
    // With one thread, a newer estimate queues behind a stale one instead of running beside it,
    // and the stale one gives up at its next frame check.
    m_estimates.setMaxThreadCount(1);
    setWindowTitle(QStringLiteral("导出"));
    // A source without an animation is a still picture. This decides which kinds are enabled and
    // what EffectiveKind turns the saved kind into.
    const bool animated = m_source->animated.has_value();
    for (const KindRow& row : kKinds)
        m_format->addItem(QString::fromUtf8(row.label), int(row.kind));
    // Animated kinds stay listed but greyed out. The static_cast relies on QComboBox's default
    // model being a QStandardItemModel.
    if (!animated) {
        // A still picture has no animation to write.
        auto* model = static_cast<QStandardItemModel*>(m_format->model());
        for (int i = 0; i < m_format->count(); ++i)
            if (Animates(ExportKind(m_format->itemData(i).toInt())))
                model->item(i)->setEnabled(false);
    }
    for (const SizePresetRow& row : SizePresets())
        m_preset->addItem(QString::fromUtf8(row.label), int(row.preset));
    m_customKb->setRange(1, 1024 * 1024);
    m_customKb->setSuffix(QStringLiteral(" KB"));
    m_quality->setRange(kMinGifQuality, kMaxGifQuality);
    m_scale->setRange(10, 100);
    m_scale->setSuffix(QStringLiteral(" %"));
    m_fps->setRange(0, 60);
    m_fps->setSuffix(QStringLiteral(" 帧/秒"));
    m_fps->setSpecialValueText(QStringLiteral("原帧率"));
    m_estimate->setWordWrap(true);
    m_outcome->setWordWrap(true);
    m_outcome->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The controls take their values before any signal is connected, so setting them here starts
    // no estimate and saves nothing. The format shown is the effective kind: a saved GIF choice
    // shows PNG for a still picture.
    const ExportChoices start = LoadExportChoices();
    m_format->setCurrentIndex(m_format->findData(int(EffectiveKind(start, animated))));
    m_preset->setCurrentIndex(m_preset->findData(int(start.preset)));
    m_customKb->setValue(start.customKb);
    m_quality->setValue(start.quality);
    m_scale->setValue(start.scalePercent);
    m_fps->setValue(start.fpsCap);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("格式"), m_format);
    form->addRow(QStringLiteral("大小限制"), m_preset);
    form->addRow(QStringLiteral("自定义上限"), m_customKb);
    auto* quality = new QHBoxLayout;
    quality->addWidget(m_quality, 1);
    quality->addWidget(m_qualityValue);
    form->addRow(QStringLiteral("质量"), quality);
    form->addRow(QStringLiteral("缩放"), m_scale);
    form->addRow(QStringLiteral("帧率上限"), m_fps);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_save, QDialogButtonBox::ActionRole);
    buttons->addButton(m_copy, QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_estimate);
    layout->addWidget(m_outcome);
    layout->addWidget(buttons);

    // The timer is single-shot and restarted by each change, so a drag that fires valueChanged
    // many times makes one estimate, kSettleMs after the last change.
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMs);
    connect(m_settle, &QTimer::timeout, this, &ExportDialog::startEstimate);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &ExportDialog::save);
    connect(m_copy, &QPushButton::clicked, this, &ExportDialog::copy);
    // All six controls share this handler, so any change refreshes, saves and re-estimates in the
    // same way.
    const auto changed = [this] { choicesChanged(); };
    connect(m_format, &QComboBox::currentIndexChanged, this, changed);
    connect(m_preset, &QComboBox::currentIndexChanged, this, changed);
    connect(m_customKb, &QSpinBox::valueChanged, this, changed);
    connect(m_quality, &QSlider::valueChanged, this, changed);
    connect(m_scale, &QSpinBox::valueChanged, this, changed);
    connect(m_fps, &QSpinBox::valueChanged, this, changed);
    // Syncs the controls with the loaded choices, then estimates at once instead of waiting for
    // the timer.
    refreshControls();
    startEstimate();
}

// Asks a running estimate to stop, then blocks until the pool is empty, so no estimate outlives
// the dialog.
ExportDialog::~ExportDialog() {
    if (m_run) m_run->stop = true;
    m_estimates.waitForDone();
}

// Reads the controls as they stand now. The format box may show a kind that refreshControls
// forced, not the one the user last picked.
ExportChoices ExportDialog::choices() const {
    ExportChoices c;
    c.kind = ExportKind(m_format->currentData().toInt());
    c.preset = SizePreset(m_preset->currentData().toInt());
    c.customKb = m_customKb->value();
    c.quality = m_quality->value();
    c.scalePercent = m_scale->value();
    c.fpsCap = m_fps->value();
    return c;
}

void ExportDialog::refreshControls() {
    const ExportChoices c = choices();
    // A still source or a WebP-only preset can make this differ from the box: for example, GIF
    // with a WebP-only preset becomes animated WebP.
    const ExportKind kind = EffectiveKind(c, m_source->animated.has_value());
    // A sticker preset decides the format and the size.
    if (kind != c.kind) {
        // Moving the format box here with its signals blocked keeps it from re-entering
        // choicesChanged.
        const QSignalBlocker quiet(m_format);
        m_format->setCurrentIndex(m_format->findData(int(kind)));
    }
    const SizePresetRow& preset = SizePresetRowOf(c.preset);
    // Greyed out because a WebP-only preset decides the format itself.
    m_format->setEnabled(!preset.webpOnly);
    m_customKb->setEnabled(c.preset == SizePreset::Custom);
    m_quality->setEnabled(kind != ExportKind::Png);
    m_qualityValue->setText(QString::number(c.quality));
    // Scale is offered only when the preset sets no side. PlanFor resets the scale to 1.0 for
    // presets with a side anyway.
    m_scale->setEnabled(preset.side == 0);
    m_fps->setEnabled(Animates(kind));
}

void ExportDialog::choicesChanged() {
    // The controls are synced before saving, so the saved kind is the one the box now shows.
    refreshControls();
    SaveExportChoices(choices());
    // Tells the running encode to give up between frames now, without waiting for the timer.
    if (m_run) m_run->stop = true;
    m_estimate->setText(QStringLiteral("正在估算大小…"));
    // Calling start() on a running single-shot timer restarts its interval.
    m_settle->start();
}

void ExportDialog::startEstimate() {
    // The previous run is told to stop but not waited for.
    if (m_run) m_run->stop = true;
    auto run = std::make_shared<EstimateRun>();
    // The plan is fixed here from the controls. Later changes make a new run instead of altering
    // this one.
    run->plan = PlanFor(choices(), *m_source);
    m_run = run;
    m_estimate->setText(QStringLiteral("正在估算大小…"));
    auto promise = std::make_shared<QPromise<void>>();
    // The watcher is parented to the dialog, so it goes with the dialog if the dialog is destroyed
    // first. Otherwise it deletes itself once finished.
    auto* watcher = new QFutureWatcher<void>(this);
    // `run` is captured by value so the handler can compare it with m_run after newer runs have
    // replaced it.
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, run] {
        watcher->deleteLater();
        // A newer change has its own estimate coming.
        if (run != m_run) return;
        // The lock pairs with the worker's locked write, as every access to `result` goes through
        // it.
        std::lock_guard guard(run->lock);
        if (run->result) showEstimate(*run->result, run->plan);
    });
    // The watcher is connected and given the future before the promise starts, so its finished
    // signal cannot be missed.
    watcher->setFuture(promise->future());
    promise->start();
    // The worker holds the promise, run and source through shared pointers, so they stay alive
    // while the destructor waits. Its stop check polls the run's atomic flag.
    m_estimates.start([promise, run, source = m_source] {
        auto estimate =
            EstimateExport(*source, run->plan, kSampleFrames, [run] { return run->stop.load(); });
        {
            std::lock_guard guard(run->lock);
            run->result = std::move(estimate);
        }
        // The result is stored before the promise finishes, so the watcher never finds a finished
        // run with an empty result.
        promise->finish();
    });
}

void ExportDialog::showEstimate(const Result<ExportEstimate>& estimate, const ExportPlan& plan) {
    // A failure, including a stopped run, is shown as the failure's text.
    if (!estimate) {
        m_estimate->setText(QStringLiteral("无法估算大小：") + FailureText(estimate.errorKind()));
    } else if (!estimate->fits) {
        m_estimate->setText(QStringLiteral("预计约 %1，即使最低设置也超过 %2")
                                .arg(SizeText(estimate->bytes), SizeText(plan.maxBytes)));
    } else {
        QString text = QStringLiteral("预计大小：约 %1").arg(SizeText(estimate->bytes));
        // Only a limited export appends the settings the search chose.
        if (plan.maxBytes > 0)
            text += QStringLiteral("（上限 %1，将用 %2）")
                        .arg(SizeText(plan.maxBytes),
                             DescribeExport(plan.kind, estimate->chosen, estimate->bytes));
        m_estimate->setText(text);
    }
    // Emitted for every outcome, so a listener can wait for this instead of watching the label.
    emit estimateShown();
}

void ExportDialog::save() {
    // A save job still running against the window's save button refuses a new one.
    if (RunningJob(m_ui.saveButton)) {
        m_outcome->setText(QStringLiteral("上一次保存还没有完成"));
        return;
    }
    const ExportPlan plan = PlanFor(choices(), *m_source);
    const QString extension = QString::fromLatin1(ExtensionOf(plan.kind));
    const QString filter = QString::fromUtf8(LabelOf(plan.kind)) + QStringLiteral(" (*") +
                           extension + QLatin1Char(')');
    // The suggested name is the current date and time as text, converted from GBK to UTF-8 and
    // then to a file name, placed in the desktop folder.
    const QString name = QFile::decodeName(Utf8FromGbk(DateTimeToText(CurrentDateTime())).c_str());
    const QString start =
        QDir(QFile::decodeName(DesktopFolder().c_str())).filePath(name + extension);
    // A chooser set in the controls replaces the platform dialog.
    const SavePathChooser choose = m_ui.chooseSavePath ? m_ui.chooseSavePath : PlatformSaveDialog;
    QString chosenFilter = filter;
    QString chosen = choose(this, QStringLiteral("导出"), start, filter, &chosenFilter);
    if (chosen.isEmpty()) return;
    // A name the dialog confirmed may be replaced; one we complete with the extension never is.
    const OutputFormatRow* named =
        OutputFormatForName(QFile::encodeName(chosen).toStdString(), kSaveAsOutput);
    const bool confirmed =
        named && QString::fromLatin1(MimeOf(plan.kind)) == QString::fromLatin1(named->mime);
    // Any other name gets the extension appended, so "a.png" for a GIF export becomes "a.png.gif".
    if (!confirmed) chosen += extension;

    m_outcome->setText(QStringLiteral("正在保存…"));
    // Stays disabled until the job's callback re-enables it.
    m_save->setEnabled(false);
    // The job may finish after the dialog is closed and deleted. The QPointer is null then, and
    // the callback returns before touching any widget.
    QPointer<ExportDialog> self(this);
    // done is copied so the callback can still report to it after the dialog is gone.
    ExportDone done = m_done;
    StartChoicesSave(
        m_ui.saveButton, m_source, plan, QFile::encodeName(chosen).toStdString(), confirmed,
        [self, plan, done](const Result<ChoicesExported>& saved) {
            // Reported before the dialog check, so the caller hears of every save, even one that
            // finishes after the dialog has closed.
            if (done) done(saved.ok());
            if (!self) return;
            self->m_save->setEnabled(true);
            if (saved)
                self->m_outcome->setText(
                    QStringLiteral("已保存 %1：%2")
                        .arg(QFileInfo(QFile::decodeName(saved->path.c_str())).fileName(),
                             DescribeExport(plan.kind, saved->chosen, saved->bytes)));
            else
                self->m_outcome->setText(QStringLiteral("保存失败：") +
                                         FailureOf(saved.failure(), plan.maxBytes));
            emit self->exportEnded(saved.ok());
        });
}

void ExportDialog::copy() {
    // A copy already running makes this return without any outcome text.
    if (RunningJob(m_ui.copyButton)) return;
    const ExportPlan plan = PlanFor(choices(), *m_source);
    m_outcome->setText(QStringLiteral("正在复制…"));
    // The cache folder is made before the job writes the copied file into it. mkpath also succeeds
    // when the folder already exists.
    const std::string cache = CopiedFilesFolder();
    QDir().mkpath(QFile::decodeName(cache.c_str()));
    QPointer<ExportDialog> self(this);
    StartChoicesCopy(
        m_ui.copyButton, m_source, plan, cache, Utf8FromGbk(DateTimeToText(CurrentDateTime())),
        [self, plan](const Result<ChoicesExported>& copied) {
            if (!self) return;
            self->m_outcome->setText(
                copied ? QStringLiteral("已复制：") +
                             DescribeExport(plan.kind, copied->chosen, copied->bytes)
                       : QStringLiteral("复制失败：") + FailureOf(copied.failure(), plan.maxBytes));
            emit self->exportEnded(copied.ok());
        });
}

void OpenExportDialog(ExportControls& ui, ExportDone done) {
    // The meme is captured once, now, so later edits in the window do not reach an open dialog.
    auto source = CaptureExportSource(ui.meme());
    if (!source) {
        const Error failure = source.failure();
        // With no picture or a failed capture, the failure shows on the window's save button, as a
        // plain save reports it.
        ShowExportOutcome(ui.saveButton, &failure, "保存成功!!", "保存失败!!");
        if (done) done(false);
        return;
    }
    auto* dialog =
        new ExportDialog(ui, std::make_shared<const ExportSource>(std::move(source.value())),
                         std::move(done), ui.window);
    // The dialog deletes itself when closed. open() shows it window-modal and returns at once.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void CopyWithExportChoices(ExportControls& ui, ExportDone done) {
    // tell reads done by reference, so it is used only on the early returns, before done is moved
    // into the job's callback below.
    const auto tell = [&done](bool worked) {
        if (done) done(worked);
    };
    if (RunningJob(ui.copyButton)) return tell(false);
    auto source = CaptureExportSource(ui.meme());
    if (!source) {
        const Error failure = source.failure();
        ShowExportOutcome(ui.copyButton, &failure, "复制成功!!", "复制失败!!");
        return tell(false);
    }
    auto shared = std::make_shared<const ExportSource>(std::move(source.value()));
    // Uses the session's saved choices, not the controls of any open dialog.
    const ExportPlan plan = PlanFor(LoadExportChoices(), *shared);
    const std::string cache = CopiedFilesFolder();
    QDir().mkpath(QFile::decodeName(cache.c_str()));
    StartChoicesCopy(ui.copyButton, shared, plan, cache,
                     Utf8FromGbk(DateTimeToText(CurrentDateTime())),
                     [done = std::move(done)](const Result<ChoicesExported>& copied) {
                         if (done) done(copied.ok());
                     });
}

}  // namespace qc
