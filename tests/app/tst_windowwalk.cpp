// Every menu window walked as a clerk walks it, on the demo database: in add, modify and browse
// mode every control and every grid column gets the keys of the window, every picker that opens
// is cancelled once and then taken on its first row, and nothing may end in an exception report
// or a statement the engine refuses.
#include "app/Screens.h"
#include "app/StartUp.h"
#include "app/frmAP_Main.h"
#include "base/SettingsStore.h"
#include "base/modMain.h"
#include "data/SqlTrace.h"
#include "data/modConn.h"
#include "tests/support/Responders.h"
#include "units/ServerQuantityFunctions.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TopLevelWindows.h"
#include "ui/FlexGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

class tst_WindowWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyWindow_data();
    void everyWindow();

private:
    QTemporaryDir m_dir;
    QString m_demo;
};

namespace {

const QStringList Pickers = {QStringLiteral("frmAP_ModSelectRecord"),
                             QStringLiteral("frmAP_ModSelectItem"),
                             QStringLiteral("frmAP_ModCalendar")};

// The windows being walked: modal ones are walked inside their own event loop.
QList<QPointer<QWidget>> &walking()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

void click(QWidget *dialog, const char *button)
{
    if (auto *b = dialog->findChild<QPushButton *>(QLatin1String(button)))
        b->click();
    else
        dialog->close();
}

// Answers every modal window that is not being walked: a picker is taken on its first row,
// except the second time its caption is seen, when it is cancelled; anything else (a print
// preview, the progress of an export) is closed.
class ModalAnswer : public QObject
{
public:
    // The menu's own modal window, which is walked, not answered.
    explicit ModalAnswer(QString walked) : m_walked(std::move(walked)) { startTimer(5); }
    QStringList pickers;
    QStringList others;

private:
    void timerEvent(QTimerEvent *) override
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        for (const QPointer<QWidget> &w : walking())
            if (w == modal)
                return;
        const QString name = modal->objectName();
        if (name == m_walked)
            return;
        if (!Pickers.contains(name)) {
            others << name;
            modal->close();
            return;
        }
        const QString caption = name + QLatin1Char('|') + modal->windowTitle().section(QStringLiteral("："), 0, 0);
        pickers << caption;
        if (pickers.count(caption) == 2) {
            if (name == QLatin1String("frmAP_ModCalendar"))
                QTest::keyClick(modal, Qt::Key_Escape);
            else
                click(modal, "cmdCancel");
            return;
        }
        if (name == QLatin1String("frmAP_ModCalendar")) {
            QTest::keyClick(modal, Qt::Key_Return);
        } else if (auto *list = modal->findChild<QTreeWidget *>(QStringLiteral("lstvMain"))) {
            if (list->topLevelItemCount() > 0)
                list->setCurrentItem(list->topLevelItem(0));
            click(modal, "cmdOK");
        } else {
            auto *grid = modal->findChild<FlexGrid *>(QStringLiteral("flxMain"));
            if (grid && grid->rows() > grid->fixedRows())
                grid->setCurrentCell(grid->fixedRows(), 0);
            click(modal, "cmdOK");
        }
    }
    QString m_walked;
};

bool alive(const QPointer<QWidget> &window) { return window && window->isVisible(); }

void key(QWidget *target, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (target && target->isVisible())
        QTest::keyClick(target, k, modifiers);
}

// A key as the window gets it: into its focused control, or the window itself.
void windowKey(const QPointer<QWidget> &window, Qt::Key k,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (!alive(window))
        return;
    QWidget *focus = QApplication::focusWidget();
    key(focus && window->isAncestorOf(focus) ? focus : window.data(), k, modifiers);
}

bool reachable(QWidget *w)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
           !qobject_cast<QToolBar *>(w->parentWidget());
}

// Every control of the window that takes the focus gets Enter, F5 and Delete; a grid gets
// them in each column of its first item row.
void walkControls(const QPointer<QWidget> &window)
{
    QList<QPointer<QWidget>> controls;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
            qobject_cast<QAbstractButton *>(w) || qobject_cast<QAbstractItemView *>(w))
            controls << w;
    for (const QPointer<QWidget> &control : controls) {
        if (!alive(window) || !control || !reachable(control))
            continue;
        // A button that closes the window ends the walk of this mode.
        const QString name = control->objectName();
        if (name == QLatin1String("cmdCancel") || name == QLatin1String("cmdExit") ||
            name == QLatin1String("cmdQuit"))
            continue;
        auto *grid = qobject_cast<FlexGrid *>(control.data());
        const int columns = grid ? grid->cols() : 1;
        for (int col = 0; col < columns; ++col) {
            for (Qt::Key k : {Qt::Key_Return, Qt::Key_F5, Qt::Key_Delete}) {
                if (!alive(window) || !control || !reachable(control))
                    break;
                control->setFocus();
                if (grid && grid->rows() > grid->fixedRows() && grid->cols() > col)
                    grid->setCurrentCell(grid->fixedRows(), col);
                QWidget *focus = QApplication::focusWidget();
                key(focus && window->isAncestorOf(focus) ? focus : control.data(), k);
                // An open cell editor takes what it holds, as the clerk's Enter would.
                focus = QApplication::focusWidget();
                if (focus && focus != control && qobject_cast<QLineEdit *>(focus) &&
                    window->isAncestorOf(focus))
                    key(focus, Qt::Key_Return);
            }
        }
    }
}

bool editing(const QPointer<QWidget> &window)
{
    return alive(window) && (window->windowTitle().contains(QStringLiteral("（新增模式）")) ||
                             window->windowTitle().contains(QStringLiteral("（修改模式）")));
}

// A toolbar button, for a window whose mode has no key of its own.
void clickButton(const QPointer<QWidget> &window, QStringList keys)
{
    for (const QString &key : keys)
        for (QAction *action : window->findChildren<QAction *>(key))
            if (alive(window) && action->isEnabled() && action->isVisible()) {
                action->trigger();
                return;
            }
}

// A mode entered by its key (or button), walked, saved, and left when the save left it open.
void walkMode(const QPointer<QWidget> &window, Qt::Key k, Qt::KeyboardModifiers modifiers,
              const QStringList &buttons)
{
    windowKey(window, k, modifiers);
    if (!editing(window))
        clickButton(window, buttons);
    if (!editing(window))
        return;
    walkControls(window);
    windowKey(window, Qt::Key_S, Qt::ControlModifier);
    if (editing(window))
        clickButton(window, {QStringLiteral("Save")});
    if (editing(window))
        windowKey(window, Qt::Key_Escape);
}

// Add, modify and browse where the window has them, then the window's own keys.
void walkWindow(const QPointer<QWidget> &window)
{
    walking() << window;
    if (window->isWindow()) { // a dialog or tool window takes the keys once it is active
        QApplication::setActiveWindow(window);
        (void)QTest::qWaitForWindowActive(window, 1000);
    }
    walkMode(window, Qt::Key_N, Qt::ControlModifier, {QStringLiteral("AddNew")});
    walkMode(window, Qt::Key_F2, Qt::NoModifier,
             {QStringLiteral("Modify"), QStringLiteral("Edit")});
    walkControls(window);
    for (Qt::Key k : {Qt::Key_F, Qt::Key_P})
        windowKey(window, k, Qt::ControlModifier);
    windowKey(window, Qt::Key_F5);
    windowKey(window, Qt::Key_Escape);
    if (alive(window))
        window->close();
}

// Walks each modal menu window inside its own event loop as it appears.
class ModalWalk : public QObject
{
public:
    explicit ModalWalk(QString name) : m_name(std::move(name)) { startTimer(5); }
    bool walked = false;

private:
    void timerEvent(QTimerEvent *) override
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (walked || !modal || modal->objectName() != m_name)
            return;
        walked = true;
        walkWindow(modal);
    }
    QString m_name;
};

QStringList failedStatements(const QString &trace)
{
    QFile file(trace);
    QStringList failed;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
            if (line.section(QLatin1Char('\t'), 1, 1) == QLatin1String("FAILED"))
                failed << line;
    return failed;
}

} // namespace

void tst_WindowWalk::initTestCase()
{
    m_demo = m_dir.filePath(QStringLiteral("demo.db"));
    QProcess tool;
    tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/verdalo-db"),
               {QStringLiteral("demo"), m_demo});
    QVERIFY(tool.waitForFinished(120000));
    QCOMPARE(tool.exitCode(), 0);
    modMain::InstallScreens();
    modSystem_TORVO::RegisterServerFunctions();
    qputenv("VERDALO_EXPORT_DIR", m_dir.filePath(QStringLiteral("exports")).toLocal8Bit());
}

void tst_WindowWalk::everyWindow_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("modalWindow"); // the window's name when it is a modal dialog
    const char *const children[] = {
        "mnuBC_OrderItemNote", "mnuBC_MeasurementUnit", "mnuBC_ProductCategory",
        "mnuBF_SelfCompanyTitle", "mnuBF_Supplier", "mnuBF_Customer", "mnuBF_Product",
        "mnuBF_ProductPriceList", "mnuOR_CustomerQuote", "mnuOR_CustomerOrder", "mnuOR_InStock",
        "mnuOR_OutOrder", "mnuOR_StockTaking", "mnuRP_StockCompany",
        "mnuRP_SupplierInCustomerOrderi", "mnuRP_CustomerOrderInSupplier",
        "mnuPB_SupplierInStock", "mnuPB_CustomerOutOrder", "mnuSU_UnitQtyCalculate"};
    for (const char *item : children)
        QTest::newRow(item) << QString::fromLatin1(item) << QString();
    QTest::newRow("mnuSS_SystemSetting") << "mnuSS_SystemSetting" << "frmST_SettingSystem";
    QTest::newRow("mnuSS_SettingClient") << "mnuSS_SettingClient" << "frmST_SettingClient";
    QTest::newRow("mnuSS_User") << "mnuSS_User" << "frmBF_User";
    QTest::newRow("mnuSS_PermissionFormTree")
        << "mnuSS_PermissionFormTree" << "frmAP_PermissionFormTree";
}

void tst_WindowWalk::everyWindow()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, modalWindow);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("walk.db"));
    QVERIFY(QFile::copy(m_demo, path));
    TemporarySettings settings;
    QVERIFY(modSystem::SaveServerIP(path));
    Responders responders;
    QVERIFY(modMain::Initial());
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
    modMain::NameUserLogin = QStringLiteral("系統管理");
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));
    SqlTrace::setPath(trace);

    ModalAnswer answers(modalWindow);
    ModalWalk modalWalk(modalWindow);
    QPointer<frmAP_Main> frame = new frmAP_Main;
    frame->show();
    QApplication::setActiveWindow(frame);
    QVERIFY(QTest::qWaitForWindowActive(frame));
    QAction *action = frame->menuBar()->findChild<QAction *>(menuItem);
    QVERIFY(action);
    if (!modalWindow.isEmpty()) {
        action->trigger(); // a dialog is walked inside its own loop
        QApplication::processEvents();
        QWidget *modal = QApplication::activeModalWidget();
        if (!modalWalk.walked && modal && modal->objectName() == modalWindow) {
            modalWalk.walked = true;
            walkWindow(modal);
        }
        QVERIFY2(modalWalk.walked, qPrintable(QStringLiteral("%1 did not show").arg(modalWindow)));
    } else {
        action->trigger();
        QApplication::processEvents();
        QPointer<QWidget> window;
        if (QMdiSubWindow *child = frame->workspace()->activeSubWindow())
            window = child->widget();
        else
            window = visibleTopLevel("frmSU_UnitQtyCalculate");
        QVERIFY(window);
        walkWindow(window);
    }
    QVERIFY(frame);
    qInfo().noquote() << "pickers:" << answers.pickers << "other windows:" << answers.others;
    delete frame;
    SqlTrace::setPath({});
    walking().clear();
    modConn::ResetSharedConnection();
    for (const QString &report : responders.reports)
        qWarning().noquote() << report;
    QVERIFY2(responders.reports.isEmpty(), qPrintable(responders.reports.value(0)));
    const QStringList failed = failedStatements(trace);
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_WindowWalk)
#include "tst_windowwalk.moc"
