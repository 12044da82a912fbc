/*
 * Exercises SqliteBackup's Backup and Restore and IntegrityCheck::Run on real database files made
 * by TestDatabase, with python3 child processes acting as other clients that write to the file or
 * hold it open. FillDocuments seeds 2000 heads whose line count follows from their number, so
 * plain SQL can tell whether a copy holds only whole documents. plainQuery reads such figures
 * through a separate process, not through the program's own connection. Failures come back from
 * DbError through failureOf and are matched on fragments of their text. Each failing case also
 * checks what is left in the folder or target afterwards.
 */
#include "base/DbError.h"
#include "data/IntegrityCheck.h"
#include "data/SqliteBackup.h"
#include "tests/support/TableFigures.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

// Backups and restores of the embedded file, on real files, while other clients use them.
class tst_Backup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void backupWhileAnotherProcessSaves();
    void restoreRoundTrip();
    void restoreRefusals_data();
    void restoreRefusals();
    void failedBackupLeavesNoFile_data();
    void failedBackupLeavesNoFile();
    void cancelledBackupLeavesNoFile_data();
    void cancelledBackupLeavesNoFile();
    void restoreSaysHowFarItsChecksAre();
    void checkFindsWhatIntegrityCheckFinds_data();
    void checkFindsWhatIntegrityCheckFinds();
};

namespace {

// Document n has n % 7 + 1 lines, whoever wrote it: a copy can be checked line by line.
const char FillDocuments[] =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
    "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) "
    "SELECT printf('F%06d', i), '2024-01-01 00:00:00', 'C001', 1 FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000), "
    "k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < 7) "
    "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Price, Qty) "
    "SELECT printf('F%06d', i), j, printf('P%03d', j), 5, i * 0.5, j * 1.25 FROM n, k "
    "WHERE j <= i % 7 + 1;";

// Saves documents, lines before their head as the program may, until the stop file appears.
const char SavingClient[] =
    "import os, sqlite3, sys, time\n"
    "db = sqlite3.connect(sys.argv[1], timeout=10, isolation_level=None)\n"
    "print('saving', flush=True)\n"
    "i, end = 0, time.time() + 30\n"
    "while not os.path.exists(sys.argv[2]) and time.time() < end:\n"
    "    number = 'W%06d' % i\n"
    "    db.execute('BEGIN IMMEDIATE')\n"
    "    for j in range(1, i % 7 + 2):\n"
    "        db.execute('INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, '\n"
    "                   'MeasurementUnitID, Price, Qty) VALUES (?, ?, ?, 5, 1.5, ?)',\n"
    "                   (number, j, 'P%03d' % j, j))\n"
    "    db.execute(\"INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) \"\n"
    "               \"VALUES (?, '2024-02-01 00:00:00', 'C001', 1)\", (number,))\n"
    "    db.execute('COMMIT')\n"
    "    i += 1\n"
    "print(i, flush=True)\n";

// Holds the file open as a program on another workstation does, until it is ended.
const char HoldingClient[] =
    "import sqlite3, sys, time\n"
    "db = sqlite3.connect(sys.argv[1])\n"
    "db.execute('SELECT count(*) FROM OR_HeadOutOrder').fetchone()\n"
    "print('open', flush=True)\n"
    "time.sleep(60)\n";

// Empty when python3 is not on the search path; the tests that need a second client skip in that
// case.
QString python()
{
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// The first value a statement gives, asked by a plain SQLite client in a process of its own.
QString plainQuery(const QString &path, const QString &sql)
{
    // Prints fetchone()[0] and returns the trimmed output, so a count of 2000 comes back as the
    // string "2000" without its newline.
    QProcess query;
    query.start(python(), {QStringLiteral("-c"),
                           QStringLiteral("import sqlite3, sys\n"
                                          "print(sqlite3.connect(sys.argv[1]).execute("
                                          "sys.argv[2]).fetchone()[0])"),
                           path, sql});
    // Waits with QProcess's default timeout; an unfinished process leaves whatever output it has
    // written so far.
    query.waitForFinished();
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

// Counts heads only; both python clients and FillDocuments write a head with its lines, so this
// count moves by whole documents.
qint64 documents(const QString &path)
{
    // If the query prints nothing, toLongLong of an empty string gives 0.
    return plainQuery(path, QStringLiteral("SELECT count(*) FROM OR_HeadOutOrder")).toLongLong();
}

QStringList folderListing(const QString &folder)
{
    // Hidden is included so a leftover file whose name starts with a dot still shows in the
    // listing.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Returns an empty string when the work ends without throwing; only DbError is caught here, so any
// other exception escapes to the test framework.
QString failureOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const DbError &error) {
        return error.description();
    }
    return {};
}

} // namespace

// A copy taken in small steps while another process saves documents the whole time: the copy
// is sound and holds whole documents only, as the database stood at one moment.
void tst_Backup::backupWhileAnotherProcessSaves()
{
    if (python().isEmpty())
        QSKIP("python3 is not installed");
    TestDatabase db;
    db.exec(QString::fromLatin1(FillDocuments));
    QTemporaryDir folder;
    const QString stop = folder.filePath(QStringLiteral("stop"));
    QProcess client;
    client.start(python(), {QStringLiteral("-c"), QString::fromLatin1(SavingClient), db.path(),
                            stop});
    // The client prints its first line once its connection is open; the short wait lets a few
    // commits land, so the copy starts while saving is under way.
    QVERIFY(client.waitForReadyRead(10000));
    QTest::qWait(100);

    // before and after bracket the backup; a copy of one moment must hold a count between them.
    const qint64 before = documents(db.path());
    const QString copy = folder.filePath(QStringLiteral("copy.db"));
    SqliteBackup::Options options;
    // Eight pages per step with a 2 ms pause spreads the copy over many of the client's commits.
    options.stepPages = 8;
    options.pauseMs = 2;
    SqliteBackup::Backup(db.path(), copy, options);
    const qint64 after = documents(db.path());
    QTest::qWait(300);
    // A count that still grows after the copy shows the client was saving throughout, not finished
    // before the copy began.
    QVERIFY2(documents(db.path()) > after, "the copy was done only once the saving had ended");
    // Creating the stop file ends the client's loop; it prints how many documents it saved and
    // exits.
    QFile(stop).open(QIODevice::WriteOnly);
    QVERIFY(client.waitForFinished(20000));
    QVERIFY2(after > before, "no document was saved while the copy was taken");

    QCOMPARE(plainQuery(copy, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    const qint64 copied = documents(copy);
    QVERIFY2(copied >= before && copied <= after,
             qPrintable(QStringLiteral("%1 documents, %2 to %3 in the file meanwhile")
                            .arg(copied).arg(before).arg(after)));
    // Every head must have number % 7 + 1 lines, e.g. F000010 has 10 % 7 + 1 = 4; the client's W
    // numbers follow the same rule, since range(1, i % 7 + 2) gives i % 7 + 1 lines. substr drops
    // the letter before the digits.
    QCOMPARE(plainQuery(copy, QStringLiteral(
                                  "SELECT count(*) FROM OR_HeadOutOrder h WHERE (SELECT count(*) "
                                  "FROM OR_DetailOutOrder d WHERE d.OrderID = h.OrderID) "
                                  "<> CAST(substr(h.OrderID, 2) AS INTEGER) % 7 + 1")),
             QStringLiteral("0"));
    // The client inserts the lines before their head inside one transaction, so lines without a
    // head would mean the copy caught a transaction half done.
    QCOMPARE(plainQuery(copy, QStringLiteral("SELECT count(*) FROM OR_DetailOutOrder d WHERE NOT "
                                             "EXISTS (SELECT 1 FROM OR_HeadOutOrder h WHERE "
                                             "h.OrderID = d.OrderID)")),
             QStringLiteral("0"));
    // Only the copy and the stop file may remain: no journal or temporary file is left beside the
    // copy.
    QCOMPARE(folderListing(folder.path()), QStringList({QStringLiteral("copy.db"),
                                                        QStringLiteral("stop")}));
}

// file → backup → restore: the restored file opens in the program with every table's count
// and sums as they were.
void tst_Backup::restoreRoundTrip()
{
    TestDatabase db;
    db.exec(QString::fromLatin1(FillDocuments));
    // Figures are taken before the backup and compared after the restore; the check on
    // OR_HeadOutOrder below shows the seeded rows are among them.
    const QStringList figures = TableFigures(db.path());
    QTemporaryDir folder;
    const QString backup = folder.filePath(QStringLiteral("backup.db"));
    const QString restored = folder.filePath(QStringLiteral("restored.db"));
    SqliteBackup::Backup(db.path(), backup);
    // With replace off, restoring into a path that does not exist yet must succeed.
    SqliteBackup::Restore(backup, restored, false);
    QCOMPARE(TableFigures(restored), figures);
    QVERIFY(figures.contains(QStringLiteral("OR_HeadOutOrder: 2000 2000")));
}

void tst_Backup::restoreRefusals_data()
{
    // target chooses how the destination or backup is prepared; refusal is a fragment expected in
    // the error, and an empty refusal means the restore must succeed.
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("refusal");

    // The same seeded target is refused without replace and overwritten with it.
    QTest::newRow("a database with documents") << "documents" << false << "已有 2000 張單據";
    QTest::newRow("a database with documents, replaced") << "documents" << true << "";
    QTest::newRow("a new database without documents") << "empty" << false << "";
    QTest::newRow("a program holds it open") << "open" << true << "正由程式開啟中";
    QTest::newRow("a damaged backup") << "damaged backup" << true << "備份檔已損毀";
    QTest::newRow("another program's database") << "foreign backup" << true << "不是本系統的資料庫";
    QTest::newRow("a file that is not a database, replaced") << "notes" << true
                                                             << "目標檔不是資料庫檔案";
}

// A restore never overwrites documents unasked, nor a file a program has open, nor puts a
// damaged backup anywhere; a refused restore leaves the target as it was.
void tst_Backup::restoreRefusals()
{
    QFETCH(QString, target);
    QFETCH(bool, replace);
    QFETCH(QString, refusal);
    if (python().isEmpty())
        QSKIP("python3 is not installed");
    TestDatabase source;
    QTemporaryDir folder;
    const QString backup = folder.filePath(QStringLiteral("backup.db"));
    SqliteBackup::Backup(source.path(), backup);
    const QStringList backupFigures = TableFigures(backup);

    // Every target except "empty" gets the 2000 seeded documents.
    TestDatabase existing;
    if (target != QLatin1String("empty"))
        existing.exec(QString::fromLatin1(FillDocuments));
    QProcess holder;
    // The holder keeps its own connection open until it is killed; its first line says the file is
    // open.
    if (target == QLatin1String("open")) {
        holder.start(python(), {QStringLiteral("-c"), QString::fromLatin1(HoldingClient),
                                existing.path()});
        QVERIFY(holder.waitForReadyRead(10000));
    }
    QString from = backup;
    // 8192 bytes of 'x' over the middle of the backup damage it while keeping its size.
    if (target == QLatin1String("damaged backup")) {
        QFile file(backup);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(file.size() / 2);
        file.write(QByteArray(8192, 'x'));
    } else if (target == QLatin1String("foreign backup")) {
        // A real SQLite file holding a single table t, so it opens as a database but lacks the
        // program's tables.
        from = folder.filePath(QStringLiteral("foreign.db"));
        QProcess::execute(python(), {QStringLiteral("-c"),
                                     QStringLiteral("import sqlite3, sys\nsqlite3.connect(sys.argv"
                                                    "[1]).execute('CREATE TABLE t (x)')"),
                                     from});
    }
    QString to = existing.path();
    // A 100000-byte file of text as the target, with replace on.
    if (target == QLatin1String("notes")) {
        to = folder.filePath(QStringLiteral("notes.db"));
        QFile notes(to);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write(QByteArray(100000, 'n'));
    }
    // A database's figures; any other file's bytes.
    const auto contents = [&] {
        // A target that is not a database is compared by its raw bytes, since TableFigures needs a
        // database.
        if (target != QLatin1String("notes"))
            return TableFigures(to);
        QFile file(to);
        return file.open(QIODevice::ReadOnly) ? QStringList{QString::fromLatin1(file.readAll())}
                                              : QStringList();
    };
    const QStringList before = contents();

    const QString failure = failureOf([&] { SqliteBackup::Restore(from, to, replace); });
    // The holder is ended before the target is read again, so its open connection is gone for the
    // comparison.
    holder.kill();
    holder.waitForFinished();
    // Any failure contains an empty refusal, so the second test is what makes success rows demand
    // no error at all and refusal rows demand one.
    QVERIFY2(failure.contains(refusal) && failure.isEmpty() == refusal.isEmpty(),
             qPrintable(failure));
    // A successful restore leaves the backup's figures in the target; a refused one leaves the
    // target as it was before the call.
    QCOMPARE(contents(), refusal.isEmpty() ? backupFigures : before);
}

void tst_Backup::failedBackupLeavesNoFile_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("failure");

    // Paths are relative to the temporary folder, except "db", which is the TestDatabase file.
    QTest::newRow("no source") << "missing.db" << "out/copy.db" << "找不到資料庫檔案";
    QTest::newRow("source not a database") << "text.db" << "out/copy.db" << "不是資料庫檔案";
    QTest::newRow("source empty") << "empty.db" << "out/copy.db" << "是空的";
    QTest::newRow("no folder") << "db" << "out/none/copy.db" << "資料夾不存在";
    QTest::newRow("folder is a file") << "db" << "text.db/copy.db" << "這是檔案，不是資料夾";
    QTest::newRow("destination is a folder") << "db" << "out" << "這是資料夾，請給一個檔名";
    QTest::newRow("folder not writable") << "db" << "locked/copy.db" << "資料夾無法寫入";
    QTest::newRow("destination exists") << "db" << "out/old.db" << "已經存在";
    QTest::newRow("source damaged in the middle") << "damaged.db" << "out/copy.db"
                                                  << "資料庫檔案已損壞，沒有做成備份";
}

// A backup that can't be made says why, and leaves nothing in the folder it would go to.
void tst_Backup::failedBackupLeavesNoFile()
{
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(QString, failure);
    TestDatabase db;
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("out"));
    QDir(folder.path()).mkdir(QStringLiteral("locked"));
    // Read and enter only, so nothing can be created inside it; full rights are given back at the
    // end.
    QFile::setPermissions(folder.filePath(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile text(folder.filePath(QStringLiteral("text.db")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    // text.db is 8192 bytes of 'x': a source that is not a database, and a file used where a
    // folder is expected.
    text.write(QByteArray(8192, 'x'));
    text.close();
    // A file of zero bytes for the empty-source row.
    QFile(folder.filePath(QStringLiteral("empty.db"))).open(QIODevice::WriteOnly);
    QFile old(folder.filePath(QStringLiteral("out/old.db")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    // old.db holds "kept" so the row with an existing destination can show it was not overwritten.
    old.write("kept");
    old.close();

    // A full seeded copy with 3 × 4096 bytes overwritten in its middle, so the damage lies inside
    // the data.
    if (source == QLatin1String("damaged.db")) {
        db.exec(QString::fromLatin1(FillDocuments));
        QVERIFY(QFile::copy(db.path(), folder.filePath(source)));
        QFile damaged(folder.filePath(source));
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        damaged.seek(damaged.size() / 2);
        damaged.write(QByteArray(3 * 4096, 'x'));
    }
    const QString from = source == QLatin1String("db") ? db.path() : folder.filePath(source);
    const QString error =
        failureOf([&] { SqliteBackup::Backup(from, folder.filePath(destination)); });
    QVERIFY2(error.contains(failure), qPrintable(error));
    // The message must not name a temporary file beside the destination, whose name would start
    // with "copy.db.".
    QVERIFY2(!error.contains(QStringLiteral("copy.db.")), qPrintable(error)); // no hidden copy named
    // out keeps only old.db and locked stays empty, whichever row failed.
    QCOMPARE(folderListing(folder.filePath(QStringLiteral("out"))),
             QStringList{QStringLiteral("old.db")});
    QCOMPARE(folderListing(folder.filePath(QStringLiteral("locked"))), QStringList());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("kept"));
    // Restores write permission so the temporary folder and its contents can be removed.
    QFile::setPermissions(folder.filePath(QStringLiteral("locked")), QFileDevice::ReadOwner
                                                                         | QFileDevice::WriteOwner
                                                                         | QFileDevice::ExeOwner);
}

void tst_Backup::cancelledBackupLeavesNoFile_data()
{
    QTest::addColumn<int>("stepPages");
    // Eight pages per step reaches a cancel check during the copy; the large step is for the row
    // that cancels while the copy is checked.
    QTest::newRow("while copying") << 8;
    QTest::newRow("while checking the copy") << 1000000;
}

// The program ending while its backup runs stops it, in the copy or in the check after it.
void tst_Backup::cancelledBackupLeavesNoFile()
{
    QFETCH(int, stepPages);
    TestDatabase db;
    db.exec(QString::fromLatin1(FillDocuments));
    QTemporaryDir folder;
    // The flag is already set before the call, so the backup stops at its first look at it.
    const std::atomic_bool cancel{true};
    SqliteBackup::Options options;
    options.stepPages = stepPages;
    options.cancel = &cancel;
    const QString copy = folder.filePath(QStringLiteral("copy.db"));
    const QString error = failureOf([&] { SqliteBackup::Backup(db.path(), copy, options); });
    QVERIFY2(error.contains(QStringLiteral("中止")), qPrintable(error));
    // The cancelled backup leaves the folder empty: no partial copy or temporary file.
    QCOMPARE(folderListing(folder.path()), QStringList());
}

// Each check of a restore goes from 0 to 100 percent as it goes on: the backup's before the copy
// and the restored file's after it.
void tst_Backup::restoreSaysHowFarItsChecksAre()
{
    TestDatabase db;
    db.exec(QString::fromLatin1(FillDocuments));
    QTemporaryDir folder;
    const QString backup = folder.filePath(QStringLiteral("backup.db"));
    SqliteBackup::Backup(db.path(), backup);
    // Every progress report, in the order it arrives.
    QList<QPair<SqliteBackup::Stage, int>> told;
    SqliteBackup::Options options;
    options.checkConnections = 2;
    options.progress = [&told](SqliteBackup::Stage stage, int percent) {
        told.append({stage, percent});
    };
    SqliteBackup::Restore(backup, folder.filePath(QStringLiteral("restored.db")), false, options);

    // Consecutive Checking reports form one run; a report of another stage closes a non-empty run.
    // E.g. Checking 0, 50, 100, then another stage, then Checking 0, 100 gives [[0, 50, 100], [0,
    // 100]].
    QList<QList<int>> checks{{}};
    for (const auto &[stage, percent] : std::as_const(told)) {
        if (stage == SqliteBackup::Stage::Checking)
            checks.last() << percent;
        else if (!checks.last().isEmpty())
            checks << QList<int>();
    }
    // Exactly two runs: the check of the backup and the check of the restored file.
    QCOMPARE(checks.size(), 2);
    for (const QList<int> &check : checks) {
        QVERIFY(check.size() >= 2 && check.first() == 0 && check.last() == 100);
        QVERIFY(std::is_sorted(check.cbegin(), check.cend()));
    }
}

void tst_Backup::checkFindsWhatIntegrityCheckFinds_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("connections");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<QString>("words");

    // Each case runs with one check connection and with two.
    for (const int connections : {1, 2}) {
        QTest::addRow("sound, %d connections", connections) << "none" << connections << true
                                                            << "";
        QTest::addRow("sound, never analysed, %d connections", connections)
            << "no statistics" << connections << true << "";
        QTest::addRow("a row missing from an index, %d connections", connections)
            << "index" << connections << false << "missing from index";
        // words is empty, so only the verdict of soundness is tested for a damaged page, not its
        // wording.
        QTest::addRow("a damaged page, %d connections", connections)
            << "page" << connections << false << "";
    }
}

// Shared by connections or not, the check finds what integrity_check of the whole file finds,
// also what the quick check alone misses (an index that no longer matches its table).
void tst_Backup::checkFindsWhatIntegrityCheckFinds()
{
    QFETCH(QString, damage);
    QFETCH(int, connections);
    QFETCH(bool, sound);
    QFETCH(QString, words);
    TestDatabase db;
    db.exec(QString::fromLatin1(FillDocuments));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("checked.db"));
    SqliteBackup::Backup(db.path(), file);
    // Opens a plain SQLite handle on the copy, runs the statements and returns sqlite3_exec's
    // result code.
    const auto execute = [&file](const char *sql) {
        sqlite3 *handle = nullptr;
        sqlite3_open(file.toUtf8().constData(), &handle);
        const int rc = sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
        sqlite3_close(handle);
        return rc;
    };
    if (damage == QLatin1String("index")) {
        // Rewriting the index definition's first column leaves the stored index entries out of
        // step with the table.
        QCOMPARE(execute("PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = replace("
                         "sql, '(ProductID,', '(ItemNo,') WHERE name LIKE "
                         "'IX_OR_DetailOutOrder_ProductID%'"),
                 SQLITE_OK);
    } else if (damage == QLatin1String("no statistics")) {
        // A file without analysis statistics must still count as sound.
        QCOMPARE(execute("DROP TABLE sqlite_stat1"), SQLITE_OK);
    } else if (damage == QLatin1String("page")) {
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        damaged.seek(damaged.size() / 2);
        damaged.write(QByteArray(3 * 4096, 'x'));
    }
    IntegrityCheck::Options options;
    options.connections = connections;
    const IntegrityCheck::Result result = IntegrityCheck::Run(file, options);
    // The fault text plus SQLite's text for the result code, shown when a check fails.
    const QString said = result.fault + QString::fromUtf8(sqlite3_errstr(result.code));
    // Sound means a result code of SQLITE_OK and no fault text; the row's expectation must match
    // that exactly.
    QVERIFY2((result.code == SQLITE_OK && result.fault.isEmpty()) == sound, qPrintable(said));
    QVERIFY2(result.fault.contains(words), qPrintable(said));
}

QTEST_MAIN(tst_Backup)
#include "tst_backup.moc"
