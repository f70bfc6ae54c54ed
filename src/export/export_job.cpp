/*
 * Runs an export's work on its own thread and posts progress and the outcome back to the job's
 * thread as queued calls. The last of these calls clears the running flag, joins the thread, runs
 * onFinished and deletes the job.
 */
#include "export/export_job.h"

namespace qc {

ExportJob::ExportJob(Work work, WhenDropped whenDropped, QObject* parent)
    : QObject(parent), m_work(std::move(work)), m_whenDropped(whenDropped) {}

ExportJob::~ExportJob() {
    // With Cancel, every later progress call returns false, so the work can stop before the join;
    // with Finish, the join waits for the whole file.
    if (m_whenDropped == WhenDropped::Cancel) m_cancelled = true;
    // Joined before QObject's destructor drops the reports still queued for this object.
    if (m_thread.joinable()) m_thread.join();
}

void ExportJob::start() {
    if (m_running) return;
    m_running = true;
    m_thread = std::thread([this] {
        const Progress progress = [this](int percent) {
            // The exchange drops repeats: a percent equal to the last one posts nothing.
            if (m_lastPercent.exchange(percent) != percent)
                QMetaObject::invokeMethod(
                    this,
                    [this, percent] {
                        // m_running is checked because a report still queued may arrive after the
                        // finishing call has cleared it.
                        if (m_running && onProgress) onProgress(percent);
                    },
                    Qt::QueuedConnection);
            return !m_cancelled.load();
        };
        // The work learns of a cancel only through the false that progress returns.
        Result<std::string> outcome = m_work(progress);
        QMetaObject::invokeMethod(
            this,
            [this, outcome = std::move(outcome)] {
                m_running = false;
                // The join is needed because the thread may still be unwinding after it posted
                // this call.
                if (m_thread.joinable()) m_thread.join();
                if (onFinished) onFinished(outcome);
                deleteLater();
            },
            Qt::QueuedConnection);
    });
}

ExportJob* RunningJob(QObject* owner) {
    for (ExportJob* job : owner->findChildren<ExportJob*>(Qt::FindDirectChildrenOnly))
        if (job->isRunning()) return job;
    return nullptr;
}

}  // namespace qc
