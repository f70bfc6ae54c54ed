#pragma once

#include <QGuiApplication>
#include <optional>

namespace qc {

// The application a windowless command draws with: the offscreen platform, so no display is
// needed; Qt's own diagnostics (a missing XDG_RUNTIME_DIR under cron or a service, font-database
// notes) kept off stderr, where scripts and logs read ours, except a fatal one; and the
// program's font faces and controls' font, so text measures and draws as in the window.
class CliApplication {
  public:
    explicit CliApplication(char* program);
    QGuiApplication& app() { return *m_app; }

  private:
    int m_argc = 1;
    char* m_argv[2];
    std::optional<QGuiApplication> m_app;
};

}  // namespace qc
