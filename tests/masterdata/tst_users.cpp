// The users window: accounts the login can type, hashed passwords that are never shown, the
// match pictures and the refusal of differing ones, Esc as the only key, and delete asking with
// account and name and refusing to leave nobody able to log in or to manage accounts.
#include "app/frmAP_Login.h"
#include "base/Password.h"
#include "base/modMain.h"
#include "data/modDB.h"
#include "masterdata/frmBF_User.h"
#include "tests/masterdata/MasterDataTest.h"
#include "tests/support/Paste.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"

#include <QLabel>
#include <QPushButton>

using namespace MasterDataTest;

// Qt Test case for the users window and, for account and password entry, the login window. init
// adds two users with digit-form passwords and sets the logged-in account before every test
// function and data row; cleanup drops the database.
class tst_Users : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void addModifyDelete();
    void onlyEscape();
    void untouchedPasswordKept();
    void newPasswordReplaces();
    void accountComparedWithAccounts_data();
    void accountComparedWithAccounts();
    void accountAsTheLoginTakesIt_data();
    void accountAsTheLoginTakesIt();
    void accountTheLoginCantTypeRefused_data();
    void accountTheLoginCantTypeRefused();
    void differingPasswordsRefused_data();
    void differingPasswordsRefused();
    void storedPasswordNeverShown();
    void newPasswordStoredHashed_data();
    void newPasswordStoredHashed();
    void passwordTakesAnyCharacter_data();
    void passwordTakesAnyCharacter();
    void deletionKeepsSomeoneInCharge_data();
    void deletionKeepsSomeoneInCharge();

private:
    // Owned database, created in init and dropped in cleanup.
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

QLineEdit *box(QWidget &window, const char *name)
{
    return window.findChild<QLineEdit *>(QLatin1String(name));
}
// isVisible is true only while the label and every ancestor, the window included, are shown.
bool pictureShown(QWidget &window, const char *name)
{
    return window.findChild<QLabel *>(QLatin1String(name))->isVisible();
}

} // namespace

void tst_Users::init()
{
    m_db = std::make_unique<TestDatabase>();
    // With the SUPERVISOR account the database already holds, there are three accounts. DOGGY's
    // user name 'Ann' is used by the check that a user name is not an account.
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_User (IdUser, NameUser, PWD) VALUES ('ANNA', '安娜', '979899');"
        "INSERT INTO BF_User (IdUser, NameUser, PWD) VALUES ('DOGGY', 'Ann', '100111103');"));
    // The account recorded as IdUserAddNew and checked by the delete guard.
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
}

void tst_Users::addModifyDelete()
{
    Responders responders;
    frmBF_User window;
    QVERIFY(showActive(window));
    QCOMPARE(window.recordCount(), 3);
    QCOMPARE(text(window, "txtIdUser"), QStringLiteral("ANNA"));
    QCOMPARE(text(window, "txtPWD"), QString()); // a stored password is never shown
    QCOMPARE(text(window, "txtPwdVerify"), QString());

    button(window, "AddNew")->trigger();
    box(window, "txtIdUser")->setText(QStringLiteral("BOB"));
    // " abc " against "abc": blanks count when the two boxes are compared.
    box(window, "txtPWD")->setText(QStringLiteral(" abc "));
    box(window, "txtPwdVerify")->setFocus();
    box(window, "txtPwdVerify")->setText(QStringLiteral("abc"));
    box(window, "txtNameUser")->setFocus(); // leaving the verify box compares
    QVERIFY(pictureShown(window, "imgPwdReject") && !pictureShown(window, "imgPwdOK"));
    box(window, "txtPWD")->setText(QStringLiteral("abc")); // any change hides both
    QVERIFY(!pictureShown(window, "imgPwdReject"));
    // Leaving the verify box again compares, and this time the two match.
    box(window, "txtPwdVerify")->setFocus();
    box(window, "txtNameUser")->setFocus();
    QVERIFY(pictureShown(window, "imgPwdOK"));
    box(window, "txtNameUser")->setText(QStringLiteral("鮑伯"));
    button(window, "Save")->trigger();
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    // '||' joins the columns in SQL. The adding user is the logged-in SUPERVISOR.
    QCOMPARE(modDB::GetString(QStringLiteral(
                 "SELECT NameUser || ':' || IdUserAddNew FROM BF_User WHERE IdUser = 'BOB'")),
             QStringLiteral("鮑伯:SUPERVISOR"));
    // The stored text is whatever PasswordMatches accepts for "abc", not "abc" itself.
    QVERIFY(modMain::PasswordMatches(QStringLiteral("abc"), modDB::GetString(QStringLiteral(
                 "SELECT PWD FROM BF_User WHERE IdUser = 'BOB'"))));

    button(window, "Modify")->trigger(); // the account is fixed, the caret waits in the password
    QVERIFY(!box(window, "txtIdUser")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), box(window, "txtPWD"));
    press(window, Qt::Key_Escape);
    QVERIFY(!window.isEditing());

    // The confirmation question is answered OK, so the question is the box before the deletion
    // report.
    responders.boxAnswers = {modUI::AnswerOK};
    button(window, "Delete")->trigger();
    QCOMPARE(responders.boxes.at(responders.boxes.size() - 2).prompt,
             QStringLiteral("是否欲刪除以下紀錄\r\n\r\n帳　號：BOB\r\n使用者：鮑伯"));
    // Back to the three accounts from init.
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM BF_User")), 3);
    // After the deletion, the first account ANNA is shown.
    QCOMPARE(text(window, "txtIdUser"), QStringLiteral("ANNA"));
    QVERIFY(responders.reports.isEmpty());
}

void tst_Users::onlyEscape()
{
    Responders responders;
    frmBF_User window;
    QVERIFY(showActive(window));
    // Neither F2, Insert nor Ctrl+N starts editing.
    for (auto key : {Qt::Key_F2, Qt::Key_Insert})
        press(window, key);
    press(window, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(!window.isEditing());
    press(window, Qt::Key_Escape);
    // Escape while browsing closes the window.
    QVERIFY(!window.isVisible());
}

namespace {

QString storedPassword(const char *account)
{
    // The account is pasted into the SQL; callers pass fixed accounts.
    return modDB::GetString(QStringLiteral("SELECT PWD FROM BF_User WHERE IdUser = '")
                            + QLatin1String(account) + QLatin1Char('\''));
}

void pick(QWidget &window, const QString &account)
{
    // An item whose text equals the account exactly must exist: first() on an empty match list is
    // undefined.
    list(window)->setCurrentItem(list(window)->findItems(account, Qt::MatchExactly).first());
}

} // namespace

// "dog" is stored as 100111103, which the boxes can't show: saving untouched keeps it.
void tst_Users::untouchedPasswordKept()
{
    Responders responders;
    frmBF_User window;
    QVERIFY(showActive(window));
    pick(window, QStringLiteral("DOGGY"));
    // Two rounds, so a save of a record that was itself saved untouched still keeps the password.
    for (int round = 0; round < 2; ++round) {
        button(window, "Modify")->trigger();
        button(window, "Save")->trigger();
        QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    }
    QCOMPARE(storedPassword("DOGGY"), QStringLiteral("100111103"));
    QCOMPARE(modMain::EncodePassword(QStringLiteral("dog")), storedPassword("DOGGY")); // logs in
    QVERIFY(responders.reports.isEmpty());

    // Same check with a hash stored: an untouched save writes it back unchanged.
    const QString hash = modMain::HashPassword(QStringLiteral("dog"));
    m_db->exec(QStringLiteral("UPDATE BF_User SET PWD = '%1' WHERE IdUser = 'ANNA';").arg(hash));
    pick(window, QStringLiteral("ANNA"));
    button(window, "Modify")->trigger();
    button(window, "Save")->trigger();
    QCOMPARE(storedPassword("ANNA"), hash);
}

// Typed in both boxes, a new password replaces the stored one, symbols and all.
void tst_Users::newPasswordReplaces()
{
    Responders responders;
    frmBF_User window;
    QVERIFY(showActive(window));
    pick(window, QStringLiteral("DOGGY"));
    button(window, "Modify")->trigger();
    // Modify puts the caret in the password box, so type() fills it.
    QCOMPARE(QApplication::focusWidget(), box(window, "txtPWD"));
    type(window, QStringLiteral("c!a,t"));
    box(window, "txtPwdVerify")->setFocus();
    // selectAll so the typed text replaces whatever the verify box holds.
    box(window, "txtPwdVerify")->selectAll();
    type(window, QStringLiteral("c!a,t"));
    QCOMPARE(text(window, "txtPwdVerify"), QStringLiteral("c!a,t"));
    box(window, "txtNameUser")->setFocus();
    QVERIFY(pictureShown(window, "imgPwdOK"));
    button(window, "Save")->trigger();
    // The new password is stored as an Argon2id hash, not in the digit form.
    QVERIFY(storedPassword("DOGGY").startsWith(QLatin1String("$argon2id$")));
    QVERIFY(modMain::PasswordMatches(QStringLiteral("c!a,t"), storedPassword("DOGGY")));
}

void tst_Users::accountComparedWithAccounts_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("accepted");
    // ANN is DOGGY's user name, not an account, so it is accepted.
    QTest::newRow("a user's name is no account") << "ANN" << true;
    QTest::newRow("an account taken") << "SUPERVISOR" << false;
    // anna differs from ANNA only in letter case and is refused.
    QTest::newRow("in other letters' case") << "anna" << false;
}

void tst_Users::accountComparedWithAccounts()
{
    QFETCH(QString, account);
    QFETCH(bool, accepted);
    Responders responders;
    frmBF_User window;
    QVERIFY(showActive(window));
    button(window, "AddNew")->trigger();
    // After AddNew the account box has focus, so type() fills it.
    type(window, account);
    box(window, "txtNameUser")->setFocus();
    button(window, "Save")->trigger();
    QVERIFY(responders.reports.isEmpty());
    QCOMPARE(responders.boxes.last().prompt,
             accepted ? QStringLiteral("儲存成功")
                      : QStringLiteral(" 所建檔的「使用者帳號」已有重複\r\n\r\n請重新輸入"));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM BF_User")), accepted ? 4 : 3);
    // A refused save stays in add mode; an accepted one ends editing.
    QCOMPARE(window.isEditing(), !accepted);
}

namespace {

// The account box after the text went in: typed key by key, pasted, or set without an edit.
QString enterAccount(QLineEdit *box, const QString &how, const QString &account)
{
    box->setFocus();
    // selectAll makes the new input replace the box's text.
    box->selectAll();
    if (how == QLatin1String("typed"))
        QTest::keyClicks(box, account);
    else if (how == QLatin1String("pasted"))
        PasteInto(box, account);
    else
        box->setText(account);
    return box->text();
}

} // namespace

// Whatever goes into the account box is what the login's account box makes of the same input,
// so every stored account can be typed at the login.
void tst_Users::accountAsTheLoginTakesIt_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("stored");
    // The stored account is the input without the symbols the login refuses, then upper-cased.
    QTest::newRow("typed with a point") << "typed" << "j.doe" << "JDOE";
    QTest::newRow("typed with an at sign") << "typed" << "sales@1" << "SALES1";
    QTest::newRow("pasted with an apostrophe") << "pasted" << "o'neil" << "ONEIL";
    // Every listed symbol is dropped, leaving only the two letters.
    QTest::newRow("pasted, every refused symbol")
        << "pasted" << "a!\"#$%&'()*+,./:;<=>?@b" << "AB";
    // A hyphen and a space are kept.
    QTest::newRow("a hyphen and a space are typeable") << "typed" << "ann-li wu" << "ANN-LI WU";
}

void tst_Users::accountAsTheLoginTakesIt()
{
    QFETCH(QString, how);
    QFETCH(QString, account);
    QFETCH(QString, stored);
    Responders responders;
    frmAP_Login login;
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    // The login window's own box takes the same input first, and its text is the reference.
    const QString atLogin =
        enterAccount(login.findChild<QLineEdit *>(QStringLiteral("txtIdUser")), how, account);
    login.close();

    frmBF_User window;
    QVERIFY(showActive(window));
    button(window, "AddNew")->trigger();
    // The users window's account box must produce exactly the login's text.
    QCOMPARE(enterAccount(box(window, "txtIdUser"), how, account), atLogin);
    button(window, "Save")->trigger();
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT IdUser FROM BF_User WHERE IdUser NOT IN "
                                             "('ANNA', 'DOGGY', 'SUPERVISOR')")),
             stored);
    // The stored account is that text trimmed and upper-cased.
    QCOMPARE(atLogin.trimmed().toUpper(), stored);
}

// An account set without typing (by a program, a drop) that the login could never type.
void tst_Users::accountTheLoginCantTypeRefused_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("refused");
    // setText skips the per-key filter, so the check at save must catch these.
    QTest::newRow("a point") << "j.doe" << ".";
    QTest::newRow("an at sign") << "sales@1" << "@";
    QTest::newRow("an apostrophe") << "o'neil" << "'";
    // Each refused character is named once, in the order it first appears.
    QTest::newRow("several, each named once") << "a.b.c/d" << "./";
    QTest::newRow("a tab") << "ann\tli" << "\t";
    // A surrogate pair is named as the one character it forms.
    QTest::newRow("a character beyond the basic plane") << "ann𠀋" << "𠀋";
}

void tst_Users::accountTheLoginCantTypeRefused()
{
    QFETCH(QString, account);
    QFETCH(QString, refused);
    Responders responders;
    frmBF_User window;
    QVERIFY(showActive(window));
    button(window, "AddNew")->trigger();
    box(window, "txtIdUser")->setText(account);
    box(window, "txtPWD")->setText(QStringLiteral("pw"));
    box(window, "txtPwdVerify")->setText(QStringLiteral("pw"));
    button(window, "Save")->trigger();
    // The only box is the save check; nothing is asked or reported after it.
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.last().title, QStringLiteral("儲存檢查"));
    QCOMPARE(responders.boxes.last().prompt,
             QStringLiteral(" 「使用者帳號」不可含有「") + refused
                 + QStringLiteral("」\r\n\r\n登入時無法輸入這些字元，請重新輸入"));
    // Focus returns to the account box, editing goes on, and nothing is stored.
    QCOMPARE(QApplication::focusWidget(), box(window, "txtIdUser"));
    QVERIFY(window.isEditing());
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM BF_User")), 3);
}

// Two password boxes that differ are a slip of the finger: nothing is stored.
void tst_Users::differingPasswordsRefused_data()
{
    QTest::addColumn<bool>("addNew");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("verify");
    QTest::newRow("new, one letter off") << true << "pw1" << "pw2";
    QTest::newRow("new, verification left empty") << true << "pw" << "";
    QTest::newRow("new, a space more") << true << "pw " << "pw";
    QTest::newRow("new, only the verification") << true << "" << "pw";
    // Letter case counts when the two boxes are compared.
    QTest::newRow("modified, in other letters' case") << false << "Pw" << "pw";
    // In modify mode too, one filled box and one empty box count as differing.
    QTest::newRow("modified, verification left empty") << false << "pw" << "";
}

void tst_Users::differingPasswordsRefused()
{
    QFETCH(bool, addNew);
    QFETCH(QString, password);
    QFETCH(QString, verify);
    Responders responders;
    frmBF_User window;
    QVERIFY(showActive(window));
    // DOGGY is the record that Modify changes. In the add rows it is only the record shown before
    // AddNew.
    pick(window, QStringLiteral("DOGGY"));
    button(window, addNew ? "AddNew" : "Modify")->trigger();
    if (addNew)
        box(window, "txtIdUser")->setText(QStringLiteral("BOB"));
    box(window, "txtPWD")->setText(password);
    box(window, "txtPwdVerify")->setText(verify);
    button(window, "Save")->trigger();
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.last().title, QStringLiteral("儲存檢查"));
    QCOMPARE(responders.boxes.last().prompt,
             QStringLiteral(" 「使用者密碼」與「密碼驗證」不相符\r\n\r\n請重新輸入密碼驗證"));
    // Focus goes to the verify box and the reject picture is shown.
    QCOMPARE(QApplication::focusWidget(), box(window, "txtPwdVerify"));
    QVERIFY(pictureShown(window, "imgPwdReject"));
    QVERIFY(window.isEditing());
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM BF_User")), 3);
    // DOGGY's stored digits are untouched in every row.
    QCOMPARE(storedPassword("DOGGY"), QStringLiteral("100111103"));
}

// Neither a digit form nor a hash reaches the boxes; modifying tells how to keep the password.
void tst_Users::storedPasswordNeverShown()
{
    // DOGGY gets a hash while ANNA keeps her digit form, so both kinds are tried below.
    m_db->exec(QStringLiteral("UPDATE BF_User SET PWD = '%1' WHERE IdUser = 'DOGGY';")
                   .arg(modMain::HashPassword(QStringLiteral("dog"))));
    Responders responders;
    frmBF_User window;
    QVERIFY(showActive(window));
    for (const char *account : {"ANNA", "DOGGY"}) {
        pick(window, QString::fromLatin1(account));
        QCOMPARE(text(window, "txtIdUser"), QString::fromLatin1(account));
        QCOMPARE(text(window, "txtPWD"), QString());
        QCOMPARE(text(window, "txtPwdVerify"), QString());
    }
    button(window, "Modify")->trigger();
    QCOMPARE(text(window, "txtPWD"), QString());
    // In modify mode the empty password box shows a placeholder hint.
    QVERIFY(!box(window, "txtPWD")->placeholderText().isEmpty());
    press(window, Qt::Key_Escape);
    button(window, "AddNew")->trigger(); // a new account has no password to keep
    QVERIFY(box(window, "txtPWD")->placeholderText().isEmpty());
}

// A password is stored as a salted hash; the empty password stays the empty text, which the
// login takes for it.
void tst_Users::newPasswordStoredHashed_data()
{
    QTest::addColumn<QString>("password");
    // other is a near miss that must not match what is stored.
    QTest::addColumn<QString>("other");
    QTest::newRow("letters") << "abc" << "abd";
    QTest::newRow("Chinese") << "菜園" << "菜圃";
    // Blanks around the password are trimmed before hashing, so " pw " matches "pw" but not "p w".
    QTest::newRow("spaces around are not stored") << " pw " << "p w";
    QTest::newRow("empty") << "" << "x";
    QTest::newRow("spaces only") << "   " << "x";
}

void tst_Users::newPasswordStoredHashed()
{
    QFETCH(QString, password);
    QFETCH(QString, other);
    Responders responders;
    frmBF_User window;
    QVERIFY(showActive(window));
    // Two accounts with the same password, to compare their stored hashes.
    for (const char *account : {"BOB", "CAROL"}) {
        button(window, "AddNew")->trigger();
        box(window, "txtIdUser")->setText(QString::fromLatin1(account));
        box(window, "txtPWD")->setText(password);
        box(window, "txtPwdVerify")->setText(password);
        button(window, "Save")->trigger();
        QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    }
    const QString stored = storedPassword("BOB");
    // The password trimmed matches; the near miss does not.
    QVERIFY(modMain::PasswordMatches(password.trimmed(), stored));
    QVERIFY(!modMain::PasswordMatches(other, stored));
    // A password that is empty after trimming is stored as empty text, with no hash.
    if (password.trimmed().isEmpty()) {
        QCOMPARE(stored, QString());
        return;
    }
    QVERIFY2(stored.startsWith(QLatin1String("$argon2id$")), qPrintable(stored));
    QVERIFY(stored.size() <= 100); // BF_User.PWD is NVARCHAR(100)
    // The digit form of the password appears nowhere in the hash.
    QVERIFY(!stored.contains(modMain::EncodePassword(password.trimmed())));
    QVERIFY(storedPassword("CAROL") != stored); // salted: one password, two hashes
}

namespace {

// Each character as its own key, a pair of surrogates as one key, as a keyboard or an input
// method gives them; or the whole text pasted.
void enterPassword(QLineEdit *box, const QString &how, const QString &password)
{
    box->setFocus();
    box->selectAll();
    if (how == QLatin1String("pasted")) {
        PasteInto(box, password);
        return;
    }
    for (qsizetype i = 0; i < password.size(); ++i) {
        // A high surrogate and the low one after it go as one key event carrying both UTF-16
        // units.
        const qsizetype length = password.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, password.mid(i, length),
                            Qt::NoModifier);
        // Skips the low surrogate that was just sent.
        i += length - 1;
    }
}

} // namespace

// A password is hashed whole: every character goes in as typed or pasted, nothing is dropped,
// and the login takes the same text and lets the account in.
void tst_Users::passwordTakesAnyCharacter_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("password");
    QTest::newRow("full-width letters typed") << "typed" << "ｐａｓｓ";
    QTest::newRow("an emoji between letters") << "typed" << "p😀ｐ";
    QTest::newRow("ASCII symbols") << "typed" << "o'k,@1!";
    QTest::newRow("a character beyond the basic plane") << "typed" << "菜𠀋園";
    QTest::newRow("full-width letters pasted") << "pasted" << "ｐａｓｓ";
    QTest::newRow("symbols and an emoji pasted") << "pasted" << "a.b/😀";
}

void tst_Users::passwordTakesAnyCharacter()
{
    QFETCH(QString, how);
    QFETCH(QString, password);
    Responders responders;
    {
        frmBF_User window;
        QVERIFY(showActive(window));
        button(window, "AddNew")->trigger();
        // Typed lower case; the account is stored as FWPW.
        type(window, QStringLiteral("fwpw"));
        enterPassword(box(window, "txtPWD"), how, password);
        enterPassword(box(window, "txtPwdVerify"), how, password);
        QCOMPARE(text(window, "txtPWD"), password);
        QCOMPARE(text(window, "txtPwdVerify"), password);
        button(window, "Save")->trigger();
        QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    }
    QVERIFY(modMain::PasswordMatches(password, storedPassword("FWPW")));
    // An empty password does not match the stored hash.
    QVERIFY(!modMain::PasswordMatches(QString(), storedPassword("FWPW")));

    // A wrong password first, then the right one.
    for (const QString &typed : {QStringLiteral("p"), password}) { // a wrong one, then its own
        frmAP_Login login;
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        auto *account = login.findChild<QLineEdit *>(QStringLiteral("txtIdUser"));
        account->setFocus();
        account->selectAll();
        QTest::keyClicks(account, QStringLiteral("fwpw"));
        enterPassword(login.findChild<QLineEdit *>(QStringLiteral("txtPWD")), how, typed);
        QCOMPARE(login.findChild<QLineEdit *>(QStringLiteral("txtPWD"))->text(), typed);
        QTest::mouseClick(login.findChild<QPushButton *>(QStringLiteral("cmdLogin")),
                          Qt::LeftButton);
        // A wrong password leaves the login open; the right one closes it.
        QCOMPARE(login.isVisible(), typed != password);
        // Closes the main window that the successful login opens, so it does not outlive the test.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmAP_Main"))
                w->close();
    }
    // The successful login sets the logged-in account.
    QCOMPARE(modMain::IdUserLogin, QStringLiteral("FWPW"));
    // The last box is the wrong-password message from the first round, so the successful login
    // shows none.
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("登入帳號或密碼錯誤"));
    QVERIFY(responders.reports.isEmpty());
}

// Nobody left able to log in, or to manage accounts and permissions, is refused before the
// question is asked.
void tst_Users::deletionKeepsSomeoneInCharge_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("refusal");
    // Permission rows that, as the rows using them show, leave SUPERVISOR as the only account able
    // to manage users and permissions.
    const QString restricted = QStringLiteral(
        "INSERT INTO SM_UserFormPermissionTree (IdUser, NodeKey, Checked) VALUES "
        "('ANNA', 'K60000', 0), ('DOGGY', 'K60300', 1), ('DOGGY', 'K60400', 0);");
    QTest::newRow("the logged-in account")
        << "" << "SUPERVISOR" << "SUPERVISOR" << "目前登入的帳號不可刪除";
    // Deleting every other account, SUPERVISOR included, leaves ANNA as the last account.
    QTest::newRow("the last account")
        << "DELETE FROM BF_User WHERE IdUser <> 'ANNA';" << "SUPERVISOR" << "ANNA"
        << "最後一個帳號不可刪除，否則將無人能登入系統";
    QTest::newRow("the only account that manages")
        << restricted << "ANNA" << "SUPERVISOR"
        << "此帳號是唯一能開啟「系統使用者建檔」與「使用者權限設定」的帳號，不可刪除";
    // Without the permission rows, other accounts can also manage, so SUPERVISOR may be deleted.
    QTest::newRow("one that manages, another remains") << "" << "ANNA" << "SUPERVISOR" << "";
    QTest::newRow("one that doesn't manage") << restricted << "SUPERVISOR" << "DOGGY" << "";
}

void tst_Users::deletionKeepsSomeoneInCharge()
{
    QFETCH(QString, setUp);
    QFETCH(QString, login);
    QFETCH(QString, account);
    QFETCH(QString, refusal);
    if (!setUp.isEmpty())
        m_db->exec(setUp);
    // Set after init so that each row gives its own logged-in account.
    modMain::IdUserLogin = login;
    const int before = modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM BF_User"));
    Responders responders;
    // The confirmation question, when it comes, is answered OK.
    responders.boxAnswers = {modUI::AnswerOK};
    frmBF_User window;
    QVERIFY(showActive(window));
    pick(window, account);
    button(window, "Delete")->trigger();
    QVERIFY(responders.reports.isEmpty());
    if (refusal.isEmpty()) {
        // On success, the deletion report is the last box and one account is gone.
        QCOMPARE(responders.boxes.last().prompt, QStringLiteral("已刪除 [") + account + "] ");
        QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM BF_User")), before - 1);
        return;
    }
    // A refusal is the only box: no question is asked first and nothing is deleted.
    QCOMPARE(responders.boxes.size(), 1); // refused before the question
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("刪除失敗\r\n\r\n") + refusal);
    QCOMPARE(responders.boxes.last().title, QStringLiteral("刪除程序"));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM BF_User")), before);
}

QTEST_MAIN(tst_Users)
#include "tst_users.moc"
