#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "base/result.h"

namespace qc {

// One export running off the window's thread, so the window stays alive (and a GIF keeps
// playing) while it encodes. The work is told nothing about widgets: it gets what it needs
// captured beforehand. Progress and the outcome come back on the thread that started the job.
class ExportJob : public QObject {
    Q_OBJECT
  public:
    // Reports how far the work is (0–100); false once the job is being cancelled.
    using Progress = std::function<bool(int percent)>;
    using Work = std::function<Result<std::string>(const Progress&)>;
    // What closing the window does to a job still running: a save finishes its file (the
    // user asked for it), a copy stops (no clipboard outlives the program) and leaves nothing.
    enum class WhenDropped { Finish, Cancel };

    ExportJob(Work work, WhenDropped whenDropped, QObject* parent);
    ~ExportJob() override;

    // Runs the work once; the job deletes itself after onFinished.
    void start();
    bool isRunning() const { return m_running; }

    std::function<void(int percent)> onProgress;
    std::function<void(const Result<std::string>&)> onFinished;

  private:
    Work m_work;
    WhenDropped m_whenDropped;
    std::thread m_thread;
    std::atomic<bool> m_cancelled{false};
    std::atomic<int> m_lastPercent{-1};
    bool m_running = false;
};

// The job running under `owner`, if any.
ExportJob* RunningJob(QObject* owner);

}  // namespace qc
