#pragma once

#include <QDateTime>

#include <atomic>
#include <memory>

class QThread;

namespace modMain {

// The day's automatic backup of the embedded database, made on a worker thread with its own
// connection while the clerk works; a failure is said once, and the program goes on.
class DailyBackupRun
{
public:
    DailyBackupRun();
    // Stops a backup still running: nothing half-written is left, and the next start tries again.
    ~DailyBackupRun();
    DailyBackupRun(const DailyBackupRun &) = delete;
    DailyBackupRun &operator=(const DailyBackupRun &) = delete;

    // Nothing for a database server.
    void start(const QDateTime &now = QDateTime::currentDateTime());
    // Whether the backup has ended within the time.
    bool wait(int milliseconds);

private:
    std::unique_ptr<QThread> m_thread;
    std::atomic_bool m_cancel{false};
};

} // namespace modMain
