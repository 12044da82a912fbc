#include "tests/support/TableFigures.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

// verdalo-db backup and restore as the shop's administrator runs them.
class tst_BackupCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void backupAndRestore();
    void fullDiskLeavesNoFile();
    void serverAddressesAndArguments_data();
    void serverAddressesAndArguments();

private:
    struct Result
    {
        int exitCode = -1;
        QString err;
    };

    Result run(const QStringList &args, qint64 fileSizeLimit = 0) const;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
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

void tst_BackupCommand::initTestCase()
{
    QCOMPARE(run({QStringLiteral("demo"), path(QStringLiteral("shop.db"))}).exitCode, 0);
}

// Backed up, restored into a new file, restored again over it only when told to replace it.
void tst_BackupCommand::backupAndRestore()
{
    const QString shop = path(QStringLiteral("shop.db"));
    const QString backup = path(QStringLiteral("shop-backup.db"));
    const QString restored = path(QStringLiteral("restored.db"));
    Result result = run({QStringLiteral("backup"), shop, backup});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.contains(QStringLiteral("copying 100%\nchecking\nbacked up to ")),
             qPrintable(result.err));

    QCOMPARE(run({QStringLiteral("restore"), backup, restored}).exitCode, 0);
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

void tst_BackupCommand::serverAddressesAndArguments_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");

    QTest::newRow("backup of a server") << "backup postgresql://db.local/shop shop.dump" << 1
                                        << "尚未提供";
    QTest::newRow("restore to a server") << "restore shop.dump postgres://db.local:5433/shop"
                                         << 1 << "尚未提供";
    QTest::newRow("a file backed up to a server") << "backup shop.db postgresql://db.local/x"
                                                  << 1 << "不是資料庫伺服器";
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
}

QTEST_MAIN(tst_BackupCommand)
#include "tst_backupcommand.moc"
