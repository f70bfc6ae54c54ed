#pragma once

#include <QDialog>
#include <QThreadPool>
#include <memory>

#include "export/export_choices.h"
#include "export/export_encoding.h"
#include "export/export_handlers.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;

namespace qc {

struct ExportControls;
struct EstimateRun;

// 导出…: the format, a chat program's size limit, quality, scale and frame-rate cap for the
// meme the box shows, with the file's estimated size as the settings change (worked out off the
// window's thread from a few frames; an estimate overtaken by a newer change is dropped).
// 保存… and 复制 encode with these settings; with a size limit the encoder searches for the
// best look that fits and the dialog says what it chose. The choices stay for the session.
class ExportDialog : public QDialog {
    Q_OBJECT
  public:
    ExportDialog(ExportControls& ui, std::shared_ptr<const ExportSource> source, ExportDone done,
                 QWidget* parent);
    ~ExportDialog() override;

    ExportChoices choices() const;

    QComboBox* formatBox() const { return m_format; }
    QComboBox* presetBox() const { return m_preset; }
    QSpinBox* customBox() const { return m_customKb; }
    QSlider* qualitySlider() const { return m_quality; }
    QSpinBox* scaleBox() const { return m_scale; }
    QSpinBox* fpsBox() const { return m_fps; }
    QLabel* estimateLabel() const { return m_estimate; }
    QLabel* outcomeLabel() const { return m_outcome; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* copyButton() const { return m_copy; }

    void save();
    void copy();

  signals:
    // The estimate label shows the estimate of the settings as they are now.
    void estimateShown();
    // A save or copy started here has ended; the outcome label says how.
    void exportEnded(bool worked);

  private:
    void choicesChanged();
    void startEstimate();
    void showEstimate(const Result<ExportEstimate>& estimate, const ExportPlan& plan);
    void refreshControls();

    ExportControls& m_ui;
    std::shared_ptr<const ExportSource> m_source;
    ExportDone m_done;
    QComboBox* m_format;
    QComboBox* m_preset;
    QSpinBox* m_customKb;
    QSlider* m_quality;
    QLabel* m_qualityValue;
    QSpinBox* m_scale;
    QSpinBox* m_fps;
    QLabel* m_estimate;
    QLabel* m_outcome;
    QPushButton* m_save;
    QPushButton* m_copy;
    QTimer* m_settle;
    std::shared_ptr<EstimateRun> m_run;
    // The estimates draw captions, which must not outlive the dialog into the application's
    // teardown; one at a time, as a superseded one stops at its next frame.
    QThreadPool m_estimates;
};

// Ctrl+E and 导出…: opens the dialog over the window for the meme the box shows; with no
// picture the save button says 没有图片 as a save would. `done` hears of each save.
void OpenExportDialog(ExportControls& ui, ExportDone done = {});

// Ctrl+Shift+C: copies the meme encoded with the dialog's choices (the clipboard as 复制图片
// fills it, with the file's own type and a file in the cache folder).
void CopyWithExportChoices(ExportControls& ui, ExportDone done = {});

// "GIF，质量 62，15 帧/秒，缩放 80%，480 KB": what an export chose, for the user.
QString DescribeExport(ExportKind kind, const EncodeTrial& chosen, std::int64_t bytes);
// "480 KB", "1.25 MB".
QString SizeText(std::int64_t bytes);

}  // namespace qc
