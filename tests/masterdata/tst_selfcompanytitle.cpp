// Own company titles: the single default title, the delete guards and the audit columns.
#include "base/MsgBox.h"
#include "base/modMain.h"
#include "data/modDB.h"
#include "masterdata/frmBF_SelfCompanyTitle.h"
#include "tests/masterdata/MasterDataTest.h"
#include "tests/support/Responders.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolBar>

using namespace MasterDataTest;

// Qt Test case for the own-company-title window. init fills two titles and sets the logged-in user
// before every test function and data row, and cleanup drops the database.
class tst_SelfCompanyTitle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void toolBarCaptions();
    void defaultTitle_data();
    void defaultTitle();
    void failedSaveKeepsTheOldDefault();
    void auditColumns();
    void deleteGuards_data();
    void deleteGuards();
    void deleteAsksFirst();
    void blanksAroundTheName();

private:
    // Comma-joined ids among 1 to 3 whose SystemDefault is true.
    QString defaults() const;
    // Owned database, created in init and dropped in cleanup.
    std::unique_ptr<TestDatabase> m_db;
};

void tst_SelfCompanyTitle::init()
{
    m_db = std::make_unique<TestDatabase>();
    // Title 1 is the default and active. Title 2 is neither default nor active. A title added by a
    // test gets id 3.
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_SelfCompanyTitle (SelfCompanyID, CompanyName, CompanyVAT, SystemDefault, InActive) VALUES "
        "(1, '綠野農產', '12345678', 1, 0), (2, '青山果菜', '87654321', 0, 1);"));
    // The user that saves record in the audit columns.
    modMain::IdUserLogin = QStringLiteral("ANN");
}

// Only ids 1 to 3 are checked: the two from init and the one a test adds. "3" means only the new
// title is default; "1" means the old one kept it.
QString tst_SelfCompanyTitle::defaults() const
{
    QStringList ids;
    for (const char *id : {"1", "2", "3"})
        if (modDB::GetBoolean(QStringLiteral("SELECT SystemDefault FROM [BF_SelfCompanyTitle] WHERE SelfCompanyID = ") + id))
            ids << QLatin1String(id);
    return ids.join(QLatin1Char(','));
}

void tst_SelfCompanyTitle::toolBarCaptions()
{
    Responders responders;
    frmBF_SelfCompanyTitle window;
    QVERIFY(showActive(window));
    QStringList captions;
    // Separators have no caption and are skipped.
    for (QAction *action : window.findChild<QToolBar *>(QStringLiteral("tlbMain"))->actions())
        if (!action->isSeparator())
            captions << action->text();
    QCOMPARE(captions, QStringList({"新增(N)", "修改(F2)", "刪除(Del)", "取消(Esc)", "儲存(S)", "列印", "離開(Esc)"}));
    QCOMPARE(button(window, "Modify")->toolTip(), QStringLiteral("修改目前的產品資料（快速鍵：F2）"));
    // The title shows the first record, 1, and the count of both titles, inactive one included.
    QCOMPARE(window.windowTitle(), QStringLiteral("本公司抬頭資料建檔：1 - 綠野農產（瀏覽模式／共 2 筆記錄）"));
}

void tst_SelfCompanyTitle::defaultTitle_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("expected");
    // Ticking default on the new title clears it on title 1, so one default remains.
    QTest::newRow("ticked: only the new one") << true << "3";
    QTest::newRow("unticked: others untouched") << false << "1";
}

void tst_SelfCompanyTitle::defaultTitle()
{
    QFETCH(bool, ticked);
    QFETCH(QString, expected);
    Responders responders;
    frmBF_SelfCompanyTitle window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_Insert);
    // The inactive box can be changed while adding.
    QVERIFY(window.findChild<QCheckBox *>(QStringLiteral("sscInActive"))->isEnabled());
    // The name is typed with blanks around it, and the stored name has them trimmed.
    type(window, QStringLiteral(" Hill Farm "));
    window.findChild<QCheckBox *>(QStringLiteral("sscSystemDefault"))->setChecked(ticked);
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT CompanyName FROM [BF_SelfCompanyTitle] WHERE SelfCompanyID = 3")),
             QStringLiteral("Hill Farm"));
    QCOMPARE(defaults(), expected);
}

void tst_SelfCompanyTitle::failedSaveKeepsTheOldDefault()
{
    // Inserts into the title table fail from here on.
    m_db->refuseWrites(QStringLiteral("INSERT"), QStringLiteral("BF_SelfCompanyTitle"));
    Responders responders;
    frmBF_SelfCompanyTitle window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_Insert);
    type(window, QStringLiteral("Hill Farm"));
    window.findChild<QCheckBox *>(QStringLiteral("sscSystemDefault"))->setChecked(true);
    press(window, Qt::Key_S, Qt::ControlModifier);
    // The failure comes back as one report naming the save routine.
    QCOMPARE(responders.reports.size(), 1);
    QVERIFY(responders.reports.at(0).contains(QStringLiteral("frmBF_SelfCompanyTitle.FormSave")));
    QVERIFY(window.isAddingNew()); // the input stays for another try
    // Title 1 is still the default, so clearing the old default does not stay stored when the
    // insert is refused.
    QCOMPARE(defaults(), QStringLiteral("1"));
}

void tst_SelfCompanyTitle::auditColumns()
{
    Responders responders;
    frmBF_SelfCompanyTitle window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_Insert);
    type(window, QStringLiteral("Hill Farm"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    // Who added and modified a title ('-' for none), and whether its first and last
    // modifications are one (1) or not (0).
    const auto audit = [](const char *id) {
        QStringList f =
            StoredRows(QStringLiteral("SELECT IdUserAddNew, IdUserModifyFirst, IdUserModifyLast, "
                                      "TimeModifyFirst, TimeModifyLast FROM [BF_SelfCompanyTitle] "
                                      "WHERE SelfCompanyID = ") +
                       QLatin1String(id))
                .value(0)
                .split(QLatin1Char('|'));
        // A missing row gives one empty field after split, so it reads as an empty result instead
        // of indexing past the list.
        if (f.size() != 5)
            return QString();
        // "1" only when both times are present and equal; empty when either is missing.
        const QString sameTime = f.at(3).isEmpty() || f.at(4).isEmpty() ? QString()
                                 : f.at(3) == f.at(4)                   ? QStringLiteral("1")
                                                                        : QStringLiteral("0");
        f = QStringList{f.at(0), f.at(1), f.at(2), sameTime};
        for (QString &field : f)
            if (field.isEmpty())
                field = QStringLiteral("-");
        return f.join(QLatin1Char('|'));
    };
    // A new title records only who added it; no modification columns are filled.
    QCOMPARE(audit("3"), QStringLiteral("ANN|-|-|-"));

    // Gives title 1 a first modifier and time from before this test.
    m_db->exec(QStringLiteral("UPDATE BF_SelfCompanyTitle SET TimeModifyFirst = '2024-01-05 08:00:00', IdUserModifyFirst = 'BOB' WHERE SelfCompanyID = 1;"));
    list(window)->setCurrentRow(0);
    press(window, Qt::Key_F2);
    press(window, Qt::Key_S, Qt::ControlModifier);
    // Saving keeps BOB as first modifier and his time, writes ANN as last modifier, and so the two
    // times differ.
    QCOMPARE(audit("1"), QStringLiteral("-|BOB|ANN|0"));
    const QDateTime last = modDB::GetDate(QStringLiteral("SELECT TimeModifyLast FROM [BF_SelfCompanyTitle] WHERE SelfCompanyID = 1"));
    // The last modification time is the time of the save, within five seconds.
    QVERIFY(qAbs(last.secsTo(QDateTime::currentDateTime())) < 5);
}

void tst_SelfCompanyTitle::deleteGuards_data()
{
    QTest::addColumn<QString>("partners");
    QTest::addColumn<QString>("message");
    const QString failed = QStringLiteral("刪除失敗\r\n\r\n");
    // Customers are checked before suppliers: with both pointing at title 1, only the customer
    // message is shown.
    QTest::newRow("customer first") << "INSERT INTO BF_Customer (CustomerID, SelfCompanyTitleID) VALUES ('C001', 1); "
                                       "INSERT INTO BF_Supplier (SupplierID, SelfCompanyTitleID) VALUES ('S001', 1);"
                                    << failed + QStringLiteral("此筆抬頭資料已建立於「客戶基本資料」，不允許刪除");
    QTest::newRow("supplier") << "INSERT INTO BF_Supplier (SupplierID, SelfCompanyTitleID) VALUES ('S001', 1);"
                              << failed + QStringLiteral("此筆抬頭資料已建立於「供應廠商基本資料」，不允許刪除");
}

void tst_SelfCompanyTitle::deleteGuards()
{
    QFETCH(QString, partners);
    QFETCH(QString, message);
    m_db->exec(partners);
    Responders responders;
    frmBF_SelfCompanyTitle window;
    QVERIFY(showActive(window));
    button(window, "Delete")->trigger();
    // One box means the refusal comes before the confirmation question.
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, message);
    QCOMPARE(responders.boxes.at(0).title, QStringLiteral("刪除程序"));
    // Both titles remain.
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BF_SelfCompanyTitle] ")), 2);
}

void tst_SelfCompanyTitle::deleteAsksFirst()
{
    Responders responders;
    frmBF_SelfCompanyTitle window;
    QVERIFY(showActive(window));
    // The first box, the confirmation question, is answered Cancel.
    responders.boxAnswers = {modUI::AnswerCancel};
    button(window, "Delete")->trigger();
    QCOMPARE(responders.boxes.at(0).prompt,
             QStringLiteral("是否欲刪除以下紀錄\r\n\r\n流水編號：1\r\n公司名稱：綠野農產\r\n統一編號：12345678"));
    // The question's default button is the second one, Cancel.
    QCOMPARE(responders.boxes.at(0).style, modUI::OKCancel | modUI::Question | modUI::DefaultButton2);
    // Cancelling is reported in a second box.
    QCOMPARE(responders.boxes.at(1).prompt, QStringLiteral("刪除失敗\r\n\r\n使用者已取消操作"));

    // With the queued answer used up, the question is answered OK.
    button(window, "Delete")->trigger(); // OK this time
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("已刪除 [1] "));
    // After the deletion, title 2 is shown and the count drops to 1.
    QCOMPARE(window.windowTitle(), QStringLiteral("本公司抬頭資料建檔：2 - 青山果菜（瀏覽模式／共 1 筆記錄）"));
}

// A name stored trimmed is checked and selected as stored.
void tst_SelfCompanyTitle::blanksAroundTheName()
{
    Responders responders;
    frmBF_SelfCompanyTitle window;
    QVERIFY(showActive(window));
    auto *name = window.findChild<QLineEdit *>(QStringLiteral("txtCompanyName"));
    press(window, Qt::Key_Insert);
    type(window, QStringLiteral(" ACME "));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    // The brackets show that no blank is stored at either end.
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT '[' + CompanyName + ']' FROM BF_SelfCompanyTitle WHERE SelfCompanyID = 3")),
             QStringLiteral("[ACME]"));
    // After the save, the new title is selected in the list and shown with its id 3.
    QVERIFY(list(window)->currentItem());
    QCOMPARE(list(window)->currentItem()->text(), QStringLiteral("ACME"));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("sspSelfCompanyID"))->text(), QStringLiteral("3"));
    QCOMPARE(name->text(), QStringLiteral("ACME"));

    // The duplicate check trims the name and ignores letter case, so " acme " matches "ACME".
    press(window, Qt::Key_Insert); // the same name again, blanks and all
    type(window, QStringLiteral(" acme "));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt,
             QStringLiteral(" 所建檔的「公司名稱」已有重複\r\n\r\n請重新輸入公司名稱"));
    // Nothing is added.
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM BF_SelfCompanyTitle")), 3);
    press(window, Qt::Key_Escape);
    // Escape returns to the saved title.
    QCOMPARE(list(window)->currentItem()->text(), QStringLiteral("ACME"));
    // Up then goes to the row above that title.
    press(window, Qt::Key_Up); // the arrow moves from the saved title, not from the first
    QCOMPARE(list(window)->currentItem()->text(), QStringLiteral("青山果菜"));
    QVERIFY(responders.reports.isEmpty());
}

QTEST_MAIN(tst_SelfCompanyTitle)
#include "tst_selfcompanytitle.moc"
