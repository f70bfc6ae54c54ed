// Paste of a 12-megapixel PNG, from the clipboard to the window's first painted frame, against
// our PNG reader decoding the same bytes. Both are this thread's CPU time, fastest of several
// runs taken alternately. Usage: bench_paste [repetitions]
#include <time.h>

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMimeData>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "export/bmp_snapshot.h"
#include "export/png_writer.h"
#include "picture/formats/picture_decoder.h"
#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "picture/picture_commands.h"
#include "picture/picture_handlers.h"
#include "shell/main_window.h"
#include "shell/program_state.h"

namespace {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs `a` and `b` alternately so both see the same machine load; `before` readies each run of
// `a` untimed. Gives their fastest times.
std::pair<double, double> Compare(int rounds, const std::function<void()>& before,
                                  const std::function<void()>& a, const std::function<void()>& b) {
    double bestA = 1e300, bestB = 1e300;
    for (int i = 0; i <= rounds; ++i) {
        before();
        double start = ThreadCpuMs();
        a();
        const double ta = ThreadCpuMs() - start;
        start = ThreadCpuMs();
        b();
        const double tb = ThreadCpuMs() - start;
        if (i == 0) continue;  // the first round only warms the caches
        bestA = std::min(bestA, ta);
        bestB = std::min(bestB, tb);
    }
    return {bestA, bestB};
}

// A photo-like opaque picture: smooth colour fields with some noise, as a camera or a screenshot
// of a photo gives.
qc::Bitmap Photo(int width, int height) {
    qc::Bitmap b = qc::Bitmap::Create(width, height).value();
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int n = int(noise >> 28) - 8;
            b.row(y)[x] = qc::Rgb(
                std::uint32_t(std::clamp(x * 255 / width + n, 0, 255)),
                std::uint32_t(std::clamp(y * 255 / height + n, 0, 255)),
                std::uint32_t(std::clamp((x + y) * 127 / (width + height) + 64 + n, 0, 255)));
        }
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    const auto png = qc::EncodePng(qc::ViewOf(Photo(4000, 3000)), false).value();
    const QByteArray bytes(reinterpret_cast<const char*>(png.data()), qsizetype(png.size()));
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), bytes);
    QGuiApplication::clipboard()->setMimeData(data);

    qc::ProgramState state;
    qc::MainWindow window(state);
    window.show();
    app.processEvents();
    qc::WindowParts& ui = window.parts();

    const auto [paste, decode] = Compare(
        rounds,
        [&] {
            // A template in the box, so each paste replaces a picture as the user's would.
            ui.picture.templateList->setCurrentRow(27);
            qc::OnTemplateSelected(ui.picture);
            window.repaint();
        },
        [&] {
            qc::OnPastePicture(ui.picture);
            window.repaint();
            if (ui.picture.box->width() != 4000) std::abort();
        },
        [&] {
            if (!qc::DecodePicture({png.data(), png.size()})) std::abort();
        });
    std::printf("thread CPU time, fastest of %d runs\n", rounds);
    const std::string label = "12 MP PNG (" + std::to_string(png.size() / 1024) + " KB)";
    std::printf("%-36s %10s %10s %8s\n", label.c_str(), "paste ms", "decode ms", "ratio");
    std::printf("%-36s %10.2f %10.2f %7.3fx\n", "clipboard to first painted frame", paste, decode,
                paste / decode);
    return 0;
}
