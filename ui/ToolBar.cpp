/*
 * Builds fixed toolbars from a list of entries. Each action carries its key as object name and
 * data, and triggering it calls clicked(key). Icons come from one fixed key-to-file table turned
 * into resource paths, and ToolBarButton finds an action again by its data.
 */
#include "ui/ToolBar.h"

#include <QAction>
#include <QHash>
#include <QToolBar>

namespace modUI {
namespace {

// One picture per button key, the same in every window.
const QHash<QString, QString> &iconFiles()
{
    // The static table is built on first use and shared by every toolbar.
    static const QHash<QString, QString> files{
        {QStringLiteral("AddNew"), QStringLiteral("document-new")},
        {QStringLiteral("Modify"), QStringLiteral("accessories-text-editor")},
        {QStringLiteral("Edit"), QStringLiteral("accessories-text-editor")},
        {QStringLiteral("Delete"), QStringLiteral("edit-delete")},
        {QStringLiteral("Nullify"), QStringLiteral("process-stop")},
        {QStringLiteral("Cancel"), QStringLiteral("edit-undo")},
        {QStringLiteral("Save"), QStringLiteral("document-save")},
        {QStringLiteral("OK"), QStringLiteral("document-save")},
        {QStringLiteral("Find"), QStringLiteral("edit-find")},
        {QStringLiteral("Print"), QStringLiteral("document-print")},
        {QStringLiteral("Barcode"), QStringLiteral("document-print-preview")},
        {QStringLiteral("Import"), QStringLiteral("document-open")},
        {QStringLiteral("Export"), QStringLiteral("x-office-spreadsheet")},
        {QStringLiteral("Refresh"), QStringLiteral("view-refresh")},
        {QStringLiteral("Quit"), QStringLiteral("system-log-out")},
    };
    return files;
}

} // namespace

QIcon ToolBarIcon(const QString &key)
{
    const QString file = iconFiles().value(key);
    // A key missing from the table gets a null icon, and the button then shows its caption only.
    return file.isEmpty() ? QIcon() : QIcon(QStringLiteral(":/toolbar/") + file + QStringLiteral(".png"));
}

QToolBar *CreateToolBar(QWidget *parent, const QString &objectName,
                        const QList<ToolButtonEntry> &buttons,
                        std::function<void(const QString &key)> clicked)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(objectName);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    bar->setMovable(false);
    for (const ToolButtonEntry &entry : buttons) {
        if (entry.key.isEmpty()) {
            bar->addSeparator();
            continue;
        }
        QAction *action = bar->addAction(ToolBarIcon(entry.key), entry.caption);
        action->setObjectName(entry.key);
        // The key is stored in the action's data, which is what ToolBarButton compares against.
        action->setData(entry.key);
        if (!entry.toolTip.isEmpty())
            action->setToolTip(entry.toolTip);
        // The bar is the connection's context, so the callback is disconnected once the bar is
        // destroyed.
        QObject::connect(action, &QAction::triggered, bar, [clicked, key = entry.key] { clicked(key); });
    }
    return bar;
}

QAction *ToolBarButton(QToolBar *toolBar, const QString &key)
{
    // A linear search; with duplicate keys, the first action in the bar is returned.
    for (QAction *action : toolBar->actions())
        if (action->data().toString() == key)
            return action;
    return nullptr;
}

} // namespace modUI
