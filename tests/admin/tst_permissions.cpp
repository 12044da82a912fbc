// The permissions window: the menu as a tree of ticks per user, ticks that carry up and down,
// cancel, and a save that changes the logged-in user's menu at once.
#include "admin/frmAP_PermissionFormTree.h"
#include "app/frmAP_Main.h"
#include "base/modMain.h"
#include "data/modDB.h"
#include "tests/masterdata/MasterDataTest.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"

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
    void untickedTopMenuIsHidden();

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
    QCOMPARE(modDB::GetString(QStringLiteral(
                 "SELECT group_concat(NodeKey || '=' || Checked) FROM (SELECT * FROM "
                 "SM_UserFormPermissionTree WHERE IdUser = 'SUPERVISOR' AND NodeKey LIKE 'K_0000' "
                 "ORDER BY NodeKey)")),
             QStringLiteral("K10000=1,K20000=1,K30000=1,K40000=0,K50000=1,K60000=1"));
    QVERIFY(!reports->isVisible());
    QVERIFY(frame.findChild<QMenu *>(QStringLiteral("mnuBF"))->menuAction()->isVisible());
    QVERIFY(responders.reports.isEmpty());
}

QTEST_MAIN(tst_Permissions)
#include "tst_permissions.moc"
