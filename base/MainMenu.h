#pragma once

#include <QString>
#include <QList>
#include <QStringList>

#include <functional>

// The frame's menu as data: each item's name, caption and the window it opens.
namespace modMain {

enum class OpenAs { Child, Modal, Separate, Arrange, None };

struct MenuItemEntry
{
    const char *name;
    const char *caption;
    const char *window; // empty for separators and arrange items
    OpenAs openAs;
};

struct MenuEntry
{
    const char *name;
    const char *caption;
    QList<MenuItemEntry> items;
};

const QList<MenuEntry> &MainMenu();
// The permission-controlled menu object at a top index (1 to 6) and an item index (0 for the
// top menu itself, 1 to 5); null where there is none. Its node key is "K" + top + item + "00".
const char *PermissionMenuName(int top, int item);
// The node keys an account needs shown to open both the users window and the permissions
// window: their menu and the two items.
QStringList AdministrationNodeKeys();
// The node keys that must be shown for a permission-controlled item to be seen: its menu's and
// its own; empty for an item outside the permissions.
QStringList NodeKeysOf(const char *itemName);
// The caption of a menu object of the frame by its name.
QString MenuCaption(const char *name);

// Applies the logged-in user's stored permissions to the frame's menu again, through the hook
// the frame installs.
void ApplyMenuPermissions();
void SetMenuPermissionsHook(std::function<void()> hook);

} // namespace modMain
