#pragma once

#include <QDialog>
#include <QHash>

class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Which menu items each user sees: the permission-controlled menu as a tree of ticks per user.
class frmAP_PermissionFormTree : public QDialog
{
    Q_OBJECT

public:
    explicit frmAP_PermissionFormTree(QWidget *parent = nullptr);

private:
    void createControls();
    void buildTree();
    void fillUsers();
    void setEditing(bool editing);
    void userPicked();
    void loadPermissions();
    void itemTicked(QTreeWidgetItem *item);
    void tickMatching(QTreeWidgetItem *selected, bool ticked);
    void tickAll(bool ticked);
    void expandAll(bool expanded);
    void contextMenu(const QPoint &at);
    void save();
    bool keepsAnAdministrator() const;
    QStringList administrationTakenFromLogin() const;
    bool keyPreview(QKeyEvent *event);
    QList<QTreeWidgetItem *> nodes() const;

    QLabel *m_userCode = nullptr;
    QTreeWidget *m_tree = nullptr;
    QListWidget *m_users = nullptr;
    QList<QPushButton *> m_nodeButtons;
    QPushButton *m_save = nullptr;
    QPushButton *m_modify = nullptr;
    QPushButton *m_cancel = nullptr;
    QString m_user;
    QHash<QString, bool> m_stored; // the picked user's stored ticks by node key
    bool m_editing = false;
    bool m_quiet = false;
    bool m_readFailed = false; // the picked user's stored ticks could not be read
};
