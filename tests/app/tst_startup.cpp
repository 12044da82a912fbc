/*
 * Tests program start-up: modMain::Initial reads the server address from the settings store, opens
 * the database, and loads the code lengths, rounding and default measurement unit. The tests also
 * cover RunProgram's login-first path when no default unit is set, the reading and writing of the
 * settings file, the client settings window, print offsets, reports without the shared password,
 * and the message for a damaged file. init gives each test its own TemporarySettings.
 * StoredDatabase then writes a fresh test database's path into that file as the server address, so
 * Initial finds the database. Responders collects the message boxes and reports the checks read,
 * and ModalCloser records and closes modal windows.
 */
#include "admin/frmST_SettingClient.h"
#include "base/SettingsStore.h"
#include "app/Screens.h"
#include "app/StartUp.h"
#include "base/modMain.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "print/PrintSettings.h"
#include "tests/support/ModalCloser.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TopLevelWindows.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class tst_StartUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void noServerAddress();
    void unreachableServer();
    void codeLengths_data();
    void codeLengths();
    void noSettingsRow();
    void defaultUnit_data();
    void defaultUnit();
    void noDefaultUnit();
    void defaultUnitSetAfterLogin_data();
    void defaultUnitSetAfterLogin();
    void settingsStore();
    void settingsWindowSaves();
    void serverAddressReadAsWritten_data();
    void serverAddressReadAsWritten();
    void operatingSystemUser();
    void printOffsetsKeptPerComputer();
    void sharedPasswordNeverShown();
    void damagedFileIsSaidSo();

private:
    // Recreated by init for each test. Resetting it first lets the earlier instance put the
    // variable back before a new one takes over.
    std::unique_ptr<TemporarySettings> m_settings;
};

namespace {

// A fresh database that the settings store points to.
struct StoredDatabase
{
    TestDatabase db;
    // Writing the database path as the server address into the settings file that init created is
    // what points modMain::Initial at this database. It must therefore be built after init.
    StoredDatabase() { modSystem::SaveServerIP(db.path()); }
};

} // namespace

// Each test starts without a settings file of its own.
void tst_StartUp::init()
{
    m_settings.reset(); // the one before puts the variable back first
    m_settings = std::make_unique<TemporarySettings>();
}

// With the fresh settings file no address is stored, so Initial fails with one box. It then opens
// the client settings window as a modal, which ModalCloser closes and records.
void tst_StartUp::noServerAddress()
{
    Responders responders;
    ModalCloser closer;
    QVERIFY(!modMain::Initial());
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.first().prompt,
             QStringLiteral("尚未設定伺服器IP位址\r\n\r\n請至「系統環境設定」指定適當資料庫伺服器位置"));
    QCOMPARE(responders.boxes.first().title, QStringLiteral("系統初始化"));
    QCOMPARE(closer.closed, QStringList{QStringLiteral("frmST_SettingClient")});
}

void tst_StartUp::unreachableServer()
{
    // A path that cannot be opened. Initial still builds the connect string with that path as its
    // Data Source, then shows one box under the open-database title. Any client settings window
    // left open is closed so it does not carry over into later tests.
    modSystem::SaveServerIP(QStringLiteral("/nonexistent/verdalo.db"));
    Responders responders;
    QVERIFY(!modMain::Initial());
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.first().title, QStringLiteral("開啟資料庫"));
    QCOMPARE(modMain::ConnectString,
             QStringLiteral("Provider=SQLOLEDB.1;Qfqgzxii=IRINIAUHT;Tsboxof Nxnkwdnh Fhsg=Adbv;"
                            "User ID=MMIXJAHFZ;Persist Security Info=False;Initial Catalog=TORVO;"
                            "Data Source=/nonexistent/verdalo.db"));
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmST_SettingClient"))
            w->close();
}

// A stored product code length of 1 or NULL is read as 4, while 2 and 12 are kept. "NULL" is
// spliced into the UPDATE as an SQL literal.
void tst_StartUp::codeLengths_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("1 becomes 4") << "1" << 4;
    QTest::newRow("2 stays") << "2" << 2;
    QTest::newRow("12 stays") << "12" << 12;
    QTest::newRow("null becomes 4") << "NULL" << 4;
}

void tst_StartUp::codeLengths()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    // Besides the product length, the customer code length must read as 4 and RoundLengthQty as
    // the stored 1, with no box or report shown.
    StoredDatabase s;
    s.db.exec(QStringLiteral("UPDATE SS_SystemSetting SET FixedLengthProductID = %1, RoundLengthQty = 1;").arg(stored));
    Responders responders;
    QVERIFY(modMain::Initial());
    QCOMPARE(int(modMain::FixedLengthProductID), expected);
    QCOMPARE(int(modMain::FixedLengthCustomerID), 4);
    QCOMPARE(int(modMain::RoundLengthQty), 1);
    QVERIFY(responders.boxes.isEmpty() && responders.reports.isEmpty());
}

// With no settings row, Initial still succeeds and falls back to a supplier code length of 4 and
// an amount rounding of 0.
void tst_StartUp::noSettingsRow()
{
    StoredDatabase s;
    s.db.exec(QStringLiteral("DELETE FROM SS_SystemSetting;"));
    QVERIFY(modMain::Initial());
    QCOMPARE(int(modMain::FixedLengthSupplierID), 4);
    QCOMPARE(int(modMain::RoundLengthAmount), 0);
}

// The separator is kept only when unit 5 is the default: NULL reads as an empty string and '@' as
// '@'. When unit 1 is the only default, the separator reads as empty even though every unit was
// given '/'. When units 2 and 5 are both defaults, unit 2 is chosen.
void tst_StartUp::defaultUnit_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("catty");
    QTest::addColumn<QString>("separator");
    QTest::newRow("catty, null separator")
        << "UPDATE BC_MeasurementUnit SET UnitSeparateString = NULL WHERE MeasurementUnitID = 5;" << 5 << true << "";
    QTest::newRow("catty, @")
        << "UPDATE BC_MeasurementUnit SET UnitSeparateString = '@' WHERE MeasurementUnitID = 5;" << 5 << true << "@";
    QTest::newRow("kilogram")
        << "UPDATE BC_MeasurementUnit SET SystemDefaultUnit = (MeasurementUnitID = 1), UnitSeparateString = '/';"
        << 1 << false << "";
    QTest::newRow("two defaults: the first row") << "UPDATE BC_MeasurementUnit SET SystemDefaultUnit = 1 WHERE MeasurementUnitID = 2;"
                                                 << 2 << false << "";
}

void tst_StartUp::defaultUnit()
{
    QFETCH(QString, change);
    QFETCH(int, unit);
    QFETCH(bool, catty);
    QFETCH(QString, separator);
    StoredDatabase s;
    s.db.exec(change);
    QVERIFY(modMain::Initial());
    QCOMPARE(int(modMain::SystemDefaultUnitID), unit);
    QCOMPARE(modMain::DefaultUnitIsCatty, catty);
    QCOMPARE(modMain::UnitSeparateString, separator);
}

// Said at once; no settings window opens before anyone logged in.
void tst_StartUp::noDefaultUnit()
{
    // Initial must fail with one critical box, and ModalCloser must have closed no window. Once
    // unit 5 is made the default again, Initial succeeds and DefaultUnitMissing clears, so the
    // flag is worked out again on each call.
    StoredDatabase s;
    s.db.exec(QStringLiteral("UPDATE BC_MeasurementUnit SET SystemDefaultUnit = 0;"));
    Responders responders;
    ModalCloser closer;
    QVERIFY(!modMain::Initial());
    QVERIFY(modMain::DefaultUnitMissing());
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.first().prompt, QStringLiteral("尚未設定系統預設單位"));
    QCOMPARE(responders.boxes.first().style, int(modUI::Critical));
    QCOMPARE(closer.closed, QStringList());
    s.db.exec(QStringLiteral(
        "UPDATE BC_MeasurementUnit SET SystemDefaultUnit = 1 WHERE MeasurementUnitID = 5;"));
    QVERIFY(modMain::Initial());
    QVERIFY(!modMain::DefaultUnitMissing());
}

// Without a default unit the login comes first; then the global settings open for an account
// whose menu shows them, and for no other; the main window never opens and the program ends.
void tst_StartUp::defaultUnitSetAfterLogin_data()
{
    // The first row adds no SQL. The other two insert a 0 permission for SUPERVISOR under one of
    // two tree codes; for those accounts the missing-unit prompt gains an extra sentence and only
    // the login window opens.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("windows");
    QTest::addColumn<QString>("lastMessage");
    const QString missing = QStringLiteral("尚未設定系統預設單位");
    QTest::newRow("an account with the whole menu")
        << "" << QStringList{"frmAP_Login", "frmST_SettingSystem"} << missing;
    QTest::newRow("an account held back from the global settings")
        << "INSERT INTO SM_UserFormPermissionTree VALUES ('SUPERVISOR', 'K60100', 0);"
        << QStringList{"frmAP_Login"}
        << missing + QStringLiteral("\r\n\r\n您的帳號無法開啟「全域系統設定」，請由能開啟它的帳號登入後設定");
    QTest::newRow("an account held back from the system menu")
        << "INSERT INTO SM_UserFormPermissionTree VALUES ('SUPERVISOR', 'K60000', 0);"
        << QStringList{"frmAP_Login"}
        << missing + QStringLiteral("\r\n\r\n您的帳號無法開啟「全域系統設定」，請由能開啟它的帳號登入後設定");
}

void tst_StartUp::defaultUnitSetAfterLogin()
{
    QFETCH(QString, rows);
    QFETCH(QStringList, windows);
    QFETCH(QString, lastMessage);
    StoredDatabase s;
    s.db.exec(QStringLiteral("UPDATE BC_MeasurementUnit SET SystemDefaultUnit = 0;") + rows);
    Responders responders;
    // A window is recorded on every tick that it is the visible active modal. Each window is
    // therefore expected to close on its first tick: the login by clicking cmdLogin, every other
    // window by close.
    QStringList opened; // each modal window as it comes up: the login logs in, others close
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        opened << modal->objectName();
        if (modal->objectName() == QLatin1String("frmAP_Login"))
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("cmdLogin")),
                              Qt::LeftButton); // SUPERVISOR, empty password
        else
            modal->close();
    });
    driver.start(10);
    // RunProgram must return 0, the windows must open in exactly the listed order, and the main
    // frame must never be visible.
    QCOMPARE(modMain::RunProgram(*qApp), 0);
    driver.stop();
    QVERIFY2(opened == windows, qPrintable(opened.join(QLatin1Char(','))));
    QCOMPARE(responders.boxes.first().prompt, QStringLiteral("尚未設定系統預設單位"));
    QCOMPARE(responders.boxes.last().prompt, lastMessage);
    QCOMPARE(modMain::IdUserLogin, QStringLiteral("SUPERVISOR"));
    QVERIFY(!visibleTopLevel("frmAP_Main"));
    QVERIFY(responders.reports.isEmpty());
}

// A fresh settings file has no address. Both keys read back as saved. Saving a 1024-character
// address still reports success even though reading it gives an empty string.
void tst_StartUp::settingsStore()
{
    QCOMPARE(modSystem::GetServerIP(), QString());
    QVERIFY(modSystem::SaveServerIP(QStringLiteral("db-server,1433")));
    QVERIFY(modSystem::SaveLastLoginUser(QStringLiteral("ANNA")));
    QCOMPARE(modSystem::GetServerIP(), QStringLiteral("db-server,1433"));
    QCOMPARE(modSystem::GetLastLoginUser(), QStringLiteral("ANNA"));
    QVERIFY(modSystem::SaveServerIP(QString(1024, QLatin1Char('x'))));
    QCOMPARE(modSystem::GetServerIP(), QString()); // longer than the read buffer
}

void tst_StartUp::settingsWindowSaves()
{
    Responders responders;
    modMain::ServerIP = QStringLiteral("old-server");
    frmST_SettingClient *window = nullptr;
    frmST_SettingClient::showModeless();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmST_SettingClient"))
            window = static_cast<frmST_SettingClient *>(w);
    QVERIFY(window);
    auto *box = window->findChild<QLineEdit *>(QStringLiteral("txtSystem_ServerIP"));
    QCOMPARE(box->text(), QStringLiteral("old-server"));
    box->setText(QStringLiteral("/data/shop.db"));
    window->findChild<QAction *>(QStringLiteral("OK"))->trigger();
    QCOMPARE(modSystem::GetServerIP(), QStringLiteral("/data/shop.db"));
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("設定已完成\r\n\r\n請重新啟動系統"));
    window->findChild<QAction *>(QStringLiteral("Quit"))->trigger();
}

// A hand-written file: the value is the text after '=', commas and semicolons included.
void tst_StartUp::serverAddressReadAsWritten_data()
{
    // The value read is the text after '=', trimmed of surrounding blanks and with enclosing
    // double quotes removed. Commas and semicolons are kept.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("address");
    QTest::newRow("host and port") << "ServerIP=db-server,1433" << "db-server,1433";
    QTest::newRow("semicolon") << "ServerIP=/data/a;b.db" << "/data/a;b.db";
    QTest::newRow("blanks around") << "ServerIP = 10.0.0.5,1433 " << "10.0.0.5,1433";
    QTest::newRow("quoted by an older writer") << "ServerIP=\"db-server,1433\"" << "db-server,1433";
}

void tst_StartUp::serverAddressReadAsWritten()
{
    QFETCH(QString, line);
    QFETCH(QString, address);
    QFile file(m_settings->path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The [User] section comes first, so the check that the last login user still reads "ANNA"
    // shows that rewriting [System] left the other section alone. The raw file must hold the new
    // address unquoted.
    file.write(("[User]\nIdUserLastLogin=ANNA\n\n[System]\n" + line + "\n").toUtf8());
    file.close();
    QCOMPARE(modSystem::GetServerIP(), address);
    QVERIFY(modSystem::SaveServerIP(QStringLiteral("other,1434;x")));
    QCOMPARE(modSystem::GetServerIP(), QStringLiteral("other,1434;x"));
    QCOMPARE(modSystem::GetLastLoginUser(), QStringLiteral("ANNA"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("\nServerIP=other,1434;x\n"));
}

// The account this program runs under, whether or not $USER says so.
void tst_StartUp::operatingSystemUser()
{
    // USER and USERNAME are unset so the label cannot come from them. USER is put back right after
    // the window is shown, before any check can fail and leave it unset.
    const QByteArray user = qgetenv("USER");
    qunsetenv("USER");
    qunsetenv("USERNAME");
    frmST_SettingClient::showModeless();
    QLabel *shown = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmST_SettingClient"))
            shown = w->findChild<QLabel *>(QStringLiteral("sspInfo_NameUserOS"));
    if (!user.isEmpty())
        qputenv("USER", user);
    QVERIFY(shown);
    QVERIFY(!shown->text().isEmpty());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmST_SettingClient"))
            w->close();
}

void tst_StartUp::printOffsetsKeptPerComputer()
{
    Responders responders;
    // Every offset starts at 0. Typed text keeps only digits and a minus, at most 3 characters, so
    // "4x5" becomes 45 and "9999" becomes 999. The window is scoped so that it is destroyed before
    // the stored offsets are read back.
    modMain::InstallScreens();
    QCOMPARE(modPrint::DocumentPaperOffset(), QPointF(0, 0));
    const QList<std::pair<const char *, const char *>> typed = {
        {"txtPrintOffsetLeft", "12"}, {"txtPrintOffsetTop", "-3"},
        {"txtPrintTFOffsetLeft", "4x5"}, {"txtPrintTFOffsetTop", "9999"}};
    {
        frmST_SettingClient window;
        window.show();
        for (const auto &[name, text] : typed) {
            auto *box = window.findChild<QLineEdit *>(QLatin1String(name));
            QCOMPARE(box->text(), QStringLiteral("0"));
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QLatin1String(text)); // digits and a minus only, 3 at most
        }
        window.findChild<QAction *>(QStringLiteral("OK"))->trigger();
        QCOMPARE(responders.boxes.last().prompt, QStringLiteral("設定已完成\r\n\r\n請重新啟動系統"));
    }
    QCOMPARE(modPrint::DocumentPaperOffset(), QPointF(12, -3));
    QCOMPARE(modPrint::LabelPaperOffset(), QPointF(45, 999));
    // A new window loads the stored values, so the offsets read here come from the settings store
    // and not from the destroyed window.
    frmST_SettingClient again;
    QCOMPARE(again.findChild<QLineEdit *>(QStringLiteral("txtPrintOffsetTop"))->text(),
             QStringLiteral("-3"));
    QCOMPARE(again.findChild<QLineEdit *>(QStringLiteral("txtPrintTFOffsetLeft"))->text(),
             QStringLiteral("45"));
}

// The settings row can't be read: the start-up's report names the connection, never the shared
// login's password, in what it shows and what it copies.
void tst_StartUp::sharedPasswordNeverShown()
{
    // Dropping the settings table makes Initial report a failure. The check that LoginCredentials
    // contains the password makes sure the absence checks that follow are not empty. Every report
    // must name ConnectString, and neither reports nor box prompts may contain the password.
    StoredDatabase s;
    s.db.exec(QStringLiteral("DROP TABLE SS_SystemSetting;"));
    Responders responders;
    modMain::Initial();
    QVERIFY(!responders.reports.isEmpty());
    const QString password = QStringLiteral("IRINIAUHT");
    QVERIFY(modMain::LoginCredentials.contains(password));
    for (const QString &report : responders.reports) {
        QVERIFY2(report.contains(QStringLiteral("ConnectString")), qPrintable(report));
        QVERIFY2(!report.contains(password), qPrintable(report));
    }
    for (const auto &box : responders.boxes)
        QVERIFY(!box.prompt.contains(password));
}

// A file damaged past its first pages: the connection's message for a damaged file, no report
// of a fault, and no settings window but the client settings before anyone logged in.
void tst_StartUp::damagedFileIsSaidSo()
{
    StoredDatabase s;
    // SQLite pages are numbered from 1, so page p starts at byte (p-1)*pageSize; for example, root
    // page 3 with 4096-byte pages starts at byte 8192. The page > 1 check leaves page 1, which
    // holds the schema, intact, so the file still opens but these two tables cannot be read.
    QList<qint64> pages; // where the settings row and the units are kept
    for (const char *table : {"SS_SystemSetting", "BC_MeasurementUnit"})
        pages << modDB::GetLong(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '") +
                                QLatin1String(table) + QStringLiteral("'"));
    const qint64 pageSize = modDB::GetLong(QStringLiteral("PRAGMA page_size"));
    // Drops the shared connection before the file is overwritten, so nothing it holds open is used
    // after the damage.
    modConn::ResetSharedConnection();
    {
        QFile file(s.db.path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        for (qint64 page : pages) {
            QVERIFY(page > 1);
            file.seek((page - 1) * pageSize);
            file.write(QByteArray(int(pageSize), char(0x5A)));
        }
    }
    Responders responders;
    // Initial must fail with exactly one box under the open-database title that mentions the
    // damaged file, and with no report. No global settings window may be visible; any client
    // settings window is closed.
    QVERIFY(!modMain::Initial());
    QVERIFY2(responders.reports.isEmpty(), qPrintable(responders.reports.value(0)));
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.first().title, QStringLiteral("開啟資料庫"));
    QVERIFY2(responders.boxes.first().prompt.contains(QStringLiteral("資料庫檔案已損毀")),
             qPrintable(responders.boxes.first().prompt));
    for (QWidget *w : QApplication::topLevelWidgets()) {
        QVERIFY(!(w->isVisible() && w->objectName() == QLatin1String("frmST_SettingSystem")));
        if (w->objectName() == QLatin1String("frmST_SettingClient"))
            w->close();
    }
}

// QTEST_MAIN creates the application and runs the slots in order, calling init before each test.
QTEST_MAIN(tst_StartUp)
#include "tst_startup.moc"
