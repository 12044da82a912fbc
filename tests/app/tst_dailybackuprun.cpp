#include "app/DailyBackupRun.h"
#include "app/Screens.h"
#include "base/modMain.h"
#include "data/modDB.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

// The day's backup as the program runs it after the login: beside the clerk's work, and said
// only when it failed.
class tst_DailyBackupRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void madeBesideTheDatabase();
    void failureSaidOnceNamingTheFolder();
    void noneForAServer();
    void failureLetsTheClerkTypeOn();
    void failureWaitsForAnOpenMenu();
    void failureShownBesideTheBiggestWindow();
};

namespace {

const QDateTime Morning(QDate(2025, 3, 1), QTime(8, 0));

QStringList backupsBeside(const QString &database)
{
    return QDir(QFileInfo(database).absolutePath() + QStringLiteral("/backups"))
        .entryList(QDir::Files);
}

// Backups set to go into a folder on a drive that is not there.
QString unreachableFolder(const TestDatabase &db)
{
    const QString folder = QFileInfo(db.path()).absolutePath() + QStringLiteral("/usb/backups");
    QFile settings(qEnvironmentVariable("VERDALO_SETTINGS"));
    if (settings.open(QIODevice::WriteOnly))
        settings.write(("[Backup]\nFolder=" + folder + "\n").toUtf8());
    return folder;
}

QMessageBox *shownBox()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible())
            return box;
    return nullptr;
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
    const QString folder = unreachableFolder(db);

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

// The failure comes up while the clerk types in a window of the program: the keys, Enter too,
// go on into that window, and the message stays on the screen until it is clicked away.
void tst_DailyBackupRun::failureLetsTheClerkTypeOn()
{
    TestDatabase db;
    modMain::InstallScreens();
    const QString folder = unreachableFolder(db);
    QLineEdit clerk;
    int entered = 0;
    connect(&clerk, &QLineEdit::returnPressed, [&entered] { ++entered; });
    clerk.resize(700, 500); // a document window's size
    clerk.show();
    clerk.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&clerk));

    // The clerk types on the moment the message is up, wherever the keyboard then is.
    QPointer<QMessageBox> shown;
    bool typed = false;
    bool shownAfterTyping = false;
    QTimer typist;
    connect(&typist, &QTimer::timeout, [&] {
        if (!(shown = shownBox()))
            return;
        typist.stop();
        typed = true;
        for (const Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_Return, Qt::Key_3})
            if (QWindow *keyboard = QGuiApplication::focusWindow())
                QTest::keyClick(keyboard, key);
        shownAfterTyping = shown && shown->isVisible();
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close(); // a box in a loop of its own would hold the test up
    });
    typist.start(10);
    modMain::DailyBackupRun run;
    run.start(Morning);
    QVERIFY(run.wait(30000));
    QTRY_VERIFY(typed);
    QTest::qWait(50);

    QCOMPARE(clerk.text(), QStringLiteral("123"));
    QCOMPARE(entered, 1);
    // Beside the work: not over the middle of the clerk's window.
    QVERIFY(shown && !shown->frameGeometry().contains(clerk.window()->frameGeometry().center()));
    QVERIFY(shownAfterTyping);
    QVERIFY(shown && shown->isVisible());
    QVERIFY2(shown->text().contains(QStringLiteral("備份資料夾：") + folder),
             qPrintable(shown->text()));
    shown->close();
    QTRY_VERIFY(!shownBox());
}

// A menu the clerk has open stays open under a failure: the message comes once it is closed.
void tst_DailyBackupRun::failureWaitsForAnOpenMenu()
{
    TestDatabase db;
    modMain::InstallScreens();
    unreachableFolder(db);
    QWidget clerk;
    clerk.resize(600, 400);
    clerk.show();
    QVERIFY(QTest::qWaitForWindowActive(&clerk));
    QMenu menu(&clerk);
    menu.addAction(QStringLiteral("客戶送貨單"));
    menu.popup(clerk.mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    {
        modMain::DailyBackupRun run;
        run.start(Morning);
        QVERIFY(run.wait(30000));
    }
    QTest::qWait(400);
    QVERIFY(menu.isVisible());
    QVERIFY(!shownBox());
    menu.close();
    QTRY_VERIFY(shownBox());
    shownBox()->close();
}

// Right after the login a small box may still be the active window: the message goes to the
// lower right of the window the clerk will work in.
void tst_DailyBackupRun::failureShownBesideTheBiggestWindow()
{
    TestDatabase db;
    modMain::InstallScreens();
    unreachableFolder(db);
    QWidget main;
    main.setGeometry(0, 0, 1200, 800);
    main.show();
    QLineEdit login;
    login.setGeometry(500, 380, 200, 40);
    login.show();
    login.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    {
        modMain::DailyBackupRun run;
        run.start(Morning);
        QVERIFY(run.wait(30000));
    }
    QTRY_VERIFY(shownBox());
    const QPoint at = shownBox()->frameGeometry().center();
    QVERIFY2(at.x() > 600 && at.y() > 400, qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
    shownBox()->close();
}

QTEST_MAIN(tst_DailyBackupRun)
#include "tst_dailybackuprun.moc"
