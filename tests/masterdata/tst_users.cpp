// The users window: accounts with their stored password form, the match pictures, Esc as
// the only key, and delete asking with account and name.
#include "base/modMain.h"
#include "data/modDB.h"
#include "masterdata/frmBF_User.h"
#include "tests/masterdata/MasterDataTest.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"

#include <QLabel>

using namespace MasterDataTest;

class tst_Users : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void addModifyDelete();
    void onlyEscape();

private:
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

QLineEdit *box(QWidget &window, const char *name)
{
    return window.findChild<QLineEdit *>(QLatin1String(name));
}
bool pictureShown(QWidget &window, const char *name)
{
    return window.findChild<QLabel *>(QLatin1String(name))->isVisible();
}

} // namespace

void tst_Users::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_User (IdUser, NameUser, PWD) VALUES ('ANNA', '安娜', '979899');"));
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
}

void tst_Users::addModifyDelete()
{
    Responders responders;
    frmBF_User window;
    QVERIFY(showActive(window));
    QCOMPARE(window.recordCount(), 2);
    QCOMPARE(text(window, "txtIdUser"), QStringLiteral("ANNA"));
    QCOMPARE(text(window, "txtPWD"), QStringLiteral("abc")); // shown as typed, stored as digits
    QCOMPARE(text(window, "txtPwdVerify"), QStringLiteral("abc"));

    button(window, "AddNew")->trigger();
    box(window, "txtIdUser")->setText(QStringLiteral("BOB"));
    box(window, "txtPWD")->setText(QStringLiteral(" abc "));
    box(window, "txtPwdVerify")->setFocus();
    box(window, "txtPwdVerify")->setText(QStringLiteral("abc"));
    box(window, "txtNameUser")->setFocus(); // leaving the verify box compares
    QVERIFY(pictureShown(window, "imgPwdReject") && !pictureShown(window, "imgPwdOK"));
    box(window, "txtPWD")->setText(QStringLiteral("abc")); // any change hides both
    QVERIFY(!pictureShown(window, "imgPwdReject"));
    box(window, "txtPwdVerify")->setFocus();
    box(window, "txtNameUser")->setFocus();
    QVERIFY(pictureShown(window, "imgPwdOK"));
    box(window, "txtNameUser")->setText(QStringLiteral("鮑伯"));
    button(window, "Save")->trigger();
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(modDB::GetString(QStringLiteral(
                 "SELECT PWD || ':' || NameUser || ':' || IdUserAddNew FROM BF_User "
                 "WHERE IdUser = 'BOB'")),
             QStringLiteral("979899:鮑伯:SUPERVISOR"));

    button(window, "Modify")->trigger(); // the account is fixed, the caret waits in the password
    QVERIFY(!box(window, "txtIdUser")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), box(window, "txtPWD"));
    press(window, Qt::Key_Escape);
    QVERIFY(!window.isEditing());

    responders.boxAnswers = {modUI::AnswerOK};
    button(window, "Delete")->trigger();
    QCOMPARE(responders.boxes.at(responders.boxes.size() - 2).prompt,
             QStringLiteral("是否欲刪除以下紀錄\r\n\r\n帳　號：BOB\r\n使用者：鮑伯"));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM BF_User")), 2);
    QCOMPARE(text(window, "txtIdUser"), QStringLiteral("ANNA"));
    QVERIFY(responders.reports.isEmpty());
}

void tst_Users::onlyEscape()
{
    Responders responders;
    frmBF_User window;
    QVERIFY(showActive(window));
    for (auto key : {Qt::Key_F2, Qt::Key_Insert})
        press(window, key);
    press(window, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(!window.isEditing());
    press(window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(tst_Users)
#include "tst_users.moc"
