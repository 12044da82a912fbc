// The report windows by keyboard alone, opened from the menu as a clerk opens them: the keys
// start in the first filter box, Tab and Shift+Tab go round the boxes, buttons and grid, and
// Enter after a party code goes on to the dates and from there to the run.
#include "app/frmAP_Main.h"
#include "base/modMain.h"
#include "tests/masterdata/MasterDataTest.h"
#include "tests/reports/ReportTest.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

using namespace ReportTest;

class tst_ReportKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void tabGoesRound_data();
    void tabGoesRound();
    void enterGoesOnToTheRun_data();
    void enterGoesOnToTheRun();
    void everyColumnInSight();
    void ctrlEExports();
    void escClosesOverAWrongCode();

private:
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// The window of a menu item, opened from the main window's menu.
QWidget *open(frmAP_Main &frame, const QString &menuItem)
{
    frame.menuBar()->findChild<QAction *>(menuItem)->trigger();
    QApplication::processEvents();
    QMdiSubWindow *child = frame.workspace()->activeSubWindow();
    return child ? child->widget() : nullptr;
}

QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

} // namespace

void tst_ReportKeyboard::init()
{
    m_db = std::make_unique<TestDatabase>();
    // The delivery and the stock-in fall on the first of this month.
    const QDate today = QDate::currentDate();
    const QString monthStart =
        QDate(today.year(), today.month(), 1).toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
    m_db->exec(
        QStringLiteral(
            "INSERT INTO BF_Customer (CustomerID, CustomerName, PaymentTypeID, MeasurementUnitID) "
            "VALUES ('C005', '長青國小', 4, 5);"
            "INSERT INTO BF_Supplier (SupplierID, SupplierName, PaymentTypeID, MeasurementUnitID) "
            "VALUES ('S001', '西螺菜農', 4, 5);"
            "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID, SupplierID) "
            "VALUES "
            "('P001', '高麗菜', 5, 'S001');"
            "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) VALUES "
            "('Q1', '%1', 'C005', 1);"
            "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
            "Price) VALUES ('Q1', 1, 'P001', 5, 2, 30);"
            "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES "
            "('K1', '%1', 'S001', 1);"
            "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
            "Cost) VALUES ('K1', 1, 'P001', 5, 2, 20);"
            "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active) VALUES "
            "('G1', '2026-12-01 00:00:00', 'C005', 1);"
            "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, "
            "Qty, "
            "ItemActive) VALUES ('G1', 1, 'P001', 5, 3, 1);")
            .arg(monthStart));
    modMain::FixedLengthCustomerID = 4;
    modMain::FixedLengthSupplierID = 4;
    modMain::FixedLengthProductID = 4;
    modMain::SystemDefaultUnitID = 5;
    modMain::UnitSeparateString = QStringLiteral("/");
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
}

void tst_ReportKeyboard::tabGoesRound_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("first"); // where the keys are when the window opens
    QTest::newRow("company stock") << "mnuRP_StockCompany" << "flxMain";
    QTest::newRow("supplier's order analysis") << "mnuRP_SupplierInCustomerOrderi"
                                               << "txtSupplierID";
    QTest::newRow("customer order detail") << "mnuRP_CustomerOrderInSupplier" << "txtSupplierID";
    QTest::newRow("payables") << "mnuPB_SupplierInStock" << "txtSupplierID";
    QTest::newRow("receivables") << "mnuPB_CustomerOutOrder" << "txtCustomerID";
}

// From the first box Tab reaches the grid and comes back round; Shift+Tab goes the other way.
void tst_ReportKeyboard::tabGoesRound()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, first);
    Responders responders;
    frmAP_Main frame;
    QVERIFY(MasterDataTest::showActive(frame));
    QWidget *window = open(frame, menuItem);
    QVERIFY(window);
    QCOMPARE(focusName(), first);
    QStringList forward;
    for (int i = 0; i < 30 && (forward.isEmpty() || forward.last() != first); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(window->isAncestorOf(QApplication::focusWidget()));
        forward << focusName();
    }
    QCOMPARE(forward.last(), first);
    QVERIFY2(forward.contains(QStringLiteral("flxMain")), qPrintable(forward.join(' ')));
    QStringList backward; // the same round the other way, read back to front
    for (int i = 0; i < forward.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        backward.prepend(focusName());
    }
    QCOMPARE(backward, QStringList{first} + forward.first(forward.size() - 1));
}

void tst_ReportKeyboard::enterGoesOnToTheRun_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("codeBox");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("stops"); // the boxes Enter goes through before the run
    QTest::newRow("receivables") << "mnuPB_CustomerOutOrder" << "txtCustomerID" << "c005"
                                 << QStringList{"txtDate1", "txtDate2"};
    QTest::newRow("payables") << "mnuPB_SupplierInStock" << "txtSupplierID" << "s001"
                              << QStringList{"txtDate1", "txtDate2"};
    QTest::newRow("supplier's order analysis")
        << "mnuRP_SupplierInCustomerOrderi" << "txtSupplierID" << "s001" << QStringList();
    QTest::newRow("customer order detail")
        << "mnuRP_CustomerOrderInSupplier" << "txtSupplierID" << "s001" << QStringList();
}

// A party code and Enter keep it and go on: through the dates to the run, no picker on the way.
void tst_ReportKeyboard::enterGoesOnToTheRun()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, codeBox);
    QFETCH(QString, code);
    QFETCH(QStringList, stops);
    Responders responders;
    frmAP_Main frame;
    QVERIFY(MasterDataTest::showActive(frame));
    QWidget *window = open(frame, menuItem);
    QVERIFY(window);
    QCOMPARE(focusName(), codeBox);
    QTest::keyClicks(QApplication::focusWidget(), code);
    for (const QString &stop : stops) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focusName(), stop);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(window->findChild<QLineEdit *>(codeBox)->text(), code.toUpper());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY2(window->windowTitle().contains(QStringLiteral("（共 1 筆紀錄）")),
             qPrintable(window->windowTitle()));
    QVERIFY(responders.boxes.isEmpty());
}

// The customer order detail shows its last column, the supplied quantity, without scrolling.
void tst_ReportKeyboard::everyColumnInSight()
{
    Responders responders;
    frmAP_Main frame;
    frame.setGeometry(0, 0, 1024, 768); // maximised on the smallest screen the program serves
    QVERIFY(MasterDataTest::showActive(frame));
    for (const char *item : {"mnuRP_CustomerOrderInSupplier", "mnuRP_SupplierInCustomerOrderi",
                             "mnuRP_StockCompany", "mnuPB_CustomerOutOrder"}) {
        QWidget *window = open(frame, QLatin1String(item));
        QVERIFY(window);
        QTest::keyClick(window, Qt::Key_F5);
        FlexGrid *flex = grid(*window);
        int needed = 0;
        for (int col = 0; col < flex->cols(); ++col)
            needed += flex->columnWidth(col);
        QVERIFY2(needed <= flex->viewport()->width(),
                 qPrintable(QStringLiteral("%1: %2 > %3").arg(QLatin1String(item))
                                .arg(needed)
                                .arg(flex->viewport()->width())));
    }
}

// The export without the mouse: Ctrl+E writes the workbook of the run.
void tst_ReportKeyboard::ctrlEExports()
{
    QTemporaryDir exports;
    qputenv("VERDALO_EXPORT_DIR", exports.path().toUtf8());
    Responders responders;
    frmAP_Main frame;
    QVERIFY(MasterDataTest::showActive(frame));
    QWidget *window = open(frame, QStringLiteral("mnuPB_CustomerOutOrder"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("C005"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY(window);
    QCOMPARE(QDir(exports.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files).size(), 1);
    QCOMPARE(responders.boxes.size(), 1); // the export's own word that it is done
    QVERIFY(responders.boxes.first().prompt.startsWith(QStringLiteral("Excel轉檔列印結束")));
}

// Esc closes a window whose supplier box holds a code that names no supplier, without a word.
void tst_ReportKeyboard::escClosesOverAWrongCode()
{
    Responders responders;
    frmAP_Main frame;
    QVERIFY(MasterDataTest::showActive(frame));
    QWidget *window = open(frame, QStringLiteral("mnuRP_CustomerOrderInSupplier"));
    QVERIFY(window);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("S0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::qWait(10);
    QVERIFY(frame.workspace()->subWindowList().isEmpty());
    QVERIFY2(responders.boxes.isEmpty(), qPrintable(responders.boxes.value(0).prompt));
}

QTEST_MAIN(tst_ReportKeyboard)
#include "tst_reportkeyboard.moc"
