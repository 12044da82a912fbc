/*
 * Tests the login path: the digit form of stored passwords and its decoding, argon2id hashing, and
 * the login window against a TestDatabase. LoginWindow shows the window and waits until it is
 * exposed, so focus and visibility checks hold. closeFrames closes whatever a successful login
 * left open. digitFormReplacedAtLogin also turns on SqlTrace to prove that an older digit form is
 * replaced by a hash bound as a value. The last tests cover an unreachable database path and
 * Escape in the password box.
 */
#include "base/Password.h"
#include "base/SettingsStore.h"
#include "app/frmAP_Login.h"
#include "app/frmAP_Main.h"
#include "base/modMain.h"
#include "data/SqlTrace.h"
#include "data/modDB.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class tst_Login : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encode_data();
    void encode();
    void decode();
    void hashed_data();
    void hashed();
    void opensWithSupervisor();
    void login_data();
    void login();
    void digitFormReplacedAtLogin_data();
    void digitFormReplacedAtLogin();
    void unreachableDatabase();
    void escapeEndsTheProgram();

private:
    TemporarySettings m_settings; // never the user's own file
};

namespace {

struct LoginWindow
{
    frmAP_Login window;
    LoginWindow()
    {
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
    QLineEdit *id() { return window.findChild<QLineEdit *>(QStringLiteral("txtIdUser")); }
    QLineEdit *password() { return window.findChild<QLineEdit *>(QStringLiteral("txtPWD")); }
    void login() { QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("cmdLogin")), Qt::LeftButton); }
};

// A successful login opens the main frame, and a window named frmST_SettingClient is closed too if
// present, so each data row starts without them.
void closeFrames()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<frmAP_Main *>(w) || w->objectName() == QLatin1String("frmST_SettingClient"))
            w->close();
}

} // namespace

void tst_Login::encode_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("stored");
    // Each character becomes its decimal code with no separator: a, b and c are 97, 98 and 99,
    // giving "979899". A code below 10 takes two digits, so tab (9) becomes "09".
    QTest::newRow("abc") << "abc" << "979899";
    QTest::newRow("A") << "A" << "65";
    QTest::newRow("a1") << "a1" << "9749";
    QTest::newRow("d") << "d" << "100";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("tab keeps two digits") << "\t" << "09";
    // 菜 is B5 E6 in the code page: 0xB5E6 as a signed 16-bit number is -18970.
    QTest::newRow("Chinese") << "菜1" << "-1897049";
}

void tst_Login::encode()
{
    QFETCH(QString, password);
    QFETCH(QString, stored);
    QCOMPARE(modMain::EncodePassword(password), stored);
}

void tst_Login::decode()
{
    // Decoding inverts the digit form: 65 and 66 give "AB", and encoding then decoding returns the
    // password unchanged.
    QCOMPARE(modMain::DecodePassword(QStringLiteral("6566")), QStringLiteral("AB"));
    QCOMPARE(modMain::DecodePassword(modMain::EncodePassword(QStringLiteral("PW12"))), QStringLiteral("PW12"));
}

// Salted and slow: the same password never hashes alike, and characters the old code page
// lacked stay apart.
void tst_Login::hashed_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("other");
    QTest::newRow("letters") << "abc" << "abd";
    QTest::newRow("emoji") << "😀😀" << "𠀋𠀋";
    QTest::newRow("beyond the code page") << "𠀋𠀋" << "??";
    QTest::newRow("digit form of the same") << "abc" << "979899";
}

void tst_Login::hashed()
{
    QFETCH(QString, password);
    QFETCH(QString, other);
    const QString stored = modMain::HashPassword(password);
    QVERIFY2(stored.startsWith(QLatin1String("$argon2id$")), qPrintable(stored));
    QVERIFY(stored.size() <= 100); // BF_User.PWD is NVARCHAR(100)
    QVERIFY(modMain::PasswordMatches(password, stored));
    QVERIFY(!modMain::PasswordMatches(other, stored));
    // A second hash of the same password differs from the first, and a fresh hash never reports
    // that it needs replacing.
    QVERIFY(modMain::HashPassword(password) != stored);
    QVERIFY(!modMain::PasswordNeedsNewHash(stored));
}

void tst_Login::opensWithSupervisor()
{
    // The id box opens on SUPERVISOR even though ANNA was saved as the last login user. Typing
    // upcases letters and drops the '!', so "ab!c" becomes "ABC".
    modSystem::SaveLastLoginUser(QStringLiteral("ANNA"));
    LoginWindow w;
    QCOMPARE(w.window.windowTitle(), QStringLiteral("Verdalo - 系統登入（請輸入帳號、密碼）"));
    QCOMPARE(w.id()->text(), QStringLiteral("SUPERVISOR"));
    QVERIFY(w.password()->hasFocus());
    QCOMPARE(w.password()->echoMode(), QLineEdit::Password);
    w.id()->clear();
    QTest::keyClicks(w.id(), QStringLiteral("ab!c"));
    QCOMPARE(w.id()->text(), QStringLiteral("ABC"));
}

void tst_Login::login_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("focus");
    // The id is stored as 'AnNa' yet matches in any case, and spaces around both fields are
    // trimmed. On failure, focus goes to the box that was wrong: txtPWD for a wrong password,
    // txtIdUser for an unknown id.
    QTest::newRow("mixed-case stored id") << "anna" << "pw" << true << "";
    QTest::newRow("trimmed") << "  ANNA " << " pw  " << true << "";
    QTest::newRow("wrong password") << "ANNA" << "px" << false << "txtPWD";
    QTest::newRow("wrong id") << "NOBODY" << "pw" << false << "txtIdUser";
    // A NULL stored password accepts only an empty entry, just as SUPERVISOR's empty stored
    // password does.
    QTest::newRow("null password, empty typed") << "NULLPW" << "" << true << "";
    QTest::newRow("null password, text typed") << "NULLPW" << "x" << false << "txtPWD";
    // The hashed row compares the trimmed entry, so " pw " matches and "Pw" does not: passwords
    // are case-sensitive while ids are not.
    QTest::newRow("hashed password") << "hashed" << " pw " << true << "";
    QTest::newRow("hashed password, wrong") << "HASHED" << "Pw" << false << "txtPWD";
    QTest::newRow("empty password, text typed") << "SUPERVISOR" << "x" << false << "txtPWD";
    QTest::newRow("empty password, empty typed") << "SUPERVISOR" << "" << true << "";
}

void tst_Login::login()
{
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(bool, ok);
    QFETCH(QString, focus);
    TestDatabase db;
    // AnNa holds the digit form of "pw", HASHED holds its argon2id hash, and NULLPW has no
    // password.
    db.exec(QStringLiteral("INSERT INTO BF_User (IdUser, NameUser, PWD) VALUES ('AnNa', '安娜', '%1'), "
                           "('NULLPW', '空', NULL), ('HASHED', '雜湊', '%2');")
                .arg(modMain::EncodePassword(QStringLiteral("pw")),
                     modMain::HashPassword(QStringLiteral("pw"))));
    Responders responders;
    LoginWindow w;
    w.id()->setText(id);
    w.password()->setText(password);
    w.login();
    if (ok) {
        QVERIFY(responders.boxes.isEmpty());
        QVERIFY(!w.window.isVisible());
        // On success, the saved last login user equals the logged-in id. For the ANNA rows, the id
        // and name come from the stored row, not from the typed case.
        QCOMPARE(modSystem::GetLastLoginUser(), modMain::IdUserLogin);
        if (id.contains(QLatin1String("anna"), Qt::CaseInsensitive)) {
            QCOMPARE(modMain::IdUserLogin, QStringLiteral("AnNa"));
            QCOMPARE(modMain::NameUserLogin, QStringLiteral("安娜"));
        }
        QVERIFY(frmAP_Main::instance() && frmAP_Main::instance()->isVisible());
        closeFrames();
        return;
    }
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.first().prompt, QStringLiteral("登入帳號或密碼錯誤"));
    QCOMPARE(responders.boxes.first().title, QStringLiteral("登入失敗"));
    QVERIFY(w.window.isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
}

// An older database's digit form logs in once more and is replaced by a hash there, bound as a
// value so that the statement trace never holds it; a failed login leaves it alone, and the
// empty password stays the empty text.
void tst_Login::digitFormReplacedAtLogin_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("letters") << "979899" << "abc" << true << true;
    QTest::newRow("Chinese") << "-1897049" << "菜1" << true << true;
    QTest::newRow("wrong password") << "979899" << "abd" << false << false;
    QTest::newRow("empty") << "" << "" << true << false;
}

void tst_Login::digitFormReplacedAtLogin()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(bool, replaced);
    TestDatabase db;
    // Only SUPERVISOR's password is overwritten; the id box opens on SUPERVISOR, so the rounds
    // below set just the password.
    db.exec(QStringLiteral("UPDATE BF_User SET PWD = '%1' WHERE IdUser = 'SUPERVISOR';")
                .arg(stored));
    const auto storedNow = [] {
        return modDB::GetString(
            QStringLiteral("SELECT PWD FROM BF_User WHERE IdUser = 'SUPERVISOR'"));
    };
    Responders responders;
    QTemporaryDir dir;
    // Every statement from here on is written to a file in the temporary directory. Clearing the
    // path after the rounds ends tracing before the file is read.
    SqlTrace::setPath(dir.filePath(QStringLiteral("trace.txt")));
    for (int round = 0; round < 2; ++round) { // the second login goes by the new form
        LoginWindow w;
        w.password()->setText(typed);
        w.login();
        QCOMPARE(responders.boxes.isEmpty(), ok);
        QCOMPARE(!w.window.isVisible(), ok);
        closeFrames();
    }
    SqlTrace::setPath(QString());
    QFile trace(dir.filePath(QStringLiteral("trace.txt")));
    QVERIFY(trace.open(QIODevice::ReadOnly));
    const QByteArray traced = trace.readAll();
    QVERIFY(traced.contains("FROM [BF_User]"));
    QVERIFY2(!traced.contains("$argon2"), traced.constData());
    // The trace must show the user read and never the hash text. It holds the parameterised UPDATE
    // with ? only when the digit form was replaced.
    QCOMPARE(traced.contains("UPDATE [BF_User] SET [PWD] = ?"), replaced);
    if (!replaced) {
        // The not-replaced case covers a failed login and the empty password: the stored text
        // stays exactly as seeded.
        QCOMPARE(storedNow(), stored);
        return;
    }
    QVERIFY2(storedNow().startsWith(QLatin1String("$argon2id$")), qPrintable(storedNow()));
    QVERIFY(modMain::PasswordMatches(typed, storedNow()));
    QVERIFY(responders.reports.isEmpty());
}

void tst_Login::unreachableDatabase()
{
    UseDatabasePath(QStringLiteral("/nonexistent/none.db"));
    Responders responders;
    LoginWindow w;
    w.login();
    // An unreachable database path gives two boxes: one titled 開啟資料庫, then the login failure with
    // an empty prompt. The window stays open throughout.
    QCOMPARE(responders.boxes.size(), 2);
    QCOMPARE(responders.boxes.at(0).title, QStringLiteral("開啟資料庫"));
    QCOMPARE(responders.boxes.at(1).prompt, QString());
    QCOMPARE(responders.boxes.at(1).title, QStringLiteral("登入失敗"));
    QVERIFY(w.window.isVisible());
    closeFrames();
}

void tst_Login::escapeEndsTheProgram()
{
    LoginWindow w;
    QTest::keyClick(w.password(), Qt::Key_Escape);
    // Escape in the password box asks the application to quit and hides the window.
    QVERIFY(w.window.quitRequested());
    QVERIFY(!w.window.isVisible());
}

QTEST_MAIN(tst_Login)
#include "tst_login.moc"
