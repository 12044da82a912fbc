#include "data/SqliteBackup.h"

#include "base/DbError.h"
#include "data/IntegrityCheck.h"
#include "data/PartialFile.h"
#include "data/SqliteEngine.h"
#include "data/SqlTrace.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace SqliteBackup {
namespace {

const QLatin1String Source("SQLite backup");

[[noreturn]] void fail(const QString &message)
{
    throw DbError(DbError::CommandFailed, message, Source);
}

// What a failed call means to whoever reads it; a path follows.
QString reason(int code)
{
    switch (code & 0xff) {
    case SQLITE_FULL: return QStringLiteral("磁碟空間不足：");
    case SQLITE_IOERR: return QStringLiteral("讀寫檔案失敗（磁碟已滿或損壞）：");
    case SQLITE_NOTADB: return QStringLiteral("這個檔案不是資料庫檔案：");
    case SQLITE_CORRUPT: return QStringLiteral("資料庫檔案已損毀：");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("資料庫檔案被其他程式鎖定中：");
    case SQLITE_INTERRUPT: return QStringLiteral("工作已中止：");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY: return QStringLiteral("無法開啟檔案：");
    default: return QString::fromUtf8(sqlite3_errstr(code)) + QStringLiteral("：");
    }
}

QString folderOf(const QString &path) { return QFileInfo(path).absolutePath(); }

// A connection of this file's own, closed however the work ends.
class Database
{
public:
    Database(const QString &path, int flags) : m_path(path)
    {
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
            fail(reason(rc) + path);
        }
        sqlite3_extended_result_codes(m_db, 1);
    }
    ~Database() { sqlite3_close_v2(m_db); }
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    sqlite3 *handle() const { return m_db; }
    const QString &path() const { return m_path; }
    int tryExec(const char *sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    void exec(const char *sql)
    {
        if (const int rc = tryExec(sql); rc != SQLITE_OK)
            fail(reason(rc) + m_path);
    }
    // The first column of each row.
    QStringList column(const QByteArray &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr);
        QStringList values;
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
                values << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            fail(reason(rc) + m_path);
        return values;
    }
    void close()
    {
        const int rc = sqlite3_close(m_db);
        m_db = nullptr;
        if (rc != SQLITE_OK)
            fail(reason(rc) + m_path);
    }

private:
    QString m_path;
    sqlite3 *m_db = nullptr;
};

// A file that is only read keeps its journal mode and is held to reading (query_only). It is
// opened for writing where it may be, so that the last connection out of a file in WAL mode
// removes the journals, which a read-only connection leaves behind.
int readingFlags(const QString &path)
{
    return SqliteEngine::fileWritable(path) && SqliteEngine::folderWritable(path)
        ? SQLITE_OPEN_READWRITE
        : SQLITE_OPEN_READONLY;
}

const QStringList JournalSuffixes{QStringLiteral("-journal"), QStringLiteral("-wal"),
                                  QStringLiteral("-shm")};

void removeWithJournals(const QString &path)
{
    QFile::remove(path);
    for (const QString &suffix : JournalSuffixes)
        QFile::remove(path + suffix);
}

void checkFolder(const QString &path) { PartialFile::checkFolder(path, Source); }

void checkDatabaseFile(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        fail(QStringLiteral("找不到資料庫檔案：") + path);
    if (!file.isFile())
        fail(QStringLiteral("這是資料夾，不是資料庫檔案：") + path);
    if (file.size() == 0)
        fail(QStringLiteral("資料庫檔案是空的（0 位元組）：") + path);
}

// Whether a file begins as every SQLite database does; a damaged database still does.
bool looksLikeDatabase(const QString &path)
{
    QFile file(path);
    // One that can't be read is left to SQLite, which names the reason.
    return !file.open(QIODevice::ReadOnly) || file.read(16) == QByteArray("SQLite format 3", 16);
}

// Reading damage is the source's, anything else the destination's.
bool readFailure(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || code == SQLITE_IOERR_READ
        || code == SQLITE_IOERR_SHORT_READ;
}

void copyPages(Database &from, Database &to, const Options &options, bool syncEachStep)
{
    sqlite3_backup *backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!backup)
        fail(QString::fromUtf8(sqlite3_errmsg(to.handle())) + QStringLiteral("：") + to.path());
    // One sync of a whole large copy at its end holds the workstations' own syncs up for a long
    // moment; step by step, each waits only for a step's pages.
    sqlite3_file *written = nullptr;
    if (syncEachStep)
        sqlite3_file_control(to.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &written);
    int rc;
    do {
        rc = sqlite3_backup_step(backup, options.stepPages);
        if (written && written->pMethods)
            written->pMethods->xSync(written, SQLITE_SYNC_NORMAL);
        if (options.progress && (rc == SQLITE_OK || rc == SQLITE_DONE)) {
            const int total = sqlite3_backup_pagecount(backup);
            const int left = sqlite3_backup_remaining(backup);
            options.progress(Stage::Copying,
                             total > 0 ? int(100LL * (total - left) / total) : 100);
        }
        if (rc == SQLITE_OK && options.cancel && options.cancel->load())
            rc = SQLITE_INTERRUPT;
        else if (rc == SQLITE_OK && options.pauseMs > 0)
            sqlite3_sleep(options.pauseMs);
    } while (rc == SQLITE_OK);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        fail(reason(rc) + (readFailure(rc) ? from.path() : folderOf(to.path())));
}

// The engine's own words on what is damaged go to the trace, the message says what it means;
// any other failure names the file given, never a hidden copy.
void checkIntegrity(const QString &path, const QString &damaged, const QString &named,
                    const Options &options)
{
    IntegrityCheck::Options check;
    check.connections = options.checkConnections;
    check.cancel = options.cancel;
    if (options.progress)
        check.progress = [&options](int percent) { options.progress(Stage::Checking, percent); };
    const IntegrityCheck::Result result = IntegrityCheck::Run(path, check);
    const int primary = result.code & 0xff;
    if (!result.fault.isEmpty() || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        SqlTrace::failed(result.fault.isEmpty() ? QString::fromUtf8(sqlite3_errstr(result.code))
                                                : result.fault);
        fail(damaged);
    }
    if (result.code != SQLITE_OK)
        fail(reason(result.code) + named);
}

// A restored file read through once, every page in its place.
void quickCheck(Database &db, const QString &damaged, const Options &options)
{
    if (options.progress)
        options.progress(Stage::Checking, 0);
    const QString result = db.column("PRAGMA quick_check(1)").value(0);
    if (result != QLatin1String("ok")) {
        SqlTrace::failed(result);
        fail(damaged);
    }
    if (options.progress)
        options.progress(Stage::Checking, 100);
}

// Documents in a database of the program's; -1 in any other database.
qint64 documentCount(Database &db)
{
    const QStringList heads = db.column(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'OR\\_Head%' "
        "ESCAPE '\\'");
    if (heads.isEmpty())
        return -1;
    qint64 count = 0;
    for (const QString &table : heads)
        count += db.column(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table).toUtf8())
                     .value(0).toLongLong();
    return count;
}

// Removes a file this restore made when the restore did not finish.
struct NewFileGuard
{
    QString path;
    ~NewFileGuard()
    {
        if (!path.isEmpty())
            removeWithJournals(path);
    }
};

} // namespace

void Backup(const QString &source, const QString &destination, const Options &options)
{
    checkDatabaseFile(source);
    checkFolder(destination);
    if (QFileInfo::exists(destination))
        fail(QStringLiteral("備份檔已經存在：") + destination);

    Database from(source, readingFlags(source));
    from.exec("PRAGMA query_only = 1");
    sqlite3_busy_timeout(from.handle(), 5000);
    // One read transaction from the first page to the last: in WAL mode the workstations go on
    // saving beside it, and the copy is the database at one moment instead of starting over
    // after each of their saves.
    from.exec("BEGIN; SELECT count(*) FROM sqlite_master");

    PartialFile partial(destination, Source);
    partial.alsoRemove(JournalSuffixes);
    QFile::setPermissions(partial.path(), QFileInfo(source).permissions());
    Database to(partial.path(), SQLITE_OPEN_READWRITE);
    // A copy that fails is thrown away: it needs no journal.
    to.exec("PRAGMA journal_mode = OFF");
    copyPages(from, to, options, true);
    from.exec("COMMIT");
    from.close();

    // The copy took the source's WAL mark; a backup stands alone as one file.
    to.exec("PRAGMA journal_mode = DELETE");
    to.close();
    // The copy holds the database's pages as they are: a damaged copy is a damaged database.
    checkIntegrity(partial.path(),
                   QStringLiteral("資料庫檔案已損壞，沒有做成備份：") + source +
                       QStringLiteral("\n請用最近一份備份還原資料庫（verdalo-db restore）。"),
                   destination, options);
    partial.putInPlace(destination);
}

void Restore(const QString &backup, const QString &target, bool replace, const Options &options)
{
    checkDatabaseFile(backup);
    const QFileInfo targetFile(target);
    if (targetFile.canonicalFilePath() == QFileInfo(backup).canonicalFilePath())
        fail(QStringLiteral("備份檔和還原的目標是同一個檔案：") + target);
    if (targetFile.exists() && !targetFile.isFile())
        fail(QStringLiteral("這是資料夾，不是資料庫檔案：") + target);
    // A mistyped name must not cost the user a document or a spreadsheet: --replace is for
    // databases only.
    if (targetFile.size() > 0 && !looksLikeDatabase(target))
        fail(QStringLiteral("目標檔不是資料庫檔案，還原不會覆寫它：") + target);
    checkFolder(target);

    const bool existed = targetFile.exists();
    NewFileGuard made{existed ? QString() : target};
    Database to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_busy_timeout(to.handle(), 1000);
    // A program keeps its connection open, and in WAL mode an open connection holds a shared
    // lock on the file until it closes: the exclusive lock is had only when no program, on
    // any workstation, has the file open. It is held until the restore ends.
    to.exec("PRAGMA locking_mode = EXCLUSIVE");
    const int locked = to.tryExec("BEGIN EXCLUSIVE");
    if ((locked & 0xff) == SQLITE_BUSY || (locked & 0xff) == SQLITE_LOCKED)
        fail(QStringLiteral("資料庫檔案正由程式開啟中，請先關閉每一台工作站上的程式再還原：")
             + target);
    if (locked != SQLITE_OK)
        fail(reason(locked) + target);
    qint64 documents = 0;
    if (existed && targetFile.size() > 0) {
        try {
            documents = documentCount(to);
        } catch (const DbError &) {
            documents = -1; // a damaged file: what it holds can't be told
        }
    }
    if (documents != 0 && !replace)
        fail((documents > 0 ? QStringLiteral("目標資料庫已有 %1 張單據：").arg(documents)
                            : QStringLiteral("目標檔不是本系統的資料庫，或已損毀："))
             + target + QStringLiteral("；確定要以備份取代它時，請加上 --replace"));

    Database from(backup, readingFlags(backup));
    from.exec("PRAGMA query_only = 1");
    checkIntegrity(backup, QStringLiteral("備份檔已損毀，不能還原：") + backup, backup, options);
    if (documentCount(from) < 0)
        fail(QStringLiteral("這個檔案不是本系統的資料庫：") + backup);
    to.exec("COMMIT; PRAGMA journal_mode = DELETE");
    copyPages(from, to, options, false);
    quickCheck(to, QStringLiteral("還原後的資料庫未通過檢查：") + target, options);
    to.close();
    made.path.clear();
}

} // namespace SqliteBackup
