// Backing up a busy database while a workstation saves documents: how long the copy takes
// beside `cp` of the same file, and the longest a save waits meanwhile.
//
//   bench_backup FILE [FOLDER]
//
// FILE is copied into FOLDER (default: the system's temporary folder) and only the copy is
// written to; every backup goes to FOLDER too.

#include "base/DbError.h"
#include "data/SqliteBackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// One workstation saving a delivery of six lines every 20 ms on a connection of its own.
class SavingWorkstation
{
public:
    explicit SavingWorkstation(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_db, 10000);
    }
    ~SavingWorkstation()
    {
        stop();
        sqlite3_close(m_db);
    }

    void start()
    {
        m_waits.clear();
        m_running = true;
        m_thread = std::thread([this] {
            while (m_running) {
                QElapsedTimer timer;
                timer.start();
                save();
                m_waits.push_back(timer.nsecsElapsed() / 1e6);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    // The saves' times in milliseconds since start().
    std::vector<double> stop()
    {
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
        return m_waits;
    }

private:
    void save()
    {
        const QByteArray number = "BENCH" + QByteArray::number(++m_saved);
        QByteArray sql = "BEGIN IMMEDIATE;";
        for (int item = 1; item <= 6; ++item)
            sql += "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, "
                   "MeasurementUnitID, Price, Qty) VALUES ('" + number + "', "
                + QByteArray::number(item) + ", 'P001', 5, 12.5, 3);";
        sql += "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) VALUES ('"
            + number + "', '2025-01-01 00:00:00', 'C001', 1); COMMIT;";
        if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "save failed: %s\n", sqlite3_errmsg(m_db));
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }

    sqlite3 *m_db = nullptr;
    std::thread m_thread;
    std::atomic_bool m_running{false};
    std::vector<double> m_waits;
    qint64 m_saved = 0;
};

double seconds(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e9; }

double copyWithCp(const QString &from, const QString &to)
{
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(QStringLiteral("cp"), {from, to});
    const double taken = seconds(timer);
    QFile::remove(to);
    return taken;
}

void printWaits(const char *what, double total, double cp, std::vector<double> waits)
{
    std::sort(waits.begin(), waits.end());
    const double median = waits.empty() ? 0 : waits[waits.size() / 2];
    const double longest = waits.empty() ? 0 : waits.back();
    if (total > 0)
        std::printf("%-44s %7.2f s %6.1f x cp", what, total, total / cp);
    else
        std::printf("%-44s %9s %11s", what, "", "");
    std::printf("   saves %4zu  median %6.1f ms  longest %6.1f ms\n", waits.size(), median,
                longest);
    std::fflush(stdout);
}

// The online backup in steps without a read transaction of its own: every save starts it over.
double backupStartingOver(const QString &from, const QString &to, int *restarts)
{
    sqlite3 *source = nullptr;
    sqlite3 *target = nullptr;
    sqlite3_open_v2(from.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(to.toUtf8().constData(), &target,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(target, "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    timer.start();
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    int rc = SQLITE_OK;
    int lastLeft = -1;
    *restarts = 0;
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        rc = sqlite3_backup_step(backup, 256);
        const int left = sqlite3_backup_remaining(backup);
        *restarts += lastLeft >= 0 && left > lastLeft;
        lastLeft = left;
        if (seconds(timer) > 120)
            break;
        sqlite3_sleep(5);
    }
    sqlite3_backup_finish(backup);
    sqlite3_close(source);
    sqlite3_close(target);
    QFile::remove(to);
    return rc == SQLITE_DONE ? seconds(timer) : -1;
}


void measure(const QString &work, const QString &out, double cp)
{
    SavingWorkstation workstation(work);
    workstation.start();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    printWaits("saving alone, 3 s", 0, cp, workstation.stop());

    struct Way
    {
        const char *name;
        int stepPages;
        int pauseMs;
    };
    for (const Way &way : {Way{"backup, 1024 pages a step", 1024, 0},
                           Way{"backup, 256 pages a step, 5 ms between", 256, 5}}) {
        SqliteBackup::Options options;
        options.stepPages = way.stepPages;
        options.pauseMs = way.pauseMs;
        QElapsedTimer timer;
        double copied = 0;
        options.progress = [&](SqliteBackup::Stage stage, int) {
            if (stage == SqliteBackup::Stage::Checking && copied == 0)
                copied = seconds(timer);
        };
        workstation.start();
        timer.start();
        try {
            SqliteBackup::Backup(work, out, options);
        } catch (const DbError &error) {
            std::fprintf(stderr, "%s\n", error.what());
        }
        const double total = seconds(timer);
        const std::vector<double> waits = workstation.stop();
        printWaits(QByteArray(way.name).append(": copy").constData(), copied, cp, waits);
        printWaits(QByteArray(way.name).append(": copy and integrity check").constData(), total,
                   cp, waits);
        QFile::remove(out);
    }

    {
        sqlite3 *source = nullptr;
        sqlite3_open_v2(work.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
        workstation.start();
        QElapsedTimer timer;
        timer.start();
        sqlite3_exec(source, QByteArray("VACUUM INTO '" + out.toUtf8() + "'").constData(),
                     nullptr, nullptr, nullptr);
        const double vacuum = seconds(timer);
        sqlite3 *copy = nullptr;
        sqlite3_open_v2(out.toUtf8().constData(), &copy, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(copy, "PRAGMA integrity_check(1)", nullptr, nullptr, nullptr);
        sqlite3_close(copy);
        const double total = seconds(timer);
        const std::vector<double> waits = workstation.stop();
        sqlite3_close(source);
        printWaits("VACUUM INTO", vacuum, cp, waits);
        printWaits("VACUUM INTO and integrity check", total, cp, waits);
        QFile::remove(out);
    }

    workstation.start();
    int restarts = 0;
    const double startingOver = backupStartingOver(work, out, &restarts);
    const std::vector<double> waits = workstation.stop();
    if (startingOver < 0)
        std::printf("steps without a held read: not done in 120 s, %d restarts\n", restarts);
    else
        printWaits(QByteArray("steps without a held read, restarts: ")
                       .append(QByteArray::number(restarts)).constData(),
                   startingOver, cp, waits);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fputs("usage: bench_backup FILE [FOLDER]\n", stderr);
        return 2;
    }
    const QString folder = args.size() > 2 ? args.at(2) : QDir::tempPath();
    const QString work = folder + QStringLiteral("/bench-backup-work.db");
    const QString out = folder + QStringLiteral("/bench-backup-out.db");
    QFile::remove(work);
    QFile::remove(out);
    QProcess::execute(QStringLiteral("cp"), {args.at(1), work});
    std::printf("%s: %.1f MB\n", qPrintable(args.at(1)), QFileInfo(work).size() / 1e6);

    const double cp = std::min(copyWithCp(work, out), copyWithCp(work, out));
    std::printf("%-44s %7.2f s\n", "cp of the file (best of two)", cp);
    measure(work, out, cp);
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(work + QLatin1String(suffix));
    return 0;
}
