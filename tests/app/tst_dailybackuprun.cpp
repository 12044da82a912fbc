#include "app/DailyBackupRun.h"
#include "base/modMain.h"
#include "data/modDB.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

// The day's backup as the program runs it after the login: beside the clerk's work, and said
// only when it failed.
class tst_DailyBackupRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void madeBesideTheDatabase();
    void failureSaidOnceNamingTheFolder();
    void noneForAServer();
};

namespace {

const QDateTime Morning(QDate(2025, 3, 1), QTime(8, 0));

QStringList backupsBeside(const QString &database)
{
    return QDir(QFileInfo(database).absolutePath() + QStringLiteral("/backups"))
        .entryList(QDir::Files);
}

} // namespace

void tst_DailyBackupRun::madeBesideTheDatabase()
{
    TestDatabase db;
    Responders responders;
    {
        modMain::DailyBackupRun run;
        run.start(Morning);
        QVERIFY(run.wait(30000));
    }
    QCOMPARE(backupsBeside(db.path()), QStringList{QStringLiteral("test-2025-03-01-080000.db")});
    QCoreApplication::processEvents();
    QCOMPARE(responders.boxes.size(), 0);
}

// A folder on a drive that is not there: one message naming it, and the program reads on.
void tst_DailyBackupRun::failureSaidOnceNamingTheFolder()
{
    TestDatabase db;
    Responders responders;
    const QString folder = QFileInfo(db.path()).absolutePath() + QStringLiteral("/usb/backups");
    QFile settings(qEnvironmentVariable("VERDALO_SETTINGS"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(("[Backup]\nFolder=" + folder + "\n").toUtf8());
    settings.close();

    modMain::DailyBackupRun run;
    run.start(Morning);
    QVERIFY(run.wait(30000));
    QTRY_COMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).title, QStringLiteral("自動備份"));
    QVERIFY2(responders.boxes.at(0).prompt.contains(QStringLiteral("備份資料夾：") + folder),
             qPrintable(responders.boxes.at(0).prompt));
    QTest::qWait(50);
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BF_User]")), 1);
}

void tst_DailyBackupRun::noneForAServer()
{
    TestDatabase db;
    modMain::ServerIP = QStringLiteral("SHOP\\SQL");
    modMain::ConnectString = modMain::ComposeConnectString();
    modMain::DailyBackupRun run;
    run.start(Morning);
    QVERIFY(run.wait(1000));
    QCOMPARE(backupsBeside(db.path()), QStringList());
}

QTEST_MAIN(tst_DailyBackupRun)
#include "tst_dailybackuprun.moc"
