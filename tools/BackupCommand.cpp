/*
 * Backs up and restores a database whose address is either a server or a file. A server source or
 * target goes through ServerBackup; a file goes through SqliteBackup, with a ProgressLine drawing
 * percentages on stderr. The side that must be a file is checked first, so a server address there
 * is refused before any work starts. Each command ends with a line of its timing.
 */
#include "tools/BackupCommand.h"

#include "base/DbError.h"
#include "base/modMain.h"
#include "data/SqliteBackup.h"
#include "tools/NewDatabase.h"
#include "tools/ServerBackup.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

// The percentage of each copy and check on a line of stderr, rewritten as it grows.
class ProgressLine
{
public:
    // Ending the line on destruction means the closing report starts on a fresh line.
    ~ProgressLine() { endLine(); }
    void show(SqliteBackup::Stage stage, int percent)
    {
        // Each new stage starts its own line, so the final copying percentage stays visible above
        // the checking one.
        if (stage != m_stage)
            endLine();
        // Repeated percentages are skipped, so stderr is written only when the number changes.
        if (percent == m_shown)
            return;
        // "\r" is written only when something is already on the line: m_shown is -1 after
        // construction and after endLine.
        std::fprintf(stderr, "%s%s %3d%%", m_shown >= 0 ? "\r" : "",
                     stage == SqliteBackup::Stage::Copying ? "copying" : "checking", percent);
        std::fflush(stderr);
        m_stage = stage;
        m_shown = percent;
    }

private:
    void endLine()
    {
        if (m_shown >= 0)
            std::fputc('\n', stderr);
        m_shown = -1;
    }

    SqliteBackup::Stage m_stage = SqliteBackup::Stage::Copying;
    // -1 means nothing is on the current line.
    int m_shown = -1;
};

// Progress shown, and the check shared by every processor: somebody waits for it.
SqliteBackup::Options showingProgress(ProgressLine &line)
{
    SqliteBackup::Options options;
    // The callback holds a reference to line, so the options must not be used after that
    // ProgressLine is gone.
    options.progress = [&line](SqliteBackup::Stage stage, int percent) {
        line.show(stage, percent);
    };
    // At least one connection, even when the thread count comes back below 1.
    options.checkConnections = std::max(1, QThread::idealThreadCount());
    return options;
}

[[noreturn]] void refuseServerThere(const QString &address)
{
    // The address goes through HideSecrets before it enters the message.
    throw DbError(DbError::CommandFailed,
                  QStringLiteral("這裡要寫檔案，不是資料庫伺服器：") + modMain::HideSecrets(address),
                  QStringLiteral("verdalo-db"));
}

void reportDone(const char *work, const QString &path, const QElapsedTimer &timer)
{
    // The size is that of the finished file, in decimal megabytes.
    std::fprintf(stderr, "%s %s: %.1f MB in %.1f s\n", work, path.toUtf8().constData(),
                 QFileInfo(path).size() / 1e6, timer.elapsed() / 1000.0);
}

} // namespace

void backupDatabase(const QString &source, const QString &destination)
{
    if (isServerAddress(destination))
        refuseServerThere(destination);
    QElapsedTimer timer;
    timer.start();
    if (isServerAddress(source)) {
        ServerBackup::Dump(source, destination);
    } else {
        // The ProgressLine ends with this block, so its newline comes before the report.
        ProgressLine line;
        SqliteBackup::Backup(source, destination, showingProgress(line));
    }
    reportDone("backed up to", destination, timer);
}

void restoreDatabase(const QString &backup, const QString &target, bool replace)
{
    if (isServerAddress(backup))
        refuseServerThere(backup);
    QElapsedTimer timer;
    timer.start();
    if (isServerAddress(target)) {
        ServerBackup::Load(backup, target, replace);
        // A server target has no file to measure, so only the time is reported and the address is
        // hidden.
        std::fprintf(stderr, "restored %s in %.1f s\n",
                     modMain::HideSecrets(target).toUtf8().constData(), timer.elapsed() / 1000.0);
        return;
    }
    {
        ProgressLine line;
        SqliteBackup::Restore(backup, target, replace, showingProgress(line));
    }
    reportDone("restored", target, timer);
}
