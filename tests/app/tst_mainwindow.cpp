/*
 * Tests the main frame frmAP_Main against a fresh TestDatabase per test, with ANNA as the
 * logged-in user. The checks cover its caption and the menu bar with and without rows in
 * SM_UserFormPermissionTree, the fallback when those rows cannot be read, and placement on the
 * screen. They also cover one MDI child per menu item, each child's caption, focus and size, which
 * windows open modally or apart from the workspace, closing, and tiling. item finds a menu action
 * by object name, and the tests trigger actions that way rather than by mouse.
 */
#include "app/frmAP_Main.h"
#include "base/modMain.h"
#include "data/SqlTrace.h"
#include "tests/support/Responders.h"
#include "tests/support/ModalCloser.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TopLevelWindows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

class tst_MainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Destroying the TestDatabase after each test pairs with init, so each test starts from the
    // database that init creates.
    void cleanup() { m_db.reset(); }
    void caption();
    void wholeMenuWithoutRows();
    void permissions_data();
    void permissions();
    void unreadablePermissionsShowNoMore();
    void fitsTheScreen();
    void oneInstancePerItem();
    void childWindows_data();
    void childWindows();
    void modalAndSeparateWindows();
    void calculatorFixedAndCentred();
    void closingTheFrameClosesChildren();
    void tilingGivesEveryWindowItsShare();

private:
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// findChild searches recursively by default, so actions inside submenus are found through the menu
// bar. The result is null when no action has that name.
QAction *item(frmAP_Main &frame, const char *name)
{
    return frame.menuBar()->findChild<QAction *>(QLatin1String(name));
}

} // namespace

void tst_MainWindow::init()
{
    m_db = std::make_unique<TestDatabase>();
    modMain::IdUserLogin = QStringLiteral("ANNA");
}

void tst_MainWindow::caption()
{
    frmAP_Main frame;
    // The caption joins the version macro, the test database's path, the database name TORVO and
    // the user set in init, separated by full-width spaces.
    QCOMPARE(frame.windowTitle(), QStringLiteral("Verdalo ： 版本編號：") + QStringLiteral(VERDALO_VERSION)
                                      + QStringLiteral("　　資料庫位址：") + m_db->path()
                                      + QStringLiteral("　　資料庫名稱：TORVO　　使用者：ANNA"));
}

void tst_MainWindow::wholeMenuWithoutRows()
{
    frmAP_Main frame;
    QStringList tops;
    for (QAction *a : frame.menuBar()->actions())
        tops << a->text();
    QCOMPARE(tops, (QStringList{"基本代碼(&C)", "基本建檔(&F)", "單據作業(&O)", "查詢報表(&P)", "結帳查詢(&B)",
                                "系統工具(&U)", "系統設定(&S)", "視窗顯示(&W)", "說明(&H)"}));
    // With no permission rows nothing is hidden: mnuBF holds six actions, the stock report shows,
    // and cascade is the checked arrangement.
    QCOMPARE(frame.findChild<QMenu *>(QStringLiteral("mnuBF"))->actions().size(), 6);
    QVERIFY(item(frame, "mnuRP_StockCompany")->isVisible());
    QVERIFY(item(frame, "mnuWD_Cascade")->isChecked());
}

void tst_MainWindow::permissions_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("shown");
    // ANNA's unticked K40100 hides the stock report, and her ticked K40200 keeps its items shown.
    // BOB's unticked K40200 has no effect on ANNA.
    QTest::newRow("stock report hidden")
        << "('ANNA','K40100',0), ('ANNA','K40200',1), ('BOB','K40200',0)"
        << QStringList{"mnuRP_StockCompany"} << QStringList{"mnuRP_SupplierInCustomerOrderi", "mnuRP_CustomerOrderInSupplier"};
    // An unticked K50000 hides the whole mnuPB menu while mnuRP stays.
    QTest::newRow("a whole top menu") << "('ANNA','K50000',0)" << QStringList{"mnuPB"} << QStringList{"mnuRP"};
    // None of these five keys is applied, so nothing is hidden and mnuBC_OrderItemNote still
    // shows.
    QTest::newRow("bad keys skipped") << "('ANNA','K70100',0), ('ANNA','K10600',0), ('ANNA','K101',0), ('ANNA','K10101',0), ('ANNA','X10100',0)"
                                      << QStringList{} << QStringList{"mnuBC_OrderItemNote"};
    QTest::newRow("another user's rows") << "('BOB','K40100',0)" << QStringList{} << QStringList{"mnuRP_StockCompany"};
    // A Checked value stored as the text 'yes' does not count as ticked, so K40100 still hides the
    // stock report.
    QTest::newRow("a tick stored as text hides its item")
        << "('ANNA','K40100','yes'), ('ANNA','K40200',1)" << QStringList{"mnuRP_StockCompany"}
        << QStringList{"mnuRP_SupplierInCustomerOrderi"};
}

void tst_MainWindow::permissions()
{
    QFETCH(QString, rows);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, shown);
    if (m_db->onServer() && rows.contains(QLatin1String("'yes'")))
        QSKIP("a server's flag column takes no text");
    // The row tuples are appended to a single INSERT statement.
    m_db->exec(QStringLiteral("INSERT INTO SM_UserFormPermissionTree (IdUser, NodeKey, Checked) VALUES ") + rows + ';');
    frmAP_Main frame;
    for (const QString &name : hidden)
        QVERIFY2(!item(frame, name.toLatin1().constData())->isVisible(), qPrintable(name));
    for (const QString &name : shown)
        QVERIFY2(item(frame, name.toLatin1().constData())->isVisible(), qPrintable(name));
}

// Without its stored permissions a restricted user must not get the whole menu: the frame says
// so in its own words (the engine's stay in the trace) and hides exactly what permissions cover.
// Readable again, the permissions bring every item back.
void tst_MainWindow::unreadablePermissionsShowNoMore()
{
    QTemporaryDir dir;
    const QString tracePath = dir.filePath(QStringLiteral("trace.txt"));
    SqlTrace::setPath(tracePath);
    // Dropping the table makes the permission read fail while the frame is built. Tracing covers
    // only that construction, which captures the engine's own message.
    m_db->exec(QStringLiteral("DROP TABLE SM_UserFormPermissionTree;"));
    Responders responders;
    frmAP_Main frame;
    SqlTrace::setPath(QString());
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.first().title, QStringLiteral("使用者權限"));
    QCOMPARE(responders.boxes.first().prompt,
             QStringLiteral("無法讀取使用者權限，選單只顯示不需權限的項目"));
    QFile trace(tracePath);
    QVERIFY(trace.open(QIODevice::ReadOnly));
    QVERIFY(trace.readAll().contains(m_db->onServer() ? "relation \"sm_userformpermissiontree\" does not exist"
                                                      : "no such table: SM_UserFormPermissionTree"));
    QStringList shown;
    for (QAction *a : frame.menuBar()->actions())
        if (a->isVisible())
            shown << a->text();
    // Only these five top menus remain visible. Within them, items covered by permissions are
    // hidden, while the rest, such as the quotation, order lines and unit calculator, stay.
    QCOMPARE(shown, (QStringList{"單據作業(&O)", "查詢報表(&P)", "系統工具(&U)", "視窗顯示(&W)", "說明(&H)"}));
    for (const char *name : {"mnuSS_User", "mnuSS_PermissionFormTree", "mnuRP_StockCompany",
                             "mnuOR_CustomerOrder", "mnuRP_SupplierInCustomerOrderi"})
        QVERIFY2(!item(frame, name)->isVisible(), name);
    for (const char *name : {"mnuOR_CustomerQuote", "mnuRP_CustomerOrderInSupplier",
                             "mnuSU_UnitQtyCalculate"})
        QVERIFY2(item(frame, name)->isVisible(), name);
    QVERIFY(responders.reports.isEmpty());

    // This recreates the table with the engine's own column types and one unticked K40100 row, and
    // subMenuSet then rereads permissions on the same frame. Every hidden item returns except the
    // stock report, and no new box appears.
    m_db->exec((m_db->onServer()
                    ? QStringLiteral("CREATE TABLE SM_UserFormPermissionTree (IdUser citext NOT NULL, "
                                     "NodeKey citext NOT NULL, Checked flag NOT NULL DEFAULT 0, ")
                    : QStringLiteral("CREATE TABLE SM_UserFormPermissionTree (IdUser NVARCHAR(16) NOT NULL, "
                                     "NodeKey NVARCHAR(20) NOT NULL, Checked BIT NOT NULL DEFAULT 0, "))
               + QStringLiteral("PRIMARY KEY (IdUser, NodeKey));"
                                "INSERT INTO SM_UserFormPermissionTree VALUES ('ANNA', 'K40100', 0);"));
    frame.subMenuSet();
    for (const char *name : {"mnuBC", "mnuSS", "mnuSS_User", "mnuSS_PermissionFormTree",
                             "mnuOR_CustomerOrder", "mnuRP_SupplierInCustomerOrderi"})
        QVERIFY2(item(frame, name)->isVisible(), name);
    QVERIFY(!item(frame, "mnuRP_StockCompany")->isVisible());
    QCOMPARE(responders.boxes.size(), 1);
}

// Restored from maximised, the frame lies whole on the screen, however small.
void tst_MainWindow::fitsTheScreen()
{
    frmAP_Main frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QRect available = frame.screen()->availableGeometry();
    // The whole outer frame, title bar included, must fit in the screen's available area; on
    // failure the message prints both sizes.
    QVERIFY2(available.contains(frame.frameGeometry()),
             qPrintable(QStringLiteral("%1×%2 on %3×%4")
                            .arg(frame.frameGeometry().width()).arg(frame.frameGeometry().height())
                            .arg(available.width()).arg(available.height())));
}

void tst_MainWindow::oneInstancePerItem()
{
    frmAP_Main frame;
    frame.show();
    item(frame, "mnuOR_CustomerOrder")->trigger();
    item(frame, "mnuBC_MeasurementUnit")->trigger();
    // Triggering an open item again activates its window instead of adding one, so three triggers
    // give two children, with the customer order active.
    item(frame, "mnuOR_CustomerOrder")->trigger();
    QMdiArea *area = frame.workspace();
    QCOMPARE(area->subWindowList().size(), 2);
    QCOMPARE(area->activeSubWindow()->widget()->objectName(), QStringLiteral("frmOR_CustomerOrder"));
    QVERIFY(area->activeSubWindow()->widget()->windowTitle().startsWith(QStringLiteral("客戶訂購單：")));
    area->activeSubWindow()->close();
    // The wait lets the closed child leave the list before counting. After that, the same item
    // opens a fresh child.
    QTest::qWait(10);
    QCOMPARE(area->subWindowList().size(), 1);
    item(frame, "mnuOR_CustomerOrder")->trigger();
    QCOMPARE(area->subWindowList().size(), 2);
}

void tst_MainWindow::childWindows_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("caption");
    QTest::newRow("categories") << "mnuBC_ProductCategory" << QStringLiteral("產品類別代碼");
    QTest::newRow("units") << "mnuBC_MeasurementUnit" << QStringLiteral("計量單位");
    QTest::newRow("notes") << "mnuBC_OrderItemNote" << QStringLiteral("單據品項備註");
    QTest::newRow("titles") << "mnuBF_SelfCompanyTitle" << QStringLiteral("本公司抬頭資料建檔");
    QTest::newRow("suppliers") << "mnuBF_Supplier" << QStringLiteral("供應廠商資料建檔");
    QTest::newRow("customers") << "mnuBF_Customer" << QStringLiteral("客戶資料建檔");
    QTest::newRow("products") << "mnuBF_Product" << QStringLiteral("產品主檔");
    QTest::newRow("price list") << "mnuBF_ProductPriceList" << QStringLiteral("產品售價一覽");
    QTest::newRow("stock-in") << "mnuOR_InStock" << QStringLiteral("廠商入庫單");
    QTest::newRow("quotation") << "mnuOR_CustomerQuote" << QStringLiteral("客戶報價單");
    QTest::newRow("customer order") << "mnuOR_CustomerOrder" << QStringLiteral("客戶訂購單");
    QTest::newRow("delivery") << "mnuOR_OutOrder" << QStringLiteral("客戶送貨單");
    QTest::newRow("stock count") << "mnuOR_StockTaking" << QStringLiteral("盤點單");
    QTest::newRow("stock report") << "mnuRP_StockCompany" << QStringLiteral("公司庫存表");
    QTest::newRow("order analysis") << "mnuRP_SupplierInCustomerOrderi" << QStringLiteral("供應廠商產品訂購分析表");
    QTest::newRow("order lines") << "mnuRP_CustomerOrderInSupplier" << QStringLiteral("客戶訂購產品單據明細表");
    QTest::newRow("payables") << "mnuPB_SupplierInStock" << QStringLiteral("供應商結帳查詢");
    QTest::newRow("receivables") << "mnuPB_CustomerOutOrder" << QStringLiteral("客戶應收結帳查詢");
}

void tst_MainWindow::childWindows()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, caption);
    Responders responders;
    frmAP_Main frame;
    frame.show();
    item(frame, menuItem.toLatin1().constData())->trigger();
    QMdiSubWindow *child = frame.workspace()->activeSubWindow();
    QWidget *window = child->widget();
    QVERIFY(window->windowTitle().startsWith(caption));
    // Each child opens at the workspace's top-left corner.
    QCOMPARE(child->pos(), QPoint(0, 0));
    if (window->inherits("MasterDataWindow")) { // browse mode: the keys are in the list
        // Activating the frame makes focusWidget meaningful. A master-data window must then have
        // focus in a list view, and the failure message prints the focused widget's class name.
        QApplication::setActiveWindow(&frame);
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QVERIFY2(qobject_cast<QAbstractItemView *>(QApplication::focusWidget()),
                 QApplication::focusWidget()->metaObject()->className());
    }
    // Whole on a 1024×768 screen, below the menu and inside the main window's own frame.
    const QSize least = child->minimumSizeHint().expandedTo(child->minimumSize());
    // least takes the larger of minimumSizeHint and minimumSize in each dimension. For example, a
    // hint of 900×700 with a minimum of 950×600 gives 950×700, which fails on height.
    QVERIFY2(least.width() <= 1000 && least.height() <= 680,
             qPrintable(QStringLiteral("%1×%2").arg(least.width()).arg(least.height())));
    // Only document windows may keep minimise and maximise buttons.
    if (!window->inherits("DocumentWindow"))
        QVERIFY(!(child->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    window->findChild<QAction *>(QStringLiteral("Quit"))->trigger();
    // The Quit action closes the window, and the wait lets its subwindow leave the workspace.
    QTest::qWait(10);
    QVERIFY(frame.workspace()->subWindowList().isEmpty());
    QVERIFY(responders.reports.isEmpty());
}

void tst_MainWindow::modalAndSeparateWindows()
{
    frmAP_Main frame;
    frame.show();
    ModalCloser closer;
    item(frame, "mnuSS_SettingClient")->trigger();
    item(frame, "mnuSS_SystemSetting")->trigger();
    // ModalCloser lists, in order, the object names of the modal windows it closed, so both
    // settings windows must open modally. The calculator then opens as a visible top-level window,
    // neither modal nor inside the workspace.
    QCOMPARE(closer.closed, (QStringList{"frmST_SettingClient", "frmST_SettingSystem"}));
    item(frame, "mnuSU_UnitQtyCalculate")->trigger();
    QWidget *calculator = visibleTopLevel("frmSU_UnitQtyCalculate");
    QVERIFY(calculator);
    QVERIFY(!calculator->isModal());
    QVERIFY(frame.workspace()->subWindowList().isEmpty());
    calculator->close();
}

void tst_MainWindow::closingTheFrameClosesChildren()
{
    auto *frame = new frmAP_Main;
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    item(*frame, "mnuBF_Supplier")->trigger();
    // QPointer turns null once its object is deleted. WA_DeleteOnClose deletes the frame after
    // close, and the wait lets that deferred deletion run, which must take the MDI child with it.
    QPointer<QWidget> child = frame->workspace()->subWindowList().first()->widget();
    QPointer<frmAP_Main> guard = frame;
    frame->close();
    QTest::qWait(20);
    QVERIFY(!guard);
    QVERIFY(!child);
}

// A fixed single border without minimise or maximise, over the middle of the main window.
void tst_MainWindow::calculatorFixedAndCentred()
{
    frmAP_Main frame;
    frame.setGeometry(200, 150, 1000, 700);
    frame.show();
    item(frame, "mnuSU_UnitQtyCalculate")->trigger();
    QWidget *calculator = visibleTopLevel("frmSU_UnitQtyCalculate");
    QVERIFY(calculator);
    const Qt::WindowFlags flags = calculator->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QCOMPARE(calculator->minimumSize(), calculator->maximumSize());
    const QPoint offset = calculator->frameGeometry().center() - frame.frameGeometry().center();
    // With the frame at 200,150 and sized 1000×700, the calculator's centre must lie within 40
    // pixels of the frame's centre, counted as |dx|+|dy|. An offset of (30, 10) passes and (30,
    // 15) fails.
    QVERIFY2(offset.manhattanLength() <= 40, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    calculator->close();
}

// Tiled side by side or one above the other, every window shows in its own share of the
// workspace, no bigger than it can use.
void tst_MainWindow::tilingGivesEveryWindowItsShare()
{
    Responders responders;
    frmAP_Main frame;
    // Three children share the workspace; each arrangement is triggered and checked in turn
    // against thirds computed with integer division.
    frame.resize(1200, 1000);
    frame.show();
    for (const char *name : {"mnuBF_Customer", "mnuBC_MeasurementUnit", "mnuOR_OutOrder"})
        item(frame, name)->trigger();
    for (const char *arrangement : {"mnuWD_Vertical", "mnuWD_Horizontal"}) {
        item(frame, arrangement)->trigger();
        QTest::qWait(10);
        const QList<QMdiSubWindow *> children = frame.workspace()->subWindowList();
        QCOMPARE(children.size(), 3);
        const QSize area = frame.workspace()->viewport()->size();
        const bool vertical = QLatin1String(arrangement) == QLatin1String("mnuWD_Vertical");
        for (int i = 0; i < 3; ++i) {
            // Child i's share starts at i·W/3 and spans W/3. With a viewport 1000 wide, the
            // vertical shares start at 0, 333 and 666, each 333 wide. Each child must start at its
            // share's corner and stay inside it.
            QMdiSubWindow *child = children.at(i);
            const QRect share = vertical ? QRect(i * area.width() / 3, 0, area.width() / 3, area.height())
                                         : QRect(0, i * area.height() / 3, area.width(), area.height() / 3);
            QVERIFY2(share.contains(child->geometry()) && child->geometry().topLeft() == share.topLeft(),
                     qPrintable(child->widget()->objectName() + QLatin1Char(' ') + arrangement));
            // No empty band inside the frame: the frame holds the window and no more.
            const QSize frame = child->sizeHint() - child->widget()->sizeHint();
            const QSize around = child->size() - child->widget()->size();
            QVERIFY(around.width() <= frame.width() && around.height() <= frame.height());
        }
    }
    // None of the three windows may raise an exception report while opening or being tiled.
    QVERIFY(responders.reports.isEmpty());
}

QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
