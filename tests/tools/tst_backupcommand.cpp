#include "data/Connection.h"
#include "data/DailyBackup.h"
#include "data/Schema.h"
#include "tests/support/TableFigures.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <sys/resource.h>

// verdalo-db backup and restore as the shop's administrator runs them; on the tests' database
// server too, where there is one.
class tst_BackupCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void backupAndRestore();
    void fullDiskLeavesNoFile();
    void killedBackupsLeaveNothing_data();
    void killedBackupsLeaveNothing();
    void serverAddressesAndArguments_data();
    void serverAddressesAndArguments();
    void serverBackupAndRestore_data();
    void serverBackupAndRestore();
    void serverRestoreRefusals_data();
    void serverRestoreRefusals();
    void serverBackupLeavesNoFile_data();
    void serverBackupLeavesNoFile();
    void serverLoginRefused_data();
    void serverLoginRefused();
    void readingLeavesTheFileAsItWas_data();
    void readingLeavesTheFileAsItWas();

private:
    struct Result
    {
        int exitCode = -1;
        QString err;
    };

    Result run(const QStringList &args, qint64 fileSizeLimit = 0) const;
    // A backup by hand started in a process of its own and stopped while its hidden copy is
    // there; the copy's name.
    QString stoppedHalfWay(QProcess &process, const QString &destination) const;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // A database of this run's own on the tests' server; made ones are dropped at the end.
    QString serverAddress(const QString &name) const;
    QString serverDatabase(const QString &name);

    QTemporaryDir m_dir;
    QString m_server;
    QStringList m_serverDatabases;
    QStringList m_shopFigures; // the server shop's, as its dump holds them
};

tst_BackupCommand::Result tst_BackupCommand::run(const QStringList &args,
                                                 qint64 fileSizeLimit) const
{
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    if (fileSizeLimit > 0)
        process.setChildProcessModifier([fileSizeLimit] {
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/verdalo-db"), args);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

QString tst_BackupCommand::stoppedHalfWay(QProcess &process, const QString &destination) const
{
    const QDir folder = QFileInfo(destination).absoluteDir();
    const QStringList partial{QLatin1Char('.') + QFileInfo(destination).fileName()
                              + QStringLiteral(".??????")};
    for (int attempt = 0; attempt < 20; ++attempt) {
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/verdalo-db"),
                      {QStringLiteral("backup"), path(QStringLiteral("shop.db")), destination});
        process.waitForStarted();
        while (process.state() == QProcess::Running) {
            if (folder.entryList(partial, QDir::Files | QDir::Hidden).isEmpty())
                continue;
            ::kill(pid_t(process.processId()), SIGSTOP);
            const QStringList copies = folder.entryList(partial, QDir::Files | QDir::Hidden);
            if (!copies.isEmpty())
                return copies.first();
            ::kill(pid_t(process.processId()), SIGCONT); // it ended just now
            break;
        }
        process.waitForFinished();
        QFile::remove(destination);
    }
    return {};
}

QString tst_BackupCommand::serverAddress(const QString &name) const
{
    return m_server + QStringLiteral("/bk%1_").arg(QCoreApplication::applicationPid()) + name;
}

QString tst_BackupCommand::serverDatabase(const QString &name)
{
    m_serverDatabases << serverAddress(name);
    return m_serverDatabases.last();
}

namespace {

void execOn(const QString &address, const QString &sql)
{
    Connection connection;
    connection.open(ConnectStringFor(address));
    connection.execute(sql);
    connection.close();
}

} // namespace

void tst_BackupCommand::initTestCase()
{
    QCOMPARE(run({QStringLiteral("demo"), path(QStringLiteral("shop.db"))}).exitCode, 0);
    m_server = TestServerAddress();
    if (m_server.isEmpty())
        return;
    const QString shop = serverDatabase(QStringLiteral("shop"));
    QCOMPARE(run({QStringLiteral("demo"), shop}).exitCode, 0);
    m_shopFigures = TableFigures(shop);
    const Result result = run({QStringLiteral("backup"), shop, path(QStringLiteral("shop.dump"))});
    QVERIFY2(result.exitCode == 0 && result.err.contains(QStringLiteral("table 1 of ")),
             qPrintable(result.err));
}

void tst_BackupCommand::cleanupTestCase()
{
    for (const QString &address : std::as_const(m_serverDatabases))
        modSchema::DropPostgresDatabase(ConnectStringFor(address));
}

// Backed up, restored into a new file, restored again over it only when told to replace it.
void tst_BackupCommand::backupAndRestore()
{
    const QString shop = path(QStringLiteral("shop.db"));
    const QString backup = path(QStringLiteral("shop-backup.db"));
    const QString restored = path(QStringLiteral("restored.db"));
    Result result = run({QStringLiteral("backup"), shop, backup});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.contains(QStringLiteral("copying 100%\nchecking   0%"))
                 && result.err.contains(QStringLiteral("checking 100%\nbacked up to ")),
             qPrintable(result.err));

    // Its checks, before the copy and after it, say how far they are too.
    result = run({QStringLiteral("restore"), backup, restored});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.startsWith(QStringLiteral("checking   0%"))
                 && result.err.contains(QStringLiteral("checking 100%\ncopying "))
                 && result.err.contains(QStringLiteral("copying 100%\nchecking   0%"))
                 && result.err.contains(QStringLiteral("checking 100%\nrestored ")),
             qPrintable(result.err));
    const QStringList figures = TableFigures(shop);
    QCOMPARE(TableFigures(restored), figures);

    result = run({QStringLiteral("restore"), backup, restored});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QStringLiteral("張單據")) && result.err.contains("--replace"),
             qPrintable(result.err));
    QCOMPARE(run({QStringLiteral("restore"), QStringLiteral("--replace"), backup, restored})
                 .exitCode,
             0);
    QCOMPARE(TableFigures(restored), figures);
}

// A disk that fills up half-way (a file-size limit stands in for it): the reason, and no file.
void tst_BackupCommand::fullDiskLeavesNoFile()
{
    QDir(m_dir.path()).mkdir(QStringLiteral("full"));
    const Result result = run({QStringLiteral("backup"), path(QStringLiteral("shop.db")),
                               path(QStringLiteral("full/copy.db"))},
                              256 * 1024);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QStringLiteral("磁碟")) && result.err.contains(path("full")),
             qPrintable(result.err));
    QCOMPARE(QDir(path(QStringLiteral("full"))).entryList(QDir::Files | QDir::Hidden),
             QStringList());
}

void tst_BackupCommand::killedBackupsLeaveNothing_data()
{
    QTest::addColumn<bool>("daily");
    QTest::newRow("the next backup by hand") << false;
    QTest::newRow("the day's backup") << true;
}

// A backup killed half-way leaves its hidden copy; the next backup into that folder removes it,
// and never the copy of a backup still at work beside it in another process.
void tst_BackupCommand::killedBackupsLeaveNothing()
{
    QFETCH(bool, daily);
    const QString usb = path(daily ? QStringLiteral("usb-daily") : QStringLiteral("usb"));
    QDir().mkdir(usb);
    QProcess killed;
    QVERIFY(!stoppedHalfWay(killed, usb + QStringLiteral("/monday.db")).isEmpty());
    killed.kill();
    QVERIFY(killed.waitForFinished());
    QProcess running;
    const QString runningCopy = stoppedHalfWay(running, usb + QStringLiteral("/manual.db"));
    QVERIFY(!runningCopy.isEmpty());

    const QString shop = path(QStringLiteral("shop.db"));
    QString made = usb + QStringLiteral("/tuesday.db");
    if (daily)
        made = DailyBackup::MakeIfDue(shop, {usb, 14}, QDateTime::currentDateTime());
    else
        QCOMPARE(run({QStringLiteral("backup"), shop, made}).exitCode, 0);
    const QDir folder(usb);
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({runningCopy, runningCopy + QStringLiteral(".lock"),
                          QFileInfo(made).fileName()}));

    ::kill(pid_t(running.processId()), SIGCONT);
    QVERIFY(running.waitForFinished(60000));
    QCOMPARE(running.exitCode(), 0);
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({QStringLiteral("manual.db"), QFileInfo(made).fileName()}));
}

void tst_BackupCommand::serverAddressesAndArguments_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");

    QTest::newRow("backup of a server not reached")
        << "backup postgresql://127.0.0.1:1/shop x.dump" << 1 << "無法連線到資料庫伺服器";
    QTest::newRow("a file, not a dump, to a server")
        << "restore shop.db postgres://127.0.0.1:1/shop" << 1 << "不是資料庫伺服器的備份檔";
    QTest::newRow("backup of a server without a database name")
        << "backup postgresql://127.0.0.1:1 x.dump" << 1 << "位址沒有資料庫名稱";
    QTest::newRow("a file backed up to a server") << "backup shop.db postgresql://db.local/x"
                                                  << 1 << "不是資料庫伺服器";
    QTest::newRow("a file backed up to a server with a password")
        << "backup shop.db postgresql://MMIX:S3cretPw@db.local/x" << 1 << "MMIX:********@";
    QTest::newRow("backup without DEST") << "backup shop.db" << 2
                                         << "backup needs SOURCE and DEST";
    QTest::newRow("restore with three files") << "restore a.db b.db c.db" << 2
                                              << "restore needs BACKUP and TARGET";
}

void tst_BackupCommand::serverAddressesAndArguments()
{
    QFETCH(QString, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    const Result result = run(arguments.split(QLatin1Char(' ')));
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(said), qPrintable(result.err));
    QVERIFY2(!result.err.contains(QStringLiteral("S3cretPw")), qPrintable(result.err));
}

void tst_BackupCommand::serverBackupAndRestore_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("a database not made yet") << "restored";
    QTest::newRow("a database made by init") << "initialized";
}

// Dumped, restored into an empty database, refused over its documents, replaced.
void tst_BackupCommand::serverBackupAndRestore()
{
    QFETCH(QString, target);
    if (m_server.isEmpty())
        QSKIP("no database server (VERDALO_TEST_SERVER_FILE)");
    const QString dump = path(QStringLiteral("shop.dump"));
    const QString restored = serverDatabase(target);
    if (target == QLatin1String("initialized"))
        QCOMPARE(run({QStringLiteral("init"), restored}).exitCode, 0);
    Result result = run({QStringLiteral("restore"), dump, restored});
    QVERIFY2(result.exitCode == 0 && result.err.contains(QStringLiteral("table 1 of ")),
             qPrintable(result.err));
    QCOMPARE(TableFigures(restored), m_shopFigures);
    // The identities go on after the rows brought back.
    execOn(restored, QStringLiteral("INSERT INTO BC_MeasurementUnit (MeasurementUnitName) "
                                    "VALUES ('箱')"));

    result = run({QStringLiteral("restore"), dump, restored});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QStringLiteral("張單據")) && result.err.contains("--replace"),
             qPrintable(result.err));
    execOn(restored, QStringLiteral("DELETE FROM OR_DetailOutOrder"));
    result = run({QStringLiteral("restore"), dump, restored, QStringLiteral("--replace")});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(TableFigures(restored), m_shopFigures);
}

void tst_BackupCommand::serverRestoreRefusals_data()
{
    QTest::addColumn<QString>("backup");
    QTest::addColumn<QString>("said");

    QTest::newRow("a database file, not a dump") << "shop.db" << "不是資料庫伺服器的備份檔";
    QTest::newRow("a dump cut off half-way") << "cut.dump" << "資料庫維持原狀";
    QTest::newRow("a workstation still connected") << "shop.dump" << "正在使用這個資料庫";
}

// A backup that can't be put back in whole, or a database a workstation still uses, is refused
// even with --replace, and the target stays as it was.
void tst_BackupCommand::serverRestoreRefusals()
{
    QFETCH(QString, backup);
    QFETCH(QString, said);
    if (m_server.isEmpty())
        QSKIP("no database server (VERDALO_TEST_SERVER_FILE)");
    QFile dump(path(QStringLiteral("shop.dump")));
    QFile cut(path(QStringLiteral("cut.dump")));
    QVERIFY(dump.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
    cut.write(dump.read(dump.size() / 2));
    cut.close();
    const QString target =
        serverDatabase(QStringLiteral("target%1").arg(m_serverDatabases.size()));
    QCOMPARE(run({QStringLiteral("restore"), dump.fileName(), target}).exitCode, 0);
    execOn(target, QStringLiteral("DELETE FROM OR_DetailInStock"));
    const QStringList before = TableFigures(target);
    Connection workstation;
    if (QTest::currentDataTag() == QLatin1String("a workstation still connected"))
        workstation.open(ConnectStringFor(target));

    const Result result = run({QStringLiteral("restore"), QStringLiteral("--replace"),
                               path(backup), target});
    workstation.close();
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(said), qPrintable(result.err));
    QCOMPARE(TableFigures(target), before);
}

void tst_BackupCommand::serverBackupLeavesNoFile_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<qint64>("fileSizeLimit");
    QTest::addColumn<QString>("said");

    QTest::newRow("folder not writable") << "shop" << false << qint64(0) << "資料夾無法寫入";
    QTest::newRow("disk full half-way") << "shop" << true << qint64(64 * 1024) << "磁碟空間不足";
    QTest::newRow("no such database") << "missing" << true << qint64(0)
                                      << "資料庫伺服器上沒有這個資料庫";
}

// Whatever stops a dump, the reason is said and the folder holds no file, whole or in part.
void tst_BackupCommand::serverBackupLeavesNoFile()
{
    QFETCH(QString, database);
    QFETCH(bool, writable);
    QFETCH(qint64, fileSizeLimit);
    QFETCH(QString, said);
    if (m_server.isEmpty())
        QSKIP("no database server (VERDALO_TEST_SERVER_FILE)");
    QTemporaryDir folder;
    if (!writable)
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    const Result result = run({QStringLiteral("backup"), serverAddress(database),
                               folder.filePath(QStringLiteral("shop.dump"))},
                              fileSizeLimit);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(said), qPrintable(result.err));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void tst_BackupCommand::serverLoginRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("said");

    const QString refused = QStringLiteral("資料庫伺服器拒絕登入");
    QTest::newRow("backup, a wrong password") << "backup" << "wrong password" << "shop" << refused;
    QTest::newRow("backup, a role the server lacks") << "backup" << "unknown role" << "shop"
                                                      << refused;
    QTest::newRow("backup, no such database") << "backup" << "" << "missing"
                                              << "資料庫伺服器上沒有這個資料庫";
    QTest::newRow("restore, a wrong password") << "restore" << "wrong password" << "new"
                                               << refused;
    QTest::newRow("query, a wrong password") << "query" << "wrong password" << "shop" << refused;
    QTest::newRow("copy, a wrong password") << "copy" << "wrong password" << "new" << refused;
}

// A server that answered and refused the login is not said to be out of reach, and no password,
// given or the shared login's own, is shown.
void tst_BackupCommand::serverLoginRefused()
{
    QFETCH(QString, command);
    QFETCH(QString, login);
    QFETCH(QString, database);
    QFETCH(QString, said);
    if (m_server.isEmpty())
        QSKIP("no database server (VERDALO_TEST_SERVER_FILE)");
    const ConnectInfo shared =
        ConnectInfo::parse(ConnectStringFor(m_server + QStringLiteral("/x")));
    const QString wrong = QStringLiteral("Wr0ng-Pa55");
    QUrl address(serverAddress(database));
    if (login == QLatin1String("wrong password")) {
        address.setUserName(shared.userId);
        address.setPassword(wrong);
    } else if (login == QLatin1String("unknown role")) {
        address.setUserName(QStringLiteral("nobody"));
    }
    const QString server = address.toString();
    QStringList arguments{command, server, path(QStringLiteral("refused.dump"))};
    if (command == QLatin1String("restore"))
        arguments = QStringList{command, path(QStringLiteral("shop.dump")), server};
    else if (command == QLatin1String("copy"))
        arguments = QStringList{command, path(QStringLiteral("shop.db")), server};
    else if (command == QLatin1String("query"))
        arguments = QStringList{command, server, QStringLiteral("SELECT 1")};

    const Result result = run(arguments);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(said) && !result.err.contains(QStringLiteral("無法連線")),
             qPrintable(result.err));
    QVERIFY2(!result.err.contains(wrong) && !result.err.contains(shared.password),
             qPrintable(result.err));
}

void tst_BackupCommand::readingLeavesTheFileAsItWas_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file");

    QTest::newRow("query on a backup") << "query" << "backup";
    QTest::newRow("query on a database no program holds") << "query" << "database";
    QTest::newRow("restore from a backup") << "restore" << "backup";
    QTest::newRow("restore from a copy in WAL mode") << "restore" << "database";
    QTest::newRow("backup of a database no program holds") << "backup" << "database";
}

// What only reads a file leaves it byte for byte as it was, in its journal mode, and without
// journal files beside it: a backup switched to WAL mode can't be read where it can't be written.
void tst_BackupCommand::readingLeavesTheFileAsItWas()
{
    QFETCH(QString, command);
    QFETCH(QString, file);
    QTemporaryDir folder;
    const QString read = folder.filePath(QStringLiteral("read.db"));
    const QString shop = path(QStringLiteral("shop.db"));
    if (file == QLatin1String("backup"))
        QCOMPARE(run({QStringLiteral("backup"), shop, read}).exitCode, 0);
    else
        QVERIFY(QFile::copy(shop, read));
    const auto bytes = [&read] {
        QFile content(read);
        return content.open(QIODevice::ReadOnly) ? content.readAll() : QByteArray();
    };
    const QByteArray before = bytes();

    QStringList arguments{command, read, folder.filePath(QStringLiteral("out.db"))};
    if (command == QLatin1String("query"))
        arguments = QStringList{command, read, QStringLiteral("SELECT COUNT(*) FROM [BF_Product]")};
    const Result result = run(arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(bytes() == before);
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("read.db*")},
                                           QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("read.db")});
}

QTEST_MAIN(tst_BackupCommand)
#include "tst_backupcommand.moc"
