#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <string>

#include "caption/trans_label.h"
#include "export/desktop_save.h"
#include "export/export_handlers.h"
#include "export/snapshot.h"
#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "picture/picture_handlers.h"
#include "shell/font_substitution.h"
#include "shell/main_window.h"
#include "shell/meme_of_window.h"
#include "shell/program_state.h"
#include "shell/window_parts.h"

namespace {

// The program's window showing template 27 with its box at the given size.
struct BenchWindow {
    explicit BenchWindow(int boxSide) : window(state) {
        window.show();
        qc::WindowParts& ui = window.parts();
        {
            const QSignalBlocker quiet(ui.picture.templateList);
            ui.picture.templateList->setCurrentRow(27);
        }
        qc::OnTemplateSelected(ui.picture);
        ui.picture.box->setBoxWidth(boxSide);
        ui.picture.box->setBoxHeight(boxSide);
        QCoreApplication::processEvents();
    }
    qc::ProgramState state;
    qc::MainWindow window;
};

// Goal: at most 45 ms for the whole PictureSnapshot of a box zoomed to 3000 × 3000.
void BM_SnapshotOfZoomedBox(benchmark::State& state) {
    BenchWindow w(3000);
    for (auto _ : state) {
        auto bytes = qc::MemeBmpBytes(qc::MemeOfWindow(w.window.parts()));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_SnapshotOfZoomedBox)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Goal: median under 15 ms for a 400 × 400 save: snapshot, JPEG, write, flush and rename.
void BM_SaveOf400Box(benchmark::State& state) {
    BenchWindow w(400);
    QTemporaryDir folder;
    int n = 0;
    for (auto _ : state) {
        auto path = qc::SaveMemeAs(qc::MemeOfWindow(w.window.parts()), folder.path().toStdString(),
                                   "save " + std::to_string(++n));
        if (!path) state.SkipWithError(path.error().c_str());
    }
}
BENCHMARK(BM_SaveOf400Box)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A 120-frame 480 × 480 photographic GIF, captioned, saved with 保存到桌面 while it plays.
// Goal: the click holds the window for under 5 ms (the frames are encoded off its thread);
// the whole save is reported beside it, the playing box sharing the processor with it.
void BM_AnimatedSave(benchmark::State& state) {
    QTemporaryDir home;
    const QString gif = home.filePath("photo.gif");
    if (QProcess::execute("bash", {QStringLiteral(QC_MAKE_PHOTO_GIF), "480", "480", "120", gif}) !=
        0) {
        state.SkipWithError("could not make the GIF (ImageMagick missing?)");
        return;
    }
    QFile file(gif);
    if (!file.open(QIODevice::ReadOnly)) return state.SkipWithError("no GIF");
    qputenv("HOME", home.path().toUtf8());
    BenchWindow w(480);
    qc::WindowParts& ui = w.window.parts();
    ui.picture.box->assignPicture(file.readAll());
    ui.caption.label->setCaptionText(QStringLiteral("测试一下"));
    double clickMs = 0;
    for (auto _ : state) {
        QElapsedTimer click;
        click.start();
        qc::OnSaveClicked(ui.exports);
        clickMs += double(click.nsecsElapsed()) / 1e6;
        while (ui.exports.saveButton->text() != QStringLiteral("保存成功!!") &&
               ui.exports.saveButton->text() != QStringLiteral("保存失败!!"))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (ui.exports.saveButton->text() != QStringLiteral("保存成功!!"))
            return state.SkipWithError("the save failed");
        ui.exports.saveButton->setText(QString());
    }
    state.counters["click_ms"] = benchmark::Counter(clickMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AnimatedSave)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qc::SubstituteFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
