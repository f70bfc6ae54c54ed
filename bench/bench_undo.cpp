// Undo of a picture change: a 24 MP photo dropped over another comes back from the kept decoded
// picture, never from its file. Goal: 5 ms.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include "bench_app.h"
#include "picture/drop_target.h"
#include "picture/picture_box.h"
#include "shell/main_window.h"
#include "shell/meme_history.h"
#include "shell/program_state.h"

namespace {

QString Photo(const QTemporaryDir& dir, const char* name, int shift) {
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb((x >> shift) & 255, (y >> 3) & 255, (x ^ y) & 255);
    }
    const QString path = dir.filePath(QString::fromUtf8(name));
    image.save(path, "JPEG", 90);
    return path;
}

void BM_UndoPictureChange24MP(benchmark::State& state) {
    App();
    QTemporaryDir dir;
    qc::ProgramState program;
    qc::MainWindow window(program);
    qc::WindowParts& ui = window.parts();
    emit ui.picture.dropTarget->fileReceived({Photo(dir, "first.jpg", 2)});
    emit ui.picture.dropTarget->fileReceived({Photo(dir, "second.jpg", 4)});
    qc::MemeHistory& history = *ui.history;
    for (auto _ : state) {
        history.undo();
        state.PauseTiming();
        history.redo();
        state.ResumeTiming();
    }
    if (ui.picture.box->decodedPicture().width() != 6000) state.SkipWithError("no 24 MP picture");
}
BENCHMARK(BM_UndoPictureChange24MP)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
