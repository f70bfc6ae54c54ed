// The program itself, ending as soon as its window has painted once: what the start-up benchmark
// times, and what the Wayland test runs to see the window come up without any input device.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "shell/program.h"

namespace {

class QuitAfterFirstPaint : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_fired) {
            m_fired = true;
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
        return false;
    }

  private:
    bool m_fired = false;
};

}  // namespace

int main(int argc, char** argv) {
    return qc::RunProgram(argc, argv, [](QWidget& window) {
        window.installEventFilter(new QuitAfterFirstPaint(&window));
    });
}
