// Backing up a busy database while a workstation saves documents: how long the copy and its
// check take beside `cp` of the same file, and how long a save waits meanwhile.
//
//   bench_backup FILE [FOLDER]
//
// FILE is copied into FOLDER (default: the system's temporary folder) and only that copy is
// written to; every backup goes to FOLDER too.

#include "base/DbError.h"
#include "data/SqliteBackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Save
{
    double at; // seconds since the workstation began
    double ms;
};

// One workstation saving a delivery of six lines every 20 ms on a connection of its own.
class SavingWorkstation
{
public:
    explicit SavingWorkstation(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_db, 10000);
        m_clock.start();
        m_thread = std::thread([this] {
            while (m_running) {
                const double at = now();
                save();
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_saves.push_back({at, (now() - at) * 1000});
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~SavingWorkstation()
    {
        m_running = false;
        m_thread.join();
        sqlite3_close(m_db);
    }

    double now() const { return m_clock.nsecsElapsed() / 1e9; }
    // The times of the saves begun between two moments, in milliseconds.
    std::vector<double> waits(double from, double to)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // a save under way ends
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<double> found;
        for (const Save &save : m_saves)
            if (save.at >= from && save.at < to)
                found.push_back(save.ms);
        return found;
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
    QElapsedTimer m_clock;
    std::atomic_bool m_running{true};
    std::mutex m_mutex;
    std::vector<Save> m_saves;
    qint64 m_saved = 0;
    std::thread m_thread;
};

// The best of three: the file is in the page cache from the first on.
double copyWithCp(const QString &from, const QString &to, bool sync)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        QProcess::execute(QStringLiteral("cp"), {from, to});
        if (sync)
            QProcess::execute(QStringLiteral("sync"), {to});
        best = std::min(best, timer.nsecsElapsed() / 1e9);
        QFile::remove(to);
    }
    return best;
}

void printRow(const char *what, double seconds, double cp, std::vector<double> waits)
{
    std::sort(waits.begin(), waits.end());
    const auto share = [&waits](double part) {
        return waits.empty() ? 0 : waits[size_t(part * double(waits.size() - 1))];
    };
    if (seconds > 0)
        std::printf("%-58s %7.2f s %6.1f x cp", what, seconds, seconds / cp);
    else
        std::printf("%-58s %9s %11s", what, "", "");
    std::printf("   saves %4zu  median %5.1f ms  99%% %6.1f ms  longest %6.1f ms\n",
                waits.size(), share(0.5), share(0.99), share(1));
    std::fflush(stdout);
}

// The copy's and the check's rows of one way of backing up.
void printWay(const char *way, SavingWorkstation &station, double cp, double start,
              double copied, double end)
{
    printRow((QByteArray(way) + ": copy").constData(), copied - start, cp,
             station.waits(start, copied));
    printRow((QByteArray(way) + ": integrity check").constData(), end - copied, cp,
             station.waits(copied, end));
    printRow((QByteArray(way) + ": in all").constData(), end - start, cp,
             station.waits(start, end));
}

void backupWithSteps(SavingWorkstation &station, const QString &work, const QString &out,
                     double cp, int stepPages, int pauseMs, int checkConnections)
{
    SqliteBackup::Options options;
    options.stepPages = stepPages;
    options.pauseMs = pauseMs;
    options.checkConnections = checkConnections;
    double copied = 0;
    options.progress = [&](SqliteBackup::Stage stage, int) {
        if (stage == SqliteBackup::Stage::Checking && copied == 0)
            copied = station.now();
    };
    const double start = station.now();
    try {
        SqliteBackup::Backup(work, out, options);
    } catch (const DbError &error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    const double end = station.now();
    const QByteArray way = "backup, " + QByteArray::number(stepPages) + " pages a step, "
        + QByteArray::number(pauseMs) + " ms between, checked on "
        + QByteArray::number(checkConnections);
    printWay(way.constData(), station, cp, start, copied, end);
    QFile::remove(out);
}

void vacuumInto(SavingWorkstation &station, const QString &work, const QString &out, double cp)
{
    sqlite3 *source = nullptr;
    sqlite3_open_v2(work.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    const double start = station.now();
    sqlite3_exec(source, QByteArray("VACUUM INTO '" + out.toUtf8() + "'").constData(), nullptr,
                 nullptr, nullptr);
    const double copied = station.now();
    sqlite3 *copy = nullptr;
    sqlite3_open_v2(out.toUtf8().constData(), &copy, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(copy, "PRAGMA integrity_check(1)", nullptr, nullptr, nullptr);
    sqlite3_close(copy);
    sqlite3_close(source);
    printWay("VACUUM INTO", station, cp, start, copied, station.now());
    QFile::remove(out);
}

// The online backup in steps without a read transaction held: every save starts it over.
void stepsStartingOver(SavingWorkstation &station, const QString &work, const QString &out)
{
    sqlite3 *source = nullptr;
    sqlite3 *target = nullptr;
    sqlite3_open_v2(work.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(out.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    sqlite3_exec(target, "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr);
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    const double start = station.now();
    int rc = SQLITE_OK;
    int left = -1;
    int restarts = 0;
    while (rc == SQLITE_OK && station.now() - start < 60) {
        rc = sqlite3_backup_step(backup, 256);
        restarts += left >= 0 && sqlite3_backup_remaining(backup) > left;
        left = sqlite3_backup_remaining(backup);
        sqlite3_sleep(5);
    }
    sqlite3_backup_finish(backup);
    sqlite3_close(source);
    sqlite3_close(target);
    std::printf("steps of 256 pages without a held read: %s after %.0f s, %d restarts\n",
                rc == SQLITE_DONE ? "done" : "not done", station.now() - start, restarts);
    QFile::remove(out);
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
    // A write-ahead log left by a run that was stopped would be read into the new copy.
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(work + QLatin1String(suffix));
    QFile::remove(out);
    QProcess::execute(QStringLiteral("cp"), {args.at(1), work});
    std::printf("%s: %.1f MB\n", qPrintable(args.at(1)), QFileInfo(work).size() / 1e6);

    const double cp = copyWithCp(work, out, false);
    std::printf("%-58s %7.2f s\n", "cp", cp);
    std::printf("%-58s %7.2f s\n", "cp, then sync of the copy", copyWithCp(work, out, true));
    {
        SavingWorkstation station(work);
        std::this_thread::sleep_for(std::chrono::seconds(15));
        printRow("saving alone, 15 s", 0, cp, station.waits(0, 15));
        const int processors = std::max(1, QThread::idealThreadCount());
        backupWithSteps(station, work, out, cp, 1024, 0, 1);
        backupWithSteps(station, work, out, cp, 1024, 0, processors);
        backupWithSteps(station, work, out, cp, 256, 5, processors);
        vacuumInto(station, work, out, cp);
        stepsStartingOver(station, work, out);
    }
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(work + QLatin1String(suffix));
    return 0;
}
