// The permissions window: the menu as a tree of ticks per user, ticks that carry up and down,
// cancel, a save that changes the logged-in user's menu at once and never leaves nobody able
// to manage accounts and permissions, and a store that can't be read.
#include "admin/frmAP_PermissionFormTree.h"
#include "app/frmAP_Main.h"
#include "base/modMain.h"
#include "data/modDB.h"
#include "tests/masterdata/MasterDataTest.h"
#include "tests/support/Responders.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>

using namespace MasterDataTest;

class tst_Permissions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void ticksAndCancel();
    void saveChangesTheOwnMenu();
    void ownItemGivenBackReturns();
    void untickedTopMenuIsHidden();
    void someoneKeepsTheAdministration_data();
    void someoneKeepsTheAdministration();
    void unreadableStoreReported();

private:
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

QTreeWidgetItem *node(QWidget &window, const QString &caption)
{
    auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("trvMenu"));
    const QList<QTreeWidgetItem *> found =
        tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

bool ticked(QWidget &window, const QString &caption)
{
    return node(window, caption)->checkState(0) == Qt::Checked;
}

void click(QWidget &window, const char *name)
{
    window.findChild<QPushButton *>(QLatin1String(name))->click();
}

void pickUser(QWidget &window, int row)
{
    window.findChild<QListWidget *>(QStringLiteral("DBList1"))->setCurrentRow(row);
}

} // namespace

void tst_Permissions::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->exec(
        QStringLiteral("INSERT INTO BF_User (IdUser, NameUser, PWD) VALUES ('ANNA', '安娜', '');"
                       "INSERT INTO SM_UserFormPermissionTree (IdUser, NodeKey, Checked) VALUES "
                       "('ANNA', 'K10200', 1), ('ANNA', 'K99999', 1);"));
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
}

void tst_Permissions::ticksAndCancel()
{
    Responders responders;
    frmAP_PermissionFormTree window;
    QVERIFY(showActive(window));
    pickUser(window, 0); // ANNA: her one row shows, the unknown key is passed over
    QCOMPARE(window.windowTitle(), QStringLiteral("使用者權限設定 -（安娜）"));
    QVERIFY(ticked(window, QStringLiteral("計量單位")));
    QVERIFY(!ticked(window, QStringLiteral("基本代碼")));
    pickUser(window, 1); // SUPERVISOR: nothing stored
    QVERIFY(!ticked(window, QStringLiteral("計量單位")));

    click(window, "cmdModify");
    node(window, QStringLiteral("產品類別"))->setCheckState(0, Qt::Checked); // ticks its menu too
    QVERIFY(ticked(window, QStringLiteral("基本代碼")));
    node(window, QStringLiteral("基本代碼"))
        ->setCheckState(0, Qt::Unchecked); // clears itself only
    QVERIFY(ticked(window, QStringLiteral("產品類別")));
    node(window, QStringLiteral("單據作業"))
        ->setCheckState(0, Qt::Checked); // and everything below
    QVERIFY(ticked(window, QStringLiteral("廠商入庫單")));
    press(window, Qt::Key_Escape); // cancel: the stored ticks come back
    QVERIFY(!ticked(window, QStringLiteral("產品類別")));
    QVERIFY(window.findChild<QPushButton *>(QStringLiteral("cmdModify"))->isEnabled());
    QVERIFY(responders.reports.isEmpty());
}

void tst_Permissions::saveChangesTheOwnMenu()
{
    Responders responders;
    frmAP_Main frame;
    frame.show();
    QAction *units =
        frame.menuBar()->findChild<QAction *>(QStringLiteral("mnuBC_MeasurementUnit"));
    QVERIFY(units->isVisible());
    frmAP_PermissionFormTree window(&frame);
    QVERIFY(showActive(window));
    pickUser(window, 1);
    click(window, "cmdModify");
    click(window, "cmdNode(0)"); // tick everything, then take the units away
    node(window, QStringLiteral("計量單位"))->setCheckState(0, Qt::Unchecked);
    click(window, "cmdSave");
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("存檔完畢"));
    QCOMPARE(modDB::GetLong(QStringLiteral(
                 "SELECT COUNT(*) FROM SM_UserFormPermissionTree WHERE IdUser = 'SUPERVISOR'")),
             26); // a row for every node: six menus and their twenty items
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT Checked FROM SM_UserFormPermissionTree "
                                           "WHERE IdUser = 'SUPERVISOR' AND NodeKey = 'K10200'")),
             0);
    QVERIFY(!units->isVisible());
    QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("cmdSave"))->isEnabled());
}

// Taken away and given back by keys, an item of the logged-in user's own menu is back at once,
// as often as it goes.
void tst_Permissions::ownItemGivenBackReturns()
{
    Responders responders;
    frmAP_Main frame;
    frame.show();
    QAction *units =
        frame.menuBar()->findChild<QAction *>(QStringLiteral("mnuBC_MeasurementUnit"));
    frmAP_PermissionFormTree window(&frame);
    QVERIFY(showActive(window));
    auto *save = window.findChild<QPushButton *>(QStringLiteral("cmdSave"));
    pickUser(window, 1);
    click(window, "cmdModify");
    click(window, "cmdNode(0)");
    click(window, "cmdSave");
    for (bool shown : {false, true, false, true}) {
        press(window, Qt::Key_E, Qt::AltModifier); // 修改(&E): the keys go to the tree
        QTRY_VERIFY(save->isEnabled()); // a button's letter key presses it a moment later
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("trvMenu"));
        QCOMPARE(QApplication::focusWidget(), tree);
        tree->setCurrentItem(node(window, QStringLiteral("計量單位")));
        press(window, Qt::Key_Space);
        QCOMPARE(ticked(window, QStringLiteral("計量單位")), shown);
        const qsizetype boxes = responders.boxes.size();
        press(window, Qt::Key_S, Qt::AltModifier); // 儲存(&S)
        QTRY_COMPARE(responders.boxes.size(), boxes + 1);
        QCOMPARE(responders.boxes.last().prompt, QStringLiteral("存檔完畢"));
        QCOMPARE(modDB::GetLong(QStringLiteral(
                     "SELECT Checked FROM SM_UserFormPermissionTree "
                     "WHERE IdUser = 'SUPERVISOR' AND NodeKey = 'K10200'")),
                 int(shown));
        QCOMPARE(units->isVisible(), shown);
        QCOMPARE(units->isEnabled(), shown);
    }
    QVERIFY(responders.reports.isEmpty());
}

// A whole menu cleared and saved is stored under its top key and disappears from the menu bar.
void tst_Permissions::untickedTopMenuIsHidden()
{
    Responders responders;
    frmAP_Main frame;
    frame.show();
    QAction *reports = frame.findChild<QMenu *>(QStringLiteral("mnuRP"))->menuAction();
    QVERIFY(reports->isVisible());
    frmAP_PermissionFormTree window(&frame);
    QVERIFY(showActive(window));
    pickUser(window, 1);
    click(window, "cmdModify");
    click(window, "cmdNode(0)");
    window.findChild<QTreeWidget *>(QStringLiteral("trvMenu"))
        ->setCurrentItem(node(window, QStringLiteral("查詢報表")));
    click(window, "cmdNode(3)"); // the menu and all its items
    click(window, "cmdSave");
    QCOMPARE(StoredRows(QStringLiteral("SELECT NodeKey, Checked FROM SM_UserFormPermissionTree "
                                       "WHERE IdUser = 'SUPERVISOR' AND NodeKey LIKE 'K_0000' "
                                       "ORDER BY NodeKey"),
                        QLatin1Char('='))
                 .join(QLatin1Char(',')),
             QStringLiteral("K10000=1,K20000=1,K30000=1,K40000=0,K50000=1,K60000=1"));
    QVERIFY(!reports->isVisible());
    QVERIFY(frame.findChild<QMenu *>(QStringLiteral("mnuBF"))->menuAction()->isVisible());
    QVERIFY(responders.reports.isEmpty());
}

namespace {

QString storedTicks(const QString &user)
{
    return StoredRows(QStringLiteral("SELECT NodeKey, Checked FROM SM_UserFormPermissionTree "
                                     "WHERE IdUser = '%1' ORDER BY NodeKey")
                          .arg(user),
                      QLatin1Char('='))
        .join(QLatin1Char(','));
}

} // namespace

// A save that would leave no account able to open both the users window and this one is
// refused, and so is one that takes either away from the account that is logged in; ANNA is
// held back from 系統設定 unless a row says otherwise.
void tst_Permissions::someoneKeepsTheAdministration_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("login");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("cleared");
    QTest::addColumn<QString>("refusal"); // how the refusal starts; empty when saved
    const QString heldBack = QStringLiteral("('ANNA', 'K60000', 0)");
    const QString manages = QStringLiteral("('ANNA', 'K60000', 1)");
    const QString nobody = QStringLiteral(
        "這樣存檔後，將沒有任何帳號能開啟「系統使用者建檔」與「使用者權限設定」");
    const QString self = QStringLiteral("這樣存檔後，目前登入的帳號（SUPERVISOR）將無法再開啟「");
    QTest::newRow("the whole system menu") << heldBack << "SUPERVISOR" << 1 << "系統設定" << nobody;
    QTest::newRow("the permissions window")
        << heldBack << "SUPERVISOR" << 1 << "使用者權限設定" << nobody;
    QTest::newRow("the users window") << heldBack << "SUPERVISOR" << 1 << "系統使用者建檔" << nobody;
    QTest::newRow("another item of the menu") << heldBack << "SUPERVISOR" << 1 << "全域系統設定" << "";
    QTest::newRow("another account still manages") << manages << "ANNA" << 1 << "系統設定" << "";
    if (TestServerAddress().isEmpty()) // only the embedded file's loose types hold such a tick
        QTest::newRow("a tick stored as text counts as cleared")
            << "('ANNA', 'K60000', 'yes')"
            << "SUPERVISOR" << 1 << "系統設定" << nobody;
    QTest::newRow("the one who can't manage anyway") << heldBack << "SUPERVISOR" << 0 << "系統設定"
                                                     << "";
    QTest::newRow("the own system menu, another manages")
        << manages << "SUPERVISOR" << 1 << "系統設定"
        << self + QStringLiteral("系統使用者建檔」與「使用者權限設定」");
    QTest::newRow("the own permissions window, another manages")
        << manages << "SUPERVISOR" << 1 << "使用者權限設定" << self + QStringLiteral("使用者權限設定」");
    QTest::newRow("the own users window, another manages")
        << manages << "SUPERVISOR" << 1 << "系統使用者建檔" << self + QStringLiteral("系統使用者建檔」");
    QTest::newRow("the own users window it never had")
        << manages + QStringLiteral(", ('SUPERVISOR', 'K60300', 0)") << "SUPERVISOR" << 1
        << "系統使用者建檔" << "";
    QTest::newRow("the login's account in other letters")
        << manages << "supervisor" << 1 << "使用者權限設定"
        << QStringLiteral("這樣存檔後，目前登入的帳號（supervisor）將無法再開啟「使用者權限設定」");
}

void tst_Permissions::someoneKeepsTheAdministration()
{
    QFETCH(QString, rows);
    QFETCH(QString, login);
    QFETCH(int, user);
    QFETCH(QString, cleared);
    QFETCH(QString, refusal);
    m_db->exec(QStringLiteral("INSERT INTO SM_UserFormPermissionTree (IdUser, NodeKey, Checked) "
                              "VALUES ") + rows + QLatin1Char(';'));
    modMain::IdUserLogin = login;
    const QString account = user == 0 ? QStringLiteral("ANNA") : QStringLiteral("SUPERVISOR");
    const QString before = storedTicks(account);
    Responders responders;
    frmAP_Main frame;
    frame.show();
    QAction *users = frame.menuBar()->findChild<QAction *>(QStringLiteral("mnuSS_User"));
    const bool usersShown = users->isVisible();
    frmAP_PermissionFormTree window(&frame);
    QVERIFY(showActive(window));
    pickUser(window, user);
    click(window, "cmdModify");
    click(window, "cmdNode(0)");
    window.findChild<QTreeWidget *>(QStringLiteral("trvMenu"))
        ->setCurrentItem(node(window, cleared));
    click(window, "cmdNode(3)");
    click(window, "cmdSave");
    QVERIFY(responders.reports.isEmpty());
    if (refusal.isEmpty()) {
        QCOMPARE(responders.boxes.last().prompt, QStringLiteral("存檔完畢"));
        QCOMPARE(storedTicks(account).count(QLatin1Char('=')), 26);
        return;
    }
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.last().title, QStringLiteral("存檔"));
    QVERIFY2(responders.boxes.last().prompt.startsWith(QStringLiteral("存檔失敗\r\n\r\n") + refusal),
             qPrintable(responders.boxes.last().prompt));
    QCOMPARE(storedTicks(account), before);
    QCOMPARE(users->isVisible(), usersShown);
    QVERIFY(window.findChild<QPushButton *>(QStringLiteral("cmdSave"))->isEnabled()); // to mend
}

// Picking a user whose ticks can't be read is reported by the window, which goes on; ticks it
// never read can't be saved.
void tst_Permissions::unreadableStoreReported()
{
    Responders responders;
    frmAP_PermissionFormTree window;
    QVERIFY(showActive(window));
    m_db->exec(QStringLiteral("ALTER TABLE SM_UserFormPermissionTree RENAME TO Away;"));
    pickUser(window, 1);
    QCOMPARE(responders.reports.size(), 1);
    const QString report = responders.reports.first();
    QVERIFY2(report.contains(QStringLiteral("frmAP_PermissionFormTree.loadPermissions")),
             qPrintable(report));
    // The engine's own words name the table, in its own letters.
    QVERIFY2(report.contains(QStringLiteral("SM_UserFormPermissionTree"), Qt::CaseInsensitive),
             qPrintable(report));
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("使用者權限設定 -（系統管理）"));
    QVERIFY(!ticked(window, QStringLiteral("計量單位")));
    QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("cmdModify"))->isEnabled());

    m_db->exec(QStringLiteral("ALTER TABLE Away RENAME TO SM_UserFormPermissionTree;"));
    pickUser(window, 0); // read again: the window went on
    QVERIFY(ticked(window, QStringLiteral("計量單位")));
    QVERIFY(window.findChild<QPushButton *>(QStringLiteral("cmdModify"))->isEnabled());
    QCOMPARE(responders.reports.size(), 1);
}

QTEST_MAIN(tst_Permissions)
#include "tst_permissions.moc"
