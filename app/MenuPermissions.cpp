#include "app/frmAP_Main.h"

#include "base/MainMenu.h"
#include "base/MsgBox.h"
#include "base/modMain.h"
#include "data/Connection.h"
#include "base/DbError.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "data/modConn.h"
#include "data/modDB.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPair>

namespace {

QAction *menuObject(QMenuBar *bar, int top, int item)
{
    const char *name = modMain::PermissionMenuName(top, item);
    if (!name)
        return nullptr;
    for (QAction *action : bar->findChildren<QAction *>(QLatin1String(name)))
        return action;
    return nullptr;
}

using PermissionRows = QList<QPair<QString, bool>>;

// The logged-in user's stored rows; false when they could not be read (the engine's words
// are in the SQL trace).
bool readPermissions(PermissionRows &rows)
{
    if (!modConn::OpenConnection())
        return false;
    try {
        Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM SM_UserFormPermissionTree WHERE IdUser = '")
                    + modDB::SqlText(modMain::IdUserLogin) + QStringLiteral("'"),
                modConn::SharedConnection());
        for (; !rs.eof(); rs.moveNext()) {
            bool checked = false;
            try {
                checked = modDB::NullToBoolean(rs.value(QStringLiteral("Checked")));
            } catch (const DbError &) {
                // A tick that can't be read hides its item.
            }
            rows.append({modDB::NullToString(rs.value(QStringLiteral("NodeKey"))), checked});
        }
        rs.close();
    } catch (const DbError &) {
        modConn::CloseConnection();
        return false;
    }
    modConn::CloseConnection();
    return true;
}

// The menu object a stored key names, or null for a key that names none.
QAction *actionOfKey(QMenuBar *bar, const QString &key)
{
    bool okTop = false, okItem = false, okThird = false;
    const int top = key.mid(1, 1).toInt(&okTop);
    const int item = key.mid(2, 2).toInt(&okItem);
    const int third = key.mid(4, 2).toInt(&okThird);
    if (!key.startsWith(QLatin1Char('K')) || key.size() != 6 || !okTop || !okItem || !okThird
        || top < 1 || top > 6 || item < 0 || item > 5 || third != 0)
        return nullptr;
    return menuObject(bar, top, item);
}

// Only the items the permissions cover are hidden; a menu stays while it still offers one of
// the items outside them (客戶報價單 among the documents).
void showOnlyWhatNeedsNoPermission(QMenuBar *bar)
{
    for (int top = 1; top <= 6; ++top) {
        for (int item = 1; item <= 5; ++item)
            if (QAction *action = menuObject(bar, top, item))
                action->setVisible(false);
        QAction *menuAction = menuObject(bar, top, 0);
        const QMenu *menu =
            menuAction ? bar->findChild<QMenu *>(menuAction->objectName()) : nullptr;
        if (!menu)
            continue;
        bool offersSomething = false;
        for (const QAction *action : menu->actions())
            offersSomething = offersSomething || (!action->isSeparator() && action->isVisible());
        menuAction->setVisible(offersSomething);
    }
}

} // namespace

// Permissions that can't be read show no more than what needs none: the whole menu would hand
// a restricted user the users and permissions windows.
void frmAP_Main::subMenuSet()
{
    // Everything shown first, so the stored rows alone decide: a hidden action also reads as
    // disabled, and would otherwise never come back.
    for (int top = 1; top <= 6; ++top)
        for (int item = 0; item <= 5; ++item)
            if (QAction *action = menuObject(menuBar(), top, item))
                action->setVisible(true);
    PermissionRows rows;
    if (!readPermissions(rows)) {
        showOnlyWhatNeedsNoPermission(menuBar());
        modUI::MsgBox(QStringLiteral("無法讀取使用者權限，選單只顯示不需權限的項目"),
                      modUI::Exclamation, QStringLiteral("使用者權限"));
        return;
    }
    for (const auto &[key, checked] : rows)
        if (QAction *action = actionOfKey(menuBar(), key))
            action->setVisible(action->isEnabled() && checked);
}
