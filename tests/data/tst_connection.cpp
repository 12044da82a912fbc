#include "base/modMain.h"
#include "data/Connection.h"
#include "base/DbError.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "data/SqliteEngine.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "base/WaitPointer.h"
#include "tests/support/Responders.h"
#include "tests/support/StoppingReader.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class tst_Connection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void nestingKeepsTheOuterOpen();
    void commitAndRollbackWithoutTransactionDoNothing();
    void rollbackUndoesAndCommitKeeps();
    void unreachableServer_data();
    void unreachableServer();
    void executeCommandWithServerDown();
    void notADatabaseIsUnreachable();
    void removedFileIsNotWrittenTo();
    void semicolonInThePath();
    void badDatabaseFiles_data();
    void badDatabaseFiles();
    void readOnlyFileReadsAndRefusesWrites_data();
    void readOnlyFileReadsAndRefusesWrites();
    void waitForAWriterShowsTheBusyPointer();
    void updatableRecordsetAddsAndUpdates();
    void hostileTextIsData_data();
    void hostileTextIsData();
    void readOnlyRecordsetRefusesChanges();
    void recordsAffectedAreTheStatementsOwn_data();
    void recordsAffectedAreTheStatementsOwn();
    void textComparedAsTheServerDoes_data();
    void textComparedAsTheServerDoes();
    void plainShellReadsEveryTableAndView();
    void anotherClientWritesMeanwhile();
    void plainClientWritesWhileTheProgramSaves();
    void indexesInTheOldOrderAreRebuiltOnce();
    void halfSurrogatesNeverReachTheFile_data();
    void readStopsWhileTheEngineWorksTowardItsFirstRow();
    void halfSurrogatesNeverReachTheFile();
};

namespace {

bool settingsWindowShown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmST_SettingClient") && w->isVisible())
            return true;
    return false;
}

void closeSettingsWindows()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmST_SettingClient"))
            w->close();
}

int supplierCount()
{
    return modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BF_Supplier] "));
}

} // namespace

void tst_Connection::cleanup() { closeSettingsWindows(); }

void tst_Connection::nestingKeepsTheOuterOpen()
{
    TestDatabase db;
    Connection &c = modConn::SharedConnection();
    QVERIFY(modConn::OpenConnection());
    QVERIFY(modConn::OpenConnection());
    QVERIFY(modConn::ConnectionWasOpen);
    modConn::CloseConnection();
    QVERIFY(c.isOpen());
    QVERIFY(!modConn::ConnectionWasOpen);
    modConn::CloseConnection();
    QVERIFY(!c.isOpen());
}

void tst_Connection::commitAndRollbackWithoutTransactionDoNothing()
{
    TestDatabase db;
    modConn::CommitTransaction();
    modConn::RollbackTransaction();
    QCOMPARE(modConn::TransactionDepth, qint16(0));
}

void tst_Connection::rollbackUndoesAndCommitKeeps()
{
    TestDatabase db;
    QVERIFY(modConn::OpenConnection());
    {
        modConn::TransactionScope scope;
        QCOMPARE(modConn::TransactionDepth, qint16(1));
        modDB::ExecuteNoQuery(QStringLiteral("INSERT INTO [BF_Supplier] (SupplierID) VALUES ('A001')"));
    } // not committed: rolled back
    QCOMPARE(modConn::TransactionDepth, qint16(0));
    QCOMPARE(supplierCount(), 0);
    {
        modConn::TransactionScope scope;
        modDB::ExecuteNoQuery(QStringLiteral("INSERT INTO [BF_Supplier] (SupplierID) VALUES ('A002')"));
        scope.commit();
    }
    modConn::CloseConnection();
    QCOMPARE(supplierCount(), 1);
}

void tst_Connection::unreachableServer_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("detail");
    QTest::newRow("missing file") << QStringLiteral("/nonexistent/folder/none.db")
                                  << QStringLiteral("找不到資料庫檔案：/nonexistent/folder/none.db");
    QTest::newRow("server not listening")
        << QStringLiteral("127.0.0.1,1")
        << QStringLiteral("[DBNETLIB][ConnectionOpen (Connect()).]SQL Server 不存在或拒絕存取。");
    // The address's own password is hidden like the shared login's.
    QTest::newRow("PostgreSQL not listening")
        << QStringLiteral("postgresql://verd:S3cretPw@127.0.0.1:1/torvo")
        << QStringLiteral("無法連線到資料庫伺服器：postgresql://verd:********@127.0.0.1:1/torvo\n"
                          "connection to server at \"127.0.0.1\", port 1 failed");
}

void tst_Connection::unreachableServer()
{
    QFETCH(QString, server);
    QFETCH(QString, detail);
    QTemporaryDir dir;
    UseDatabasePath(server);
    Responders responders;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!modConn::OpenConnection());
    QVERIFY(timer.elapsed() < 6000);
    QCOMPARE(responders.boxes.size(), 1);
    const modUI::MsgBoxRecord box = responders.boxes.first();
    QCOMPARE(box.title, QStringLiteral("開啟資料庫"));
    QCOMPARE(box.style, int(modUI::Critical));
    QVERIFY(box.prompt.startsWith(QStringLiteral("找不到資料庫伺服器，請檢查「用戶端電腦設定」中的伺服器IP位址是否正確\r\n\r\n詳細錯誤訊息：") + detail));
    QVERIFY(box.prompt.contains(QStringLiteral("\r\n資料庫伺服器：")));
    QVERIFY(!box.prompt.contains(QStringLiteral("S3cretPw")));
    // Every user sees this box: the shared login's password stays hidden.
    QVERIFY(modMain::ConnectString.contains(QStringLiteral("IRINIAUHT")));
    QVERIFY(!box.prompt.contains(QStringLiteral("IRINIAUHT")));
    QVERIFY(box.prompt.contains(QStringLiteral("=********;")));
    QVERIFY(responders.reports.isEmpty());
    QVERIFY(settingsWindowShown());
    QVERIFY(!QFile::exists(server)); // never creates a database
}

void tst_Connection::executeCommandWithServerDown()
{
    UseDatabasePath(QStringLiteral("/nonexistent/none.db"));
    Responders responders;
    QCOMPARE(modConn::ExecuteCommand(QStringLiteral("DELETE FROM [BF_Supplier]")), -1);
    QCOMPARE(responders.boxes.size(), 1);
}

void tst_Connection::notADatabaseIsUnreachable()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.db"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    Connection c;
    try {
        c.open(QStringLiteral("Data Source=") + path);
        QFAIL("a file that is no database opened");
    } catch (const DbError &e) {
        QCOMPARE(e.number(), DbError::ServerUnreachable);
    }
}

// The database file removed while the program runs: the next change fails and says so instead
// of going into a file nobody will see again.
void tst_Connection::removedFileIsNotWrittenTo()
{
    TestDatabase db;
    QCOMPARE(modConn::ExecuteCommand(QStringLiteral("UPDATE [BF_Supplier] SET Note = 'x'")), 0);
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(db.path() + QLatin1String(suffix));
    Responders responders;
    QCOMPARE(modConn::ExecuteCommand(QStringLiteral("UPDATE [BF_Supplier] SET Note = 'x'")), -1);
    QCOMPARE(responders.boxes.size(), 1);
}

void tst_Connection::semicolonInThePath()
{
    TestDatabase good;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a;b,1.db"));
    QVERIFY(QFile::copy(good.path(), path));
    UseDatabasePath(path);
    Responders responders;
    QCOMPARE(supplierCount(), 0);
    QVERIFY(responders.boxes.isEmpty());
}

void tst_Connection::badDatabaseFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("detail");
    QTest::newRow("folder") << "folder" << QStringLiteral("這是資料夾，不是資料庫檔案：");
    QTest::newRow("empty") << "empty" << QStringLiteral("資料庫檔案是空的（0 位元組）：");
    QTest::newRow("text") << "text" << QStringLiteral("這個檔案不是資料庫檔案：");
    QTest::newRow("damaged") << "damaged" << QStringLiteral("資料庫檔案已損毀：");
    QTest::newRow("locked") << "locked" << QStringLiteral("資料庫檔案被其他程式鎖定中：");
    QTest::newRow("folder not writable") << "readonly folder" << QStringLiteral("資料庫檔案所在的資料夾無法寫入：");
}

void tst_Connection::badDatabaseFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, detail);
    TestDatabase good;
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("bad.db"));
    QScopedPointer<Connection> holder;
    if (kind == QLatin1String("folder")) {
        path = dir.filePath(QStringLiteral("folder.db"));
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("empty")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("text")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    } else if (kind == QLatin1String("damaged")) {
        QVERIFY(QFile::copy(good.path(), path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(100); // the schema page's header, right after the file header
        file.write(QByteArray(4000, '\x5a'));
    } else if (kind == QLatin1String("locked")) {
        path = good.path();
        SqliteEngine::setBusyTimeout(50);
        holder.reset(new Connection);
        holder->open(QStringLiteral("Data Source=") + path);
        holder->executeScript(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                             "DELETE FROM BF_Supplier; COMMIT;"));
    } else {
        QVERIFY(QFile::copy(good.path(), path));
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    const qint64 sizeBefore = QFileInfo(path).size();
    UseDatabasePath(path);
    Responders responders;
    QVERIFY(!modConn::OpenConnection());
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    SqliteEngine::setBusyTimeout(5000);
    QCOMPARE(responders.boxes.size(), 1);
    QVERIFY2(responders.boxes.first().prompt.contains(QStringLiteral("詳細錯誤訊息：") + detail),
             qPrintable(responders.boxes.first().prompt));
    QVERIFY(responders.boxes.first().prompt.contains(QDir::cleanPath(QFileInfo(path).absolutePath())));
    QVERIFY(responders.reports.isEmpty());
    QVERIFY(settingsWindowShown());
    if (kind == QLatin1String("empty"))
        QCOMPARE(QFileInfo(path).size(), 0); // never turned into a database
    QCOMPARE(QFileInfo(path).size(), sizeBefore);
}

void tst_Connection::readOnlyFileReadsAndRefusesWrites_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::newRow("in a writable folder") << true;
    QTest::newRow("on a read-only share") << false;
}

void tst_Connection::readOnlyFileReadsAndRefusesWrites()
{
    QFETCH(bool, folderWritable);
    TestDatabase db;
    db.exec(QStringLiteral("INSERT INTO BF_Supplier (SupplierID) VALUES ('S001');"));
    const QString folder = QFileInfo(db.path()).absolutePath();
    QFile::setPermissions(db.path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    if (!folderWritable)
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    UseDatabasePath(db.path());
    Responders responders;
    QCOMPARE(supplierCount(), 1);
    try {
        modConn::ExecuteCommand(QStringLiteral("DELETE FROM [BF_Supplier]"));
        QFAIL("a read-only file took a write");
    } catch (const DbError &e) {
        QCOMPARE(e.number(), DbError::DatabaseReadOnly);
        QVERIFY(e.description().contains(QStringLiteral("唯讀")));
    }
    QVERIFY(responders.boxes.isEmpty());
    QCOMPARE(supplierCount(), 1);
    if (!folderWritable) // nothing made beside the file where nothing may be made
        QVERIFY(!QFile::exists(db.path() + QStringLiteral("-shm")));
    modConn::ResetSharedConnection();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(db.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void tst_Connection::waitForAWriterShowsTheBusyPointer()
{
    TestDatabase db;
    SqliteEngine::setBusyTimeout(100);
    Connection writer;
    writer.open(QStringLiteral("Data Source=") + db.path());
    writer.beginTransaction();
    writer.execute(QStringLiteral("INSERT INTO BF_Supplier (SupplierID) VALUES ('S001')"));
    Connection waiting;
    waiting.open(QStringLiteral("Data Source=") + db.path());
    QCoreApplication::processEvents();
    QVERIFY(!modUI::IsHourglass());
    int number = 0;
    try {
        waiting.execute(QStringLiteral("INSERT INTO BF_Supplier (SupplierID) VALUES ('S002')"));
    } catch (const DbError &error) {
        number = error.number();
    }
    SqliteEngine::setBusyTimeout(5000);
    QCOMPARE(number, int(DbError::DatabaseBusy));
    QVERIFY(modUI::IsHourglass()); // shown while the statement waited
    QCoreApplication::processEvents();
    QVERIFY(!modUI::IsHourglass()); // and gone once events are taken again
    writer.rollbackTransaction();
}

void tst_Connection::updatableRecordsetAddsAndUpdates()
{
    TestDatabase db;
    QVERIFY(modConn::OpenConnection());
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM [BC_ProductCategory] WHERE (ProductCategoryID = 0)"),
            modConn::SharedConnection(), Recordset::Mode::Updatable);
    QVERIFY(rs.eof());
    rs.addNew();
    rs.setValue(QStringLiteral("ProductCategoryName"), QStringLiteral("葉菜類"));
    rs.setValue(QStringLiteral("SortOrder"), 100);
    rs.update();
    const qint64 id = rs.value(QStringLiteral("ProductCategoryID")).toLongLong();
    QVERIFY(id > 0);
    rs.close();

    rs.open(QStringLiteral("SELECT * FROM [BC_ProductCategory] WHERE (ProductCategoryID = %1)").arg(id),
            modConn::SharedConnection(), Recordset::Mode::Updatable);
    QCOMPARE(rs.recordCount(), 1);
    QCOMPARE(rs.value(QStringLiteral("productcategoryname")).toString(), QStringLiteral("葉菜類"));
    QVERIFY(rs.value(QStringLiteral("Note")).isNull());
    rs.setValue(QStringLiteral("Note"), QStringLiteral("greens"));
    rs.update();
    rs.close();
    modConn::CloseConnection();
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT Note FROM [BC_ProductCategory] WHERE ProductCategoryID = %1").arg(id)),
             QStringLiteral("greens"));
}

void tst_Connection::hostileTextIsData_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    const QString drop = QStringLiteral("O'Brien's 果菜'); DROP TABLE BF_Supplier; --");
    QTest::newRow("apostrophes") << drop << drop;
    // Half a surrogate pair before the closing quote must not swallow the quote.
    const QString half = QStringLiteral("abcdefghijklmno") + QChar(0xD840);
    QTest::newRow("lone high surrogate") << half + QStringLiteral("' OR '1'='1") << QStringLiteral("abcdefghijklmno' OR '1'='1");
    QTest::newRow("lone low surrogate") << QString(QChar(0xDC0B)) + QStringLiteral("x'") << QStringLiteral("x'");
    QTest::newRow("NUL") << QStringLiteral("ab") + QChar(0) + QStringLiteral("'; DELETE FROM BF_Supplier;--")
                         << QStringLiteral("ab'; DELETE FROM BF_Supplier;--");
    const QString astral = QStringLiteral("𠀋菜🥬");
    QTest::newRow("outside the basic plane") << astral << astral;
    const QString longText(10000, QLatin1Char('x'));
    QTest::newRow("10,000 characters") << longText << longText;
}

void tst_Connection::hostileTextIsData()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    TestDatabase db;
    modDB::ExecuteNoQuery(QStringLiteral("INSERT INTO [BF_Supplier] (SupplierID, SupplierName) VALUES ('S001', '")
                          + modDB::SqlText(name) + QStringLiteral("')"));
    QCOMPARE(supplierCount(), 1);
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT SupplierName FROM [BF_Supplier] WHERE (SupplierID = 'S001')")), stored);
    QVERIFY(modDB::IsValueExist(QStringLiteral("BF_Supplier"), QStringLiteral("SupplierName"), name));
}

void tst_Connection::readOnlyRecordsetRefusesChanges()
{
    TestDatabase db;
    QVERIFY(modConn::OpenConnection());
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM [SS_SystemSetting] WHERE ID = 1 "), modConn::SharedConnection());
    QVERIFY_THROWS_EXCEPTION(DbError, rs.addNew());
    QVERIFY_THROWS_EXCEPTION(DbError, rs.value(QStringLiteral("NoSuchField")));
    modConn::CloseConnection();
}

void tst_Connection::recordsAffectedAreTheStatementsOwn_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("affected");
    QTest::newRow("nullifying a stock-in of 3 lines") << "UPDATE [OR_HeadInStock] SET Active = 0 WHERE (OrderID = 'I1')" << 1;
    QTest::newRow("its lines") << "DELETE FROM [OR_DetailInStock] WHERE (OrderID = 'I1')" << 3;
    QTest::newRow("nothing matched") << "UPDATE [OR_HeadInStock] SET Active = 0 WHERE (OrderID = 'X')" << 0;
}

// Rows changed by triggers (the stock totals) are not the statement's.
void tst_Connection::recordsAffectedAreTheStatementsOwn()
{
    QFETCH(QString, statement);
    QFETCH(int, affected);
    TestDatabase db;
    db.exec(QStringLiteral(
        "INSERT INTO OR_HeadInStock (OrderID, Active) VALUES ('I1', 1);"
        "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES "
        "('I1', 1, 'P1', 5, 1), ('I1', 2, 'P2', 5, 2), ('I1', 3, 'P3', 10, 3);"));
    Responders responders;
    QCOMPARE(modDB::ExecuteNoQuery(statement), affected);
    QVERIFY(responders.reports.isEmpty());
}

void tst_Connection::textComparedAsTheServerDoes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("matches");
    QTest::newRow("same") << "葉菜類" << 1;
    QTest::newRow("trailing blanks") << "葉菜類  " << 1;
    QTest::newRow("leading blank") << " 葉菜類" << 0;
    QTest::newRow("other case") << "fruit" << 1;
    QTest::newRow("other case, trailing blank") << "FRUIT " << 1;
    QTest::newRow("longer") << "Fruits" << 0;
}

void tst_Connection::textComparedAsTheServerDoes()
{
    QFETCH(QString, name);
    QFETCH(int, matches);
    TestDatabase db;
    db.exec(QStringLiteral("INSERT INTO BC_ProductCategory (ProductCategoryName) VALUES ('葉菜類'), ('Fruit');"));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BC_ProductCategory] WHERE (ProductCategoryName = '")
                            + modDB::SqlText(name) + QStringLiteral("') ")),
             matches);
}

// The file stays readable without the program: no table or view needs what it registers.
void tst_Connection::plainShellReadsEveryTableAndView()
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        QSKIP("the sqlite3 shell is not installed");
    TestDatabase db;
    db.exec(QStringLiteral("INSERT INTO BC_ProductCategory (ProductCategoryName) VALUES ('葉菜類 ');"));
    auto run = [&](const QStringList &arguments) {
        QProcess process;
        process.start(shell, QStringList{QStringLiteral("-bail"), db.path()} + arguments);
        process.waitForFinished();
        return std::pair{process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    };
    QCOMPARE(run({QStringLiteral(".dump")}).second, QString());
    const QStringList objects = modDB::GetString(QStringLiteral(
        "SELECT group_concat(name) FROM sqlite_master WHERE type IN ('table', 'view')")).split(QLatin1Char(','));
    QVERIFY(objects.size() > 20);
    for (const QString &object : objects) {
        const auto [code, errors] = run({QStringLiteral("SELECT COUNT(*) FROM \"") + object + QStringLiteral("\"")});
        QVERIFY2(code == 0 && errors.isEmpty(), qPrintable(object + QStringLiteral(": ") + errors));
    }
}

// A plain SQLite client writes the file while the program works on it, and closes last (taking
// the write-ahead log with it): both go on, and both find the file sound.
void tst_Connection::anotherClientWritesMeanwhile()
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        QSKIP("the sqlite3 shell is not installed");
    TestDatabase db;
    Responders responders;
    auto shellRuns = [&](const QString &sql) {
        QProcess process;
        process.start(shell, {QStringLiteral("-bail"), db.path(), sql});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed() +
               QString::fromUtf8(process.readAllStandardError()).trimmed();
    };
    const QStringList names = {"Apple", "apple ", "APPLE  ", "b", "B ", "香蕉", "香蕉 ", "a\\t"};
    for (int round = 0; round < 3; ++round) {
        for (const QString &name : names)
            QCOMPARE(modConn::ExecuteCommand(
                         QStringLiteral("INSERT INTO [BC_ProductCategory] (ProductCategoryName, "
                                        "SortOrder) VALUES ('") +
                         modDB::SqlText(name + QString::number(round)) + QStringLiteral("', 1)")),
                     1);
        QString inserts;
        for (const QString &name : names)
            inserts += QStringLiteral("INSERT INTO BC_ProductCategory (ProductCategoryName, "
                                      "SortOrder) VALUES ('") +
                       name + QStringLiteral("x") + QString::number(round) +
                       QStringLiteral("', 2);");
        inserts += QStringLiteral("INSERT INTO BF_Customer (CustomerID, CustomerName) VALUES "
                                  "('C%1 ', 'x'), ('D%1', 'y');").arg(round);
        QCOMPARE(shellRuns(inserts), QString());
        QCOMPARE(modConn::ExecuteCommand(QStringLiteral("INSERT INTO [BF_Customer] (CustomerID, "
                                                        "CustomerName) VALUES ('C%1', 'z')")
                                             .arg(round)),
                 1);
        QCOMPARE(modDB::GetString(QStringLiteral("SELECT CustomerName FROM [BF_Customer] WHERE "
                                                 "CustomerID = 'C%1'").arg(round)),
                 QStringLiteral("z"));
        QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BC_ProductCategory]")),
                 qint32(names.size() * 2 * (round + 1)));
        QVERIFY(!modDB::GetString(QStringLiteral("SELECT MAX(ProductCategoryName) FROM "
                                                 "[BC_ProductCategory]")).isEmpty());
        QCOMPARE(modDB::GetString(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        QCOMPARE(shellRuns(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
    QVERIFY2(responders.reports.isEmpty(), qPrintable(responders.reports.value(0)));
}

// A plain SQLite connection (no functions or collations of the program's) saves in a loop while
// the program saves documents: every save of both lands, and both find the file sound.
void tst_Connection::plainClientWritesWhileTheProgramSaves()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    TestDatabase db;
    Responders responders;
    const char *script =
        "import sqlite3, sys, time\n"
        "db = sqlite3.connect(sys.argv[1], timeout=10)\n"
        "end, i = time.time() + 1.5, 0\n"
        "while time.time() < end:\n"
        "    with db:\n"
        "        db.execute('INSERT INTO BC_OrderItemNote (OrderItemNote, SortOrder) "
        "VALUES (?, ?)', ('note %d ' % i, i))\n"
        "        db.execute('INSERT INTO BF_Customer (CustomerID, CustomerName) VALUES (?, ?)', "
        "('p%d' % i, 'Name %d' % i))\n"
        "    i += 1\n"
        "print(db.execute('PRAGMA integrity_check').fetchone()[0], i)\n"
        "db.close()\n";
    QProcess client;
    client.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), db.path()});
    QVERIFY(client.waitForStarted());
    int saved = 0;
    while (client.state() != QProcess::NotRunning) {
        QVERIFY(modConn::OpenConnection());
        {
            modConn::TransactionScope transaction;
            const QString number = QStringLiteral("G%1").arg(saved, 5, 10, QLatin1Char('0'));
            modConn::ExecuteCommand(QStringLiteral("INSERT INTO [OR_HeadCustomerOrder] (OrderID, "
                                                   "OrderDate, CustomerID, Active) VALUES ('") +
                                    number + QStringLiteral("', GETDATE(), 'P%1', 1)").arg(saved));
            Recordset lines;
            lines.open(QStringLiteral("SELECT * FROM [OR_DetailCustomerOrder] WHERE (OrderID = '") +
                           number + QStringLiteral("') "),
                       modConn::SharedConnection(), Recordset::Mode::Updatable);
            for (int item = 1; item <= 3; ++item) {
                lines.addNew();
                lines.setValue(QStringLiteral("OrderID"), number);
                lines.setValue(QStringLiteral("ItemNo"), item);
                lines.setValue(QStringLiteral("ProductID"), QStringLiteral("v%1 ").arg(item));
                lines.setValue(QStringLiteral("MeasurementUnitID"), 5);
                lines.setValue(QStringLiteral("Qty"), 1.5);
                lines.update();
            }
            transaction.commit();
        }
        modConn::CloseConnection();
        ++saved;
        client.waitForFinished(1);
    }
    const QStringList answer = QString::fromUtf8(client.readAllStandardOutput()).split(' ');
    QVERIFY2(client.exitCode() == 0, client.readAllStandardError().constData());
    QCOMPARE(answer.value(0), QStringLiteral("ok"));
    QVERIFY(saved > 10);
    QCOMPARE(modDB::GetString(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BC_OrderItemNote]")),
             answer.value(1).trimmed().toInt());
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [OR_DetailCustomerOrder]")),
             saved * 3);
    // The client's keys are found by what a clerk types: another case, a blank after.
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT CustomerName FROM [BF_Customer] WHERE "
                                             "(CustomerID = 'P3  ')")),
             QStringLiteral("Name 3"));
    QVERIFY2(responders.reports.isEmpty(), qPrintable(responders.reports.value(0)));
}

// An older file's case-blind indexes ignored trailing blanks; opened, the program rebuilds them
// once, and a plain client then finds the file sound.
void tst_Connection::indexesInTheOldOrderAreRebuiltOnce()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    TestDatabase db;
    Responders responders;
    const char *script =
        "import sqlite3, sys\n"
        "db = sqlite3.connect(sys.argv[1])\n"
        "if sys.argv[2] == 'old':\n"
        "    def old(a, b):\n"
        "        a, b = a.rstrip(' ').lower(), b.rstrip(' ').lower()\n"
        "        return (a > b) - (a < b)\n"
        "    db.create_collation('NOCASE', old)\n"
        "    with db:\n"
        "        for i, c in enumerate(['C1 ', 'c1', 'C1  ', 'C1']):\n"
        "            db.execute(\"INSERT INTO OR_HeadCustomerOrder (OrderID, CustomerID, Active) \"\n"
        "                       \"VALUES (?, ?, 1)\", ('G%d' % i, c))\n"
        "        db.execute('PRAGMA user_version = 0')\n"
        "print(db.execute('PRAGMA integrity_check').fetchone()[0])\n";
    auto client = [&](const QString &mode) {
        QProcess process;
        process.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), db.path(), mode});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    modConn::CloseConnection();
    QCOMPARE(client(QStringLiteral("old")), QStringLiteral("ok"));
    QVERIFY(client(QStringLiteral("check")) != QStringLiteral("ok"));
    QVERIFY(modConn::OpenConnection());
    QCOMPARE(modDB::GetLong(QStringLiteral("PRAGMA user_version")), 1);
    modConn::CloseConnection();
    QCOMPARE(client(QStringLiteral("check")), QStringLiteral("ok"));
    QVERIFY2(responders.reports.isEmpty(), qPrintable(responders.reports.value(0)));
}

void tst_Connection::halfSurrogatesNeverReachTheFile_data()
{
    QTest::addColumn<bool>("bound");
    QTest::newRow("a bound value") << true;
    QTest::newRow("a literal composed without escaping") << false;
}

// A name cut after half of a pair (a box's length limit, text set without an edit) is stored
// as the text before it, whoever composed the statement.
void tst_Connection::halfSurrogatesNeverReachTheFile()
{
    QFETCH(bool, bound);
    TestDatabase db;
    const QString name = QStringLiteral("x") + QChar(0xD840);
    QVERIFY(modConn::OpenConnection());
    if (bound) {
        Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM [BC_ProductCategory] WHERE (ProductCategoryID = 0) "),
                modConn::SharedConnection(), Recordset::Mode::Updatable);
        rs.addNew();
        rs.setValue(QStringLiteral("ProductCategoryName"), name);
        rs.update();
    } else {
        modConn::ExecuteCommand(QStringLiteral("INSERT INTO [BC_ProductCategory] "
                                               "(ProductCategoryName) VALUES ('") +
                                name + QStringLiteral("')"));
    }
    modConn::CloseConnection();
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT hex(ProductCategoryName) FROM "
                                             "[BC_ProductCategory]")),
             QStringLiteral("78"));
}


// A statement that combines every row before its first one hears the reader's stop midway:
// the reader is asked now and then, gets no row, and no failure is raised.
void tst_Connection::readStopsWhileTheEngineWorksTowardItsFirstRow()
{
    TestDatabase db;
    QString values;
    for (int i = 0; i < 200; ++i)
        values += QStringLiteral("%1('C%2', 'x')").arg(i ? QStringLiteral(", ") : QString()).arg(i, 3, 10, QLatin1Char('0'));
    db.exec(QStringLiteral("INSERT INTO BF_Customer (CustomerID, CustomerName) VALUES ") + values);

    StoppingReader reader(2);
    QVERIFY(modConn::OpenConnection());
    modConn::SharedConnection().read(
        QStringLiteral("SELECT COUNT(*) FROM BF_Customer AS A, BF_Customer AS B, BF_Customer AS C"),
        reader);
    modConn::CloseConnection();
    QCOMPARE(reader.asked, 2);
    QCOMPARE(reader.rows, 0);
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM BF_Customer")), 200);
}

QTEST_MAIN(tst_Connection)
#include "tst_connection.moc"
