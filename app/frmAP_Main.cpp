/*
 * Builds the program's frame: a workspace for child windows and a menu bar made from the MainMenu
 * table. Each menu item either arranges the children or opens a window by name through
 * CreateWindow. Child windows are kept one per window name in m_children and reused while they
 * exist. Modal windows are made anew each time, and one separate top-level window is tracked in
 * m_separate. Constructing the frame registers it as instance() and as modUI's main window;
 * destroying it undoes both.
 */
#include "app/frmAP_Main.h"

#include "base/MainMenu.h"
#include "app/WindowCatalog.h"
#include "base/modMain.h"
#include "ui/FocusMoves.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QVersionNumber>

namespace {

// The frame that instance() returns. The constructor sets it, and the destructor clears it only
// while it still points at that frame.
frmAP_Main *current = nullptr;

} // namespace

frmAP_Main::frmAP_Main(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmAP_Main"));
    m_workspace = new QMdiArea(this);
    m_workspace->setObjectName(QStringLiteral("mdiMain"));
    m_workspace->setBackground(palette().brush(QPalette::Dark));
    m_workspace->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_workspace->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_workspace);
    createMenu();
    current = this;
    modUI::SetMainWindow(this);
    subMenuSet();
    setWindowTitle(composeCaption());
    fitToScreen();
}

// Restored from maximised, the frame keeps its title bar and edges on the smallest screen.
void frmAP_Main::fitToScreen()
{
    const QRect available = screen()->availableGeometry();
    // The frame is at most 1200×800 and at most 90% of the available area, centred. For example,
    // 1366×728 available gives 1229×655, bounded to 1200×655.
    const QSize size = QSize(1200, 800).boundedTo(available.size() * 9 / 10);
    setGeometry(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, size, available));
}

frmAP_Main::~frmAP_Main()
{
    if (current == this)
        current = nullptr;
    modUI::SetMainWindow(nullptr);
}

frmAP_Main *frmAP_Main::instance() { return current; }

QString frmAP_Main::composeCaption()
{
    // Missing version parts read as 0, so "2.1" is shown as 2.1.0.
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(VERDALO_VERSION));
    const QString numbers = QStringLiteral("%1.%2.%3")
                                .arg(version.majorVersion())
                                .arg(version.minorVersion())
                                .arg(version.microVersion());
    return QStringLiteral("Verdalo ： 版本編號：") + numbers + QStringLiteral("　　資料庫位址：")
        + modMain::ServerIP + QStringLiteral("　　資料庫名稱：") + modMain::DatabaseName
        + QStringLiteral("　　使用者：") + modMain::IdUserLogin;
}

void frmAP_Main::createMenu()
{
    // Each entry becomes a menu. Items with OpenAs::None become separators, and Arrange items
    // share one exclusive group per menu, with cascade checked at first. All other items open
    // their window through openMenuItem.
    for (const modMain::MenuEntry &entry : modMain::MainMenu()) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(entry.caption));
        menu->setObjectName(QLatin1String(entry.name));
        menu->menuAction()->setObjectName(QLatin1String(entry.name));
        QActionGroup *arrangeGroup = nullptr;
        for (const modMain::MenuItemEntry &item : entry.items) {
            if (item.openAs == modMain::OpenAs::None) {
                menu->addSeparator()->setObjectName(QLatin1String(item.name));
                continue;
            }
            QAction *action = menu->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(QLatin1String(item.name));
            const QString name = QLatin1String(item.name);
            if (item.openAs == modMain::OpenAs::Arrange) {
                if (!arrangeGroup)
                    arrangeGroup = new QActionGroup(menu);
                action->setCheckable(true);
                action->setChecked(name == QLatin1String("mnuWD_Cascade"));
                arrangeGroup->addAction(action);
                connect(action, &QAction::triggered, this, [this, name] { arrange(name); });
            } else {
                connect(action, &QAction::triggered, this, [this, name] { openMenuItem(name); });
            }
        }
        // Only the menu named mnuWD gets the list of open children, refilled each time it is about
        // to show.
        if (QLatin1String(entry.name) == QLatin1String("mnuWD")) {
            m_windowMenu = menu;
            connect(menu, &QMenu::aboutToShow, this, &frmAP_Main::fillWindowMenu);
        }
    }
}

void frmAP_Main::fillWindowMenu()
{
    // Actions added by an earlier showing carry these properties; removing them first keeps the
    // list from growing. deleteLater frees them once control returns to the event loop.
    for (QAction *action : m_windowMenu->actions())
        if (action->property("childWindow").toBool() || action->property("childSeparator").toBool())
            m_windowMenu->removeAction(action), action->deleteLater();
    const QList<QMdiSubWindow *> children = m_workspace->subWindowList();
    if (children.isEmpty())
        return;
    m_windowMenu->addSeparator()->setProperty("childSeparator", true);
    int number = 1;
    for (QMdiSubWindow *child : children) {
        // Entries are numbered from 1 with an ampersand mnemonic, such as "&2 " followed by the
        // second child's title. The active child is checked.
        QAction *action = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(child->windowTitle()));
        action->setProperty("childWindow", true);
        action->setCheckable(true);
        action->setChecked(child == m_workspace->activeSubWindow());
        connect(action, &QAction::triggered, this, [this, child] { m_workspace->setActiveSubWindow(child); });
    }
}

void frmAP_Main::arrange(const QString &itemName)
{
    if (itemName == QLatin1String("mnuWD_Cascade")) {
        m_workspace->cascadeSubWindows();
        return;
    }
    // Tiles side by side (vertical) or one above the other (horizontal): every window gets its
    // share, but no more than it can use (a fixed window would show an empty band).
    const QList<QMdiSubWindow *> children = m_workspace->subWindowList();
    if (children.isEmpty())
        return;
    // Any item other than cascade or horizontal tiles the children side by side.
    const bool horizontal = itemName == QLatin1String("mnuWD_Horizontal");
    const QSize area = m_workspace->viewport()->size();
    const int n = int(children.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *child = children.at(i);
        // showNormal comes first so that a maximised or minimised child takes the new geometry.
        child->showNormal();
        // Integer division splits the area. For example, a width of 1000 over 3 children gives x
        // 0, 333 and 666, each 333 wide, with one pixel left over.
        QRect tile = horizontal ? QRect(0, i * area.height() / n, area.width(), area.height() / n)
                                : QRect(i * area.width() / n, 0, area.width() / n, area.height());
        // The difference between the two hints is the title bar and border. It is added so the
        // content's maximum is compared with a whole subwindow.
        const QSize frame = child->sizeHint() - child->widget()->sizeHint(); // title and border
        tile.setSize(tile.size().boundedTo(child->widget()->maximumSize() + frame));
        child->setGeometry(tile);
    }
}

void frmAP_Main::openMenuItem(const QString &itemName)
{
    // Linear search across every menu; the first item with the name wins. Arrange or None items
    // open nothing here.
    for (const modMain::MenuEntry &entry : modMain::MainMenu()) {
        for (const modMain::MenuItemEntry &item : entry.items) {
            if (itemName != QLatin1String(item.name))
                continue;
            const QString window = QLatin1String(item.window);
            const QString caption = QString::fromUtf8(item.caption);
            if (item.openAs == modMain::OpenAs::Child)
                openChild(window, caption);
            else if (item.openAs == modMain::OpenAs::Modal)
                openModal(window, caption);
            else if (item.openAs == modMain::OpenAs::Separate)
                openSeparate(window, caption);
            return;
        }
    }
}

void frmAP_Main::openChild(const QString &window, const QString &caption)
{
    // operator[] inserts an empty QPointer for a new name. The pointer turns null once the
    // subwindow is deleted on close, so the next request builds a new window.
    QPointer<QMdiSubWindow> &child = m_children[window];
    if (!child) {
        QWidget *widget = modMain::CreateWindow(window, caption);
        // Top-level flags are removed so the widget can sit inside the subwindow.
        widget->setWindowFlags(Qt::Widget);
        child = m_workspace->addSubWindow(widget);
        child->setAttribute(Qt::WA_DeleteOnClose);
        child->setObjectName(window + QStringLiteral("_Frame"));
        // A widget that deletes itself takes its subwindow with it instead of leaving an empty
        // frame.
        connect(widget, &QObject::destroyed, child, &QWidget::close);
    }
    child->show();
    child->widget()->show();
    m_workspace->setActiveSubWindow(child);
    child->raise();
}

void frmAP_Main::openModal(const QString &window, const QString &caption)
{
    QWidget *widget = modMain::CreateWindow(window, caption);
    // Parented to the frame as a dialog, so it stays above it and is freed on close.
    widget->setParent(this, Qt::Dialog);
    widget->setAttribute(Qt::WA_DeleteOnClose);
    // A QDialog runs its own loop and blocks here until it closes. Any other widget is shown
    // application-modal, and the call returns at once.
    if (auto *dialog = qobject_cast<QDialog *>(widget)) {
        dialog->exec();
        return;
    }
    widget->setWindowModality(Qt::ApplicationModal);
    widget->show();
}

void frmAP_Main::openSeparate(const QString &window, const QString &caption)
{
    // Only one separate window is tracked. While it exists, a request for any window raises that
    // one instead of creating another.
    if (!m_separate) {
        m_separate = modMain::CreateWindow(window, caption);
        // With no parent and its own window flag, it becomes a top-level window beside the frame.
        m_separate->setParent(nullptr, m_separate->windowFlags() | Qt::Window); // its own border
        m_separate->setAttribute(Qt::WA_DeleteOnClose);
        m_separate->adjustSize();
        // Centred on the frame's outer rectangle after adjustSize has set its size.
        m_separate->move(frameGeometry().center() - m_separate->rect().center());
    }
    m_separate->show();
    m_separate->raise();
    m_separate->activateWindow();
}

void frmAP_Main::closeEvent(QCloseEvent *event)
{
    // Each child is asked to close; one that refuses stays in the list.
    m_workspace->closeAllSubWindows();
    if (!m_workspace->subWindowList().isEmpty()) { // a child kept itself open
        event->ignore();
        return;
    }
    // The separate window has no parent, so it is closed here by hand.
    if (m_separate)
        m_separate->close();
    event->accept();
}
