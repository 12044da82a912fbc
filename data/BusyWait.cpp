/*
 * Installs a busy handler on a connection that keeps a statement retrying while another connection
 * writes. The timeout is passed as a pointer and read on each retry, so later changes to it take
 * effect. The first try starts a clock shared by all connections and shows the busy pointer.
 */
#include "data/BusyWait.h"

#include "base/WaitPointer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <sqlite3.h>

namespace {

void showBusyPointer()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) || modUI::IsHourglass())
        return;
    modUI::SetHourglass(true);
    // The statement holds the thread: the pointer goes once events are taken again.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { modUI::SetHourglass(false); });
}

int waitWhileBusy(void *timeoutMs, int tries)
{
    static QElapsedTimer since;
    if (tries == 0) {
        since.start();
        showBusyPointer();
    }
    if (since.elapsed() >= *static_cast<const int *>(timeoutMs))
        return 0;
    // Waits 1, 2, 4 and 8 ms, then 10 ms on each later try; returning 0 makes SQLite give up with
    // SQLITE_BUSY.
    sqlite3_sleep(tries < 4 ? 1 << tries : 10);
    return 1;
}

} // namespace

void InstallBusyWait(sqlite3 *db, const int *timeoutMs)
{
    sqlite3_busy_handler(db, waitWhileBusy, const_cast<int *>(timeoutMs));
}
