/*
 * Runs the day's backup on a low-priority worker thread and tells the user of a failure on the GUI
 * thread. start reads the database path and backup place on the caller's thread and copies them
 * into the worker. The worker calls DailyBackup::MakeIfDue with a pointer to m_cancel; a DbError
 * or std::exception becomes a reason that is queued to the application object for showFailure. The
 * destructor raises m_cancel and waits without limit, so the worker never outlives the object it
 * captures.
 */
#include "app/DailyBackupRun.h"

#include "base/DbError.h"
#include "base/MsgBox.h"
#include "base/modMain.h"
#include "data/DailyBackup.h"

#include <QCoreApplication>
#include <QThread>

namespace modMain {
namespace {

void showFailure(const QString &folder, const QString &reason)
{
    const QString crlf = QLatin1String(CRLF);
    // It comes while the clerk may be typing: an Enter meant for the document must not close it.
    modUI::MsgNotice(QStringLiteral("今天的自動備份沒有完成。") + crlf + crlf
                         + QStringLiteral("備份資料夾：") + folder + crlf
                         + QStringLiteral("原因：") + reason + crlf + crlf
                         + QStringLiteral("下次啟動時會再備份一次。"),
                     modUI::Exclamation | modUI::OKOnly, QStringLiteral("自動備份"));
}

} // namespace

DailyBackupRun::DailyBackupRun() = default;

DailyBackupRun::~DailyBackupRun()
{
    // Raised before the wait so MakeIfDue can see it, and so a failure that ends because of it
    // posts no message.
    m_cancel = true;
    wait(-1);
}

void DailyBackupRun::start(const QDateTime &now)
{
    const QString database = DailyBackup::DatabasePath(ConnectString);
    // An empty path starts no thread; a second call while m_thread exists does nothing, so each
    // object runs at most one backup.
    if (database.isEmpty() || m_thread)
        return;
    const DailyBackup::Place place = DailyBackup::ReadPlace(database);
    m_thread.reset(QThread::create([this, database, place, now] {
        QString reason;
        try {
            // A normal return, whether or not a backup was due, ends the thread without a message.
            DailyBackup::MakeIfDue(database, place, now, &m_cancel);
            return;
        } catch (const DbError &error) {
            reason = error.description();
        } catch (const std::exception &error) {
            reason = QString::fromUtf8(error.what());
        }
        // Checked after the catch, so a backup stopped by the destructor is not reported as a
        // failure.
        if (!m_cancel)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [folder = place.folder, reason] { showFailure(folder, reason); },
                Qt::QueuedConnection);
    }));
    m_thread->start(QThread::LowPriority);
}

bool DailyBackupRun::wait(int milliseconds)
{
    // With no thread it answers true at once; any negative time waits forever.
    return !m_thread
        || m_thread->wait(milliseconds < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                           : QDeadlineTimer(milliseconds));
}

} // namespace modMain
