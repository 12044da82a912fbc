/*
 * Edits, for each user, which permission-controlled menu items they may open, shown as a two-level
 * tree of check boxes with one root per top menu and one child per item. Each node carries a node
 * key. Picking a user reads that user's stored ticks into the tree and into m_stored. Modify
 * unlocks the ticks and Cancel rereads them. Save refuses any change that would leave nobody, or
 * the logged-in account itself, without the administration items, and otherwise rewrites one row
 * per node in a transaction. m_quiet is raised around every tick made from code, so itemTicked
 * reacts only to the user's own clicks.
 */
#include "admin/frmAP_PermissionFormTree.h"

#include "base/ExceptionReport.h"
#include "base/MainMenu.h"
#include "base/Procedure.h"
#include "base/modMain.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "data/modDB_TORVO.h"
#include "ui/IsolatedText.h"
#include "ui/KeyPreview.h"
#include "base/MsgBox.h"
#include "ui/Panels.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The aliases BoundColumn and ListField are the names fillUsers reads: the id becomes each list
// item's data and the name becomes its text.
const QString UsersStatement = QStringLiteral(
    "Select IdUser AS BoundColumn, NameUser AS ListField  From BF_User  Order By IdUser ");

// The user id goes through modDB::SqlText before it is placed between the quotes. loadPermissions
// reads with this statement, and save opens it updatable to add rows.
QString permissionsStatement(const QString &user)
{
    return QStringLiteral("Select * From SM_UserFormPermissionTree Where IdUser = '") +
           modDB::SqlText(user) + QStringLiteral("'");
}

// buildTree sets each node's key once, in column 0 under Qt::UserRole. This key is the only link
// between a tree node and a stored NodeKey value.
QString keyOf(const QTreeWidgetItem *node)
{
    return node->data(0, Qt::UserRole).toString();
}

} // namespace

frmAP_PermissionFormTree::frmAP_PermissionFormTree(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAP_PermissionFormTree"));
    setWindowTitle(QStringLiteral("使用者權限設定"));
    // createControls must run first, because buildTree, fillUsers and setEditing all use the
    // widgets it creates.
    createControls();
    Procedure::Run(QStringLiteral("frmAP_PermissionFormTree.Form_Load"), [this] {
        buildTree();
        fillUsers();
    });
    // This runs after the tree is built, so every node gets the grey view-mode background and
    // loses its user-checkable flag.
    setEditing(false);
    // Escape is routed to keyPreview, which cancels an edit or closes the dialog.
    modUI::InstallKeyPreview(this, [this](QKeyEvent *event) { return keyPreview(event); });
}

void frmAP_PermissionFormTree::createControls()
{
    m_userCode = modUI::CreateValuePanel(this, 140);
    m_userCode->setObjectName(QStringLiteral("lblOPID"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("trvMenu"));
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumSize(300, 380);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // itemChanged also fires for ticks set from code, so itemTicked relies on m_quiet to tell
    // those apart from the user's clicks.
    connect(m_tree, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *item) { itemTicked(item); });
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            &frmAP_PermissionFormTree::contextMenu);
    m_users = new QListWidget(this);
    m_users->setObjectName(QStringLiteral("DBList1"));
    m_users->setMinimumWidth(180);
    // Picking another user reloads the tree from the database. The list is disabled while editing,
    // so unsaved ticks cannot be dropped this way.
    connect(m_users, &QListWidget::currentRowChanged, this, [this] { userPicked(); });

    const QStringList captions = {"選取全部",   "取消全部", "選取子項目",
                                  "取消子項目", "展開全部", "收起全部"};
    auto *nodeButtons = new QGridLayout;
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QPushButton(captions.at(i), this);
        button->setObjectName(QStringLiteral("cmdNode(%1)").arg(i));
        // Buttons are laid out two per row: caption index 3, for example, lands at row 1, column
        // 1.
        nodeButtons->addWidget(button, i / 2, i % 2);
        m_nodeButtons << button;
    }
    m_nodeButtons.at(2)->setToolTip(QStringLiteral("選取該項目（包含其全部子項目）"));
    m_nodeButtons.at(3)->setToolTip(QStringLiteral("取消選取該項目（包含其全部子項目）"));
    connect(m_nodeButtons.at(0), &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(m_nodeButtons.at(1), &QPushButton::clicked, this, [this] { tickAll(false); });
    // This acts on the current tree item. With no current item, tickMatching returns without
    // changing anything.
    connect(m_nodeButtons.at(2), &QPushButton::clicked, this,
            [this] { tickMatching(m_tree->currentItem(), true); });
    connect(m_nodeButtons.at(3), &QPushButton::clicked, this,
            [this] { tickMatching(m_tree->currentItem(), false); });
    connect(m_nodeButtons.at(4), &QPushButton::clicked, this, [this] { expandAll(true); });
    connect(m_nodeButtons.at(5), &QPushButton::clicked, this, [this] { expandAll(false); });

    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    m_save = button("cmdSave", QStringLiteral("儲存(&S)"));
    m_modify = button("cmdModify", QStringLiteral("修改(&E)"));
    m_modify->setDefault(true);
    m_cancel = button("cmdCancel", QStringLiteral("取消(&C)"));
    QPushButton *exit = button("cmdExit", QStringLiteral("離開(&X)"));
    connect(m_save, &QPushButton::clicked, this, &frmAP_PermissionFormTree::save);
    connect(m_modify, &QPushButton::clicked, this, [this] {
        setEditing(true);
        m_tree->setFocus();
    });
    // Leaving edit mode rereads the stored ticks, which throws away whatever was ticked since
    // Modify.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        setEditing(false);
        loadPermissions();
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    auto *userRow = new QHBoxLayout;
    userRow->addWidget(modUI::CreateLabelPanel(QStringLiteral("使用者帳號"), this, 96));
    userRow->addWidget(m_userCode);
    userRow->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("使用者姓名"), this));
    right->addWidget(m_users, 1);
    right->addLayout(nodeButtons);
    for (QPushButton *b : {m_save, m_modify, m_cancel, exit})
        right->addWidget(b);
    auto *body = new QHBoxLayout;
    body->addWidget(m_tree, 1);
    body->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(userRow);
    layout->addLayout(body);
}

// A root per top menu, "K" + index + "0000", and a child per item, "K" + index + item + "00".
void frmAP_PermissionFormTree::buildTree()
{
    // m_quiet is raised for the whole build, so setCheckState on each new node is not taken for a
    // user's tick.
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    for (int top = 1; top <= 6; ++top) {
        // A null name marks an unused slot. Top menus 1 to 6 and items 1 to 5 are each tried.
        const char *menu = modMain::PermissionMenuName(top, 0);
        if (!menu)
            continue;
        const QString caption = modMain::MenuCaption(menu);
        // The root caption drops the last four characters of the menu caption.
        auto *root = new QTreeWidgetItem(m_tree, {caption.left(caption.size() - 4)});
        root->setData(0, Qt::UserRole, QLatin1Char('K') + QString::number(top) + QStringLiteral("0000"));
        root->setCheckState(0, Qt::Unchecked);
        for (int item = 1; item <= 5; ++item) {
            const char *name = modMain::PermissionMenuName(top, item);
            if (!name)
                continue;
            auto *child = new QTreeWidgetItem(root, {modMain::MenuCaption(name)});
            // For top 3, item 2 the key is "K30200", beside the root's "K30000". The shared first
            // two characters "K3" and the item's first four "K302" are what tickMatching and
            // administrationTakenFromLogin match on.
            child->setData(0, Qt::UserRole,
                           QStringLiteral("K%1%2").arg(top).arg(item, 2, 10, QLatin1Char('0')) +
                               QStringLiteral("00"));
            child->setCheckState(0, Qt::Unchecked);
        }
    }
}

void frmAP_PermissionFormTree::fillUsers()
{
    // With no connection the list stays empty, and no user can be picked.
    if (!modConn::OpenConnection())
        return;
    Recordset rs;
    rs.open(UsersStatement, modConn::SharedConnection());
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    for (; !rs.eof(); rs.moveNext()) {
        auto *item = new QListWidgetItem(
            modDB::NullToString(rs.value(QStringLiteral("ListField"))), m_users);
        item->setData(Qt::UserRole,
                      modDB::NullToString(rs.value(QStringLiteral("BoundColumn"))).trimmed());
    }
    rs.close();
    modConn::CloseConnection();
}

QList<QTreeWidgetItem *> frmAP_PermissionFormTree::nodes() const
{
    QList<QTreeWidgetItem *> all;
    // The iterator visits each root and then its children, so callers see a menu before its items.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        all << *it;
    return all;
}

void frmAP_PermissionFormTree::setEditing(bool editing)
{
    m_editing = editing;
    m_save->setEnabled(editing);
    m_cancel->setEnabled(editing);
    for (QPushButton *button : m_nodeButtons)
        button->setEnabled(editing);
    m_users->setEnabled(!editing);
    // Modify stays off after a failed read. loadPermissions updates the same condition when a read
    // ends.
    m_modify->setEnabled(!editing && !m_readFailed);
    // Raising m_quiet means any itemChanged caused by these background and flag changes is ignored
    // by itemTicked.
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    // The tree stays readable in view mode; only its ticks are locked.
    for (QTreeWidgetItem *node : nodes()) {
        node->setBackground(0, editing ? Qt::white : QColor(0xE8, 0xE8, 0xE8));
        node->setFlags(editing ? node->flags() | Qt::ItemIsUserCheckable
                               : node->flags() & ~Qt::ItemIsUserCheckable);
    }
}

void frmAP_PermissionFormTree::userPicked()
{
    const QListWidgetItem *item = m_users->currentItem();
    if (!item)
        return;
    // This is the trimmed id stored by fillUsers. save and both administration checks work on this
    // value.
    m_user = item->data(Qt::UserRole).toString();
    m_userCode->setText(m_user);
    setWindowTitle(QStringLiteral("使用者權限設定 -（") + modUI::IsolatedText(item->text())
                   + QStringLiteral("）"));
    loadPermissions();
}

// Stored rows naming no node are passed over. Ticks that could not be read can't be changed:
// a save would store guesses.
void frmAP_PermissionFormTree::loadPermissions()
{
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    // The map is built once, so each stored row finds its node by key without searching the tree.
    QHash<QString, QTreeWidgetItem *> byKey;
    for (QTreeWidgetItem *node : nodes())
        byKey.insert(keyOf(node), node);
    const QString sql = permissionsStatement(m_user);
    Procedure proc([sql] {
        return modMain::ExceptionHeader(QStringLiteral("frmAP_PermissionFormTree.loadPermissions"))
            + modMain::ExceptionLine(QStringLiteral("sSQL　　　　　　："), sql);
    });
    // If a step throws, the shared connection is closed and m_readFailed stays true.
    proc.onFailure([] { modConn::CloseConnection(); });
    // m_readFailed is set before reading and cleared only at the end of a full read, so a failed
    // connection or an exception leaves Modify disabled.
    m_readFailed = true;
    proc.step([&] {
        // All ticks are cleared first. Nodes with no stored row then show as unticked, and a
        // failed read leaves none of the previous user's ticks behind.
        m_stored.clear();
        for (QTreeWidgetItem *node : nodes())
            node->setCheckState(0, Qt::Unchecked);
        if (!modConn::OpenConnection())
            return;
        Recordset rs;
        rs.open(sql, modConn::SharedConnection());
        for (; !rs.eof(); rs.moveNext()) {
            const QString key = modDB::NullToString(rs.value(QStringLiteral("NodeKey")));
            const bool checked = modDB::NullToBoolean(rs.value(QStringLiteral("Checked")));
            // m_stored keeps every row, including keys no node carries. For a repeated key, the
            // last row read wins.
            m_stored.insert(key, checked);
            if (QTreeWidgetItem *node = byKey.value(key))
                node->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        }
        rs.close();
        modConn::CloseConnection();
        m_readFailed = false;
    });
    m_modify->setEnabled(!m_editing && !m_readFailed);
}

// Ticking a node ticks its menu above it and everything below it; clearing clears it alone.
void frmAP_PermissionFormTree::itemTicked(QTreeWidgetItem *item)
{
    // Only the user ticking a box is handled here. Unticking, and any change made from code,
    // passes through untouched.
    if (m_quiet || item->checkState(0) != Qt::Checked)
        return;
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    // Every ancestor is ticked, so an item is never left ticked under an unticked menu. m_quiet
    // stops these ticks from calling back here.
    for (QTreeWidgetItem *up = item->parent(); up; up = up->parent())
        up->setCheckState(0, Qt::Checked);
    tickMatching(item, true);
}

// A top node reaches its whole menu (keys alike in two characters), an item node itself (four).
void frmAP_PermissionFormTree::tickMatching(QTreeWidgetItem *selected, bool ticked)
{
    if (!selected)
        return;
    const QString key = keyOf(selected);
    // Example: root "K30000" gives prefix "K3", which reaches the root and all its items. Item
    // "K30200" gives prefix "K302", which reaches only itself.
    const QString prefix = key.left(selected->parent() ? 4 : 2);
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    for (QTreeWidgetItem *node : nodes())
        if (keyOf(node).startsWith(prefix)) {
            node->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
            // Matching nodes are expanded so the change can be seen.
            node->setExpanded(true);
        }
}

void frmAP_PermissionFormTree::tickAll(bool ticked)
{
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    for (QTreeWidgetItem *node : nodes()) {
        node->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
        node->setExpanded(true);
    }
}

void frmAP_PermissionFormTree::expandAll(bool expanded)
{
    for (QTreeWidgetItem *node : nodes())
        node->setExpanded(expanded);
}

void frmAP_PermissionFormTree::contextMenu(const QPoint &at)
{
    // node is null when the click falls on empty space. The per-node actions then do nothing,
    // through tickMatching's null check and the lambdas' own checks.
    QTreeWidgetItem *node = m_tree->itemAt(at);
    // In view mode no menu is shown at all.
    if (!m_editing)
        return;
    QMenu menu(this);
    menu.addAction(QStringLiteral("全選此項目(&1)"), this,
                   [this, node] { tickMatching(node, true); });
    menu.addAction(QStringLiteral("取消此項目(&2)"), this,
                   [this, node] { tickMatching(node, false); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("展開此項目(&3)"), this, [node] {
        if (node)
            node->setExpanded(true);
    });
    menu.addAction(QStringLiteral("收起此項目(&4)"), this, [node] {
        if (node)
            node->setExpanded(false);
    });
    menu.addSeparator();
    menu.addAction(QStringLiteral("選取全部(&5)"), this, [this] { tickAll(true); });
    menu.addAction(QStringLiteral("取消全部(&6)"), this, [this] { tickAll(false); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("展開全部(&7)"), this, [this] { expandAll(true); });
    menu.addAction(QStringLiteral("收起全部(&8)"), this, [this] { expandAll(false); });
    // The request position is in viewport coordinates, so it is mapped through the viewport before
    // the menu is placed.
    menu.exec(m_tree->viewport()->mapToGlobal(at));
}

// One row per node, written in one transaction so a failure leaves the stored ticks as they were.
void frmAP_PermissionFormTree::save()
{
    if (m_user.isEmpty())
        return; // rows with an empty user would belong to nobody
    bool saved = false;
    Procedure proc([] {
        return modMain::ExceptionHeader(QStringLiteral("frmAP_PermissionFormTree.cmdSave_Click"));
    });
    proc.onFailure([] { modConn::CloseConnection(); });
    bool refused = false;
    // keepsAnAdministrator queries the database, so it runs inside a step whose failure closes the
    // connection.
    proc.step([&] { refused = !keepsAnAdministrator(); });
    if (refused) {
        modUI::MsgBox(QStringLiteral("存檔失敗\r\n\r\n這樣存檔後，將沒有任何帳號能開啟「系統使用者建檔」"
                                     "與「使用者權限設定」，也就無人能再管理帳號與權限。\r\n\r\n"
                                     "請至少保留一個帳號的「系統設定」、「系統使用者建檔」"
                                     "與「使用者權限設定」"),
                      modUI::Exclamation, QStringLiteral("存檔"));
        return;
    }
    // This check runs only after the first one passes. Its list is empty unless the picked user is
    // the logged-in account.
    if (const QStringList lost = administrationTakenFromLogin(); !lost.isEmpty()) {
        modUI::MsgBox(QStringLiteral("存檔失敗\r\n\r\n這樣存檔後，目前登入的帳號（") + modMain::IdUserLogin
                          + QStringLiteral("）將無法再開啟「") + lost.join(QStringLiteral("」與「"))
                          + QStringLiteral("」，自己的管理權限不能由自己取消。\r\n\r\n"
                                           "請保留這些項目，或由另一個能管理權限的帳號登入後再變更"),
                      modUI::Exclamation, QStringLiteral("存檔"));
        return;
    }
    proc.step([&] {
        if (!modConn::OpenConnection())
            return;
        modConn::TransactionScope transaction;
        // All of the user's rows are deleted, including keys no node carries. One row per node,
        // ticked or not, is then added back.
        modConn::ExecuteCommand(
            QStringLiteral("DELETE FROM SM_UserFormPermissionTree WHERE IdUser = '") +
            modDB::SqlText(m_user) + QStringLiteral("'"));
        Recordset rs;
        rs.open(permissionsStatement(m_user), modConn::SharedConnection(),
                Recordset::Mode::Updatable);
        for (QTreeWidgetItem *node : nodes()) {
            rs.addNew();
            rs.setValue(QStringLiteral("IdUser"), m_user);
            rs.setValue(QStringLiteral("NodeKey"), keyOf(node));
            rs.setValue(QStringLiteral("Checked"), node->checkState(0) == Qt::Checked);
            rs.update();
        }
        rs.close();
        // Commit is reached only if every insert succeeded. Otherwise saved stays false and the
        // dialog stays in edit mode.
        transaction.commit();
        modConn::CloseConnection();
        saved = true;
    });
    if (!saved)
        return;
    setEditing(false);
    // Rereading refreshes m_stored, which administrationTakenFromLogin compares against on the
    // next save.
    loadPermissions();
    if (m_user == modMain::IdUserLogin)
        modMain::ApplyMenuPermissions();
    modUI::MsgBox(QStringLiteral("存檔完畢"), modUI::Information, QStringLiteral("存檔"));
}

// After the save someone can still open both the users window and this one: the picked user by
// the ticks, or another account by what is stored.
bool frmAP_PermissionFormTree::keepsAnAdministrator() const
{
    const QStringList needed = modMain::AdministrationNodeKeys();
    bool picked = true;
    for (const QTreeWidgetItem *node : nodes())
        if (needed.contains(keyOf(node)) && node->checkState(0) != Qt::Checked)
            picked = false;
    // Otherwise the save is kept only if modDB_TORVO::CountAdministrators, given the picked user,
    // counts one or more.
    return picked || modDB_TORVO::CountAdministrators(m_user) > 0;
}

// What the logged-in account opens now from the users and permissions items and would no
// longer open with these ticks: an account can't shut itself out of administration.
QStringList frmAP_PermissionFormTree::administrationTakenFromLogin() const
{
    // Editing another user can never shut the logged-in account out, so nothing is reported.
    if (m_user.compare(modMain::IdUserLogin, Qt::CaseInsensitive) != 0)
        return {};
    QHash<QString, const QTreeWidgetItem *> byKey;
    for (const QTreeWidgetItem *node : nodes())
        byKey.insert(keyOf(node), node);
    // A key with no stored row counts as shown now. A user read with no rows is therefore treated
    // as holding every item.
    const auto shownNow = [this](const QString &key) { return m_stored.value(key, true); };
    const auto shownAfter = [&byKey](const QString &key) {
        const QTreeWidgetItem *node = byKey.value(key);
        // A key with no node in the tree counts as still shown after the save.
        return !node || node->checkState(0) == Qt::Checked;
    };
    QStringList lost;
    for (const QString &key : modMain::AdministrationNodeKeys()) {
        // Example: "K50300" gives the menu key "K50000". An item is open only when both the item
        // and its menu are ticked.
        const QString menu = key.left(2) + QStringLiteral("0000");
        if (key == menu || !byKey.contains(key))
            continue; // the menu counts with each of its items
        // A key is lost when it is open now, through both its menu and itself, and would be closed
        // after because either of them is unticked.
        if (shownNow(menu) && shownNow(key) && !(shownAfter(menu) && shownAfter(key)))
            lost << byKey.value(key)->text(0);
    }
    return lost;
}

bool frmAP_PermissionFormTree::keyPreview(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    // While editing, Escape acts as Cancel and rereads the stored ticks; otherwise it closes the
    // dialog. It returns true to consume Escape, and false for any other key.
    if (m_cancel->isEnabled())
        m_cancel->click();
    else
        reject();
    return true;
}
