// The billing queries: a customer's deliveries and a supplier's stock-ins of a period, per
// document or per item, the grand total, the period from the payment type, the exports.
#include "base/WaitPointer.h"
#include "data/Recordset.h"
#include "data/modConn.h"
#include "documents/DocumentReports.h"
#include "documents/frmOR_OutOrder.h"
#include "base/modMain.h"
#include "data/SqlTrace.h"
#include "reports/frmPB_CustomerOutOrder.h"
#include "reports/frmPB_SupplierInStock.h"
#include "tests/reports/ReportTest.h"
#include "tests/reports/RunWatcher.h"
#include "tests/reports/WorkbookText.h"
#include "tests/support/PickerAnswer.h"
#include "tests/support/ProgressKey.h"
#include "tests/support/PrintedPages.h"
#include "tests/support/QueryPlans.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QMap>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QLabel>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace MasterDataTest;
using namespace ReportTest;

// Tests the customer receivables window and the supplier payables window against a fresh test
// database. They check grid rows, totals, sorting, date checks, progress display, cancelling a
// long read and the exported workbooks. init builds the same fixture before every test function
// and cleanup drops it afterwards. The export folder in m_exports lives as long as the test
// object, so workbooks from earlier functions stay there and are found by name through lastExport.
// Each test opens a window, fills the party and period boxes with choose or run, presses F5 and
// reads the grid through the ReportTest helpers, while Responders records the message boxes and
// reports the windows raise.
class tst_Billing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each test function, so every test starts from the same rows and the
    // same modMain settings.
    void init();
    // Dropping the database after each function means a test's extra rows never leak into the next
    // one.
    void cleanup() { m_db.reset(); }
    void customerSummaryAndDetail();
    void refreshShowsTheFirstRows();
    void periodFromThePaymentType();
    // Each _data function feeds rows to the slot of the same name, which runs once per row and
    // reads them with QFETCH.
    void periodConditions_data();
    void periodConditions();
    void supplierExport();
    void oneFigurePerBill();
    void amountsOfABusyYear();
    void receivablesExport();
    void clearedPartyClearsPaymentType();
    void detailFitsTheWindow();
    void payablesOfEverySupplier();
    void longRunsShowProgress_data();
    void longRunsShowProgress();
    void everyDateReadsTheDocumentsOnce_data();
    void everyDateReadsTheDocumentsOnce();
    void quantitiesSortByWhatTheyWeigh();
    void readingAYearShowsItGoesOn();
    void longReadStopsOnEsc_data();
    void longReadStopsOnEsc();
    void billsMatchTheDocuments();
    void invalidDateIsRefused_data();
    void invalidDateIsRefused();
    void exportDescribesItsRows();
    void retypedPartyRunsWhatTheBoxShows();
    void datesSortAsDates();
    void removedFileSaidOncePerRun();

private:
    // Rebuilt by init for every test function, so rows a test inserts last only for that function.
    std::unique_ptr<TestDatabase> m_db;
    // Shared by all test functions because slots run in declaration order on one object, so
    // exports pile up, and lastExport picks the last file whose name matches.
    QTemporaryDir m_exports;
};

namespace {

// C001's December, document by document.
void runDecember(QWidget &window)
{
    // Summary mode is left as the window opens, so this gives one row per document: Q1 and Q2
    // under the total row.
    run(window, "txtCustomerID", QStringLiteral("C001"), QStringLiteral("2026/12/01"),
        QStringLiteral("2026/12/31"));
}

// C001's December, line by line.
void runDecemberDetail(QWidget &window)
{
    choose(window, "txtCustomerID", QStringLiteral("C001"), QStringLiteral("2026/12/01"),
           QStringLiteral("2026/12/31"));
    // The mode is switched before F5, so the run reads one row per document line instead of one
    // per document.
    window.findChild<QRadioButton *>(QStringLiteral("ssoQueryDetail"))->setChecked(true);
    press(window, Qt::Key_F5);
}

} // namespace

void tst_Billing::init()
{
    // Q1's lines come to 5.5 × 30 = 165 and 2 × 500 = 1000, so 1165, and Q2 adds 30, so C001's
    // December bill is 1195. K1 gives S001 10 × 20 = 200.
    m_db = std::make_unique<TestDatabase>();
    // December for C001: Q1 (5.5 catties at 30, 2 boxes at 500) and Q2 on the last second;
    // Q3 is nullified, Q4 belongs to November, Q5 to another customer.
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_SelfCompanyTitle (CompanyName) VALUES ('綠野蔬果行');"
        "INSERT INTO BF_Customer (CustomerID, CustomerName, PaymentTypeID, MeasurementUnitID) "
        "VALUES "
        "('C001', '好市場', 4, 5), ('C002', '大飯店', NULL, 5);"
        "INSERT INTO BF_Supplier (SupplierID, SupplierName, PaymentTypeID, SelfCompanyTitleID) "
        "VALUES "
        "('S001', '西螺菜農', 4, 1);"
        "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID) VALUES ('P001', "
        "'高麗菜', 5), "
        "('P002', '香蕉', 10);"
        "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) VALUES "
        "('Q1', '2026-12-05 00:00:00', 'C001', 1), ('Q2', '2026-12-31 23:59:59', 'C001', 1),"
        "('Q3', '2026-12-06 00:00:00', 'C001', 0), ('Q4', '2026-11-20 00:00:00', 'C001', 1),"
        "('Q5', '2026-12-07 00:00:00', 'C002', 1);"
        "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
        "Price) VALUES "
        "('Q1', 1, 'P001', 5, 5.5, 30), ('Q1', 2, 'P002', 10, 2, 500), ('Q2', 1, 'P001', 5, 1, "
        "30),"
        "('Q3', 1, 'P001', 5, 9, 30), ('Q4', 1, 'P001', 5, 4, 30), ('Q5', 1, 'P001', 5, 3, 30);"
        "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES "
        "('K1', '2026-12-02 00:00:00', 'S001', 1);"
        "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, Cost) "
        "VALUES "
        "('K1', 1, 'P001', 5, 10, 20);"));
    // Codes are four characters long, so "C001" and "S001" are whole codes once typed.
    modMain::FixedLengthCustomerID = 4;
    modMain::FixedLengthSupplierID = 4;
    modMain::SystemDefaultUnitID = 5;
    // Unit 5 is the default catty unit, so 5.5 of it shows as "5/8": 5 catties and 8 taels at 16
    // taels a catty, joined by the separator set on the next line.
    modMain::DefaultUnitIsCatty = true;
    modMain::UnitSeparateString = QStringLiteral("/");
    // Amounts are rounded to whole numbers, which is where the 21 and 11 of oneFigurePerBill come
    // from.
    modMain::RoundLengthAmount = 0;
    // Exports are written into the temporary folder, where lastExport and the file listings look
    // for them.
    qputenv("VERDALO_EXPORT_DIR", m_exports.path().toUtf8());
}

void tst_Billing::customerSummaryAndDetail()
{
    Responders responders;
    frmPB_CustomerOutOrder window;
    QVERIFY(showActive(window));
    choose(window, "txtCustomerID", QStringLiteral("C001"), QStringLiteral("2026/12/01"),
           QStringLiteral("2026/12/31"));
    // Typing the code already looks up the payment type: C001's type 4 shows as monthly before any
    // F5.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("sspPaymentTypeName"))->text(),
             QStringLiteral("月結"));
    press(window, Qt::Key_F5);
    // recordCount leaves out the header and the grand-total row, so two documents give 2 even
    // though the grid has four rows.
    QCOMPARE(window.recordCount(), 2);
    // The empty first entry is the grand-total row, the second fixed row, which has no document
    // code.
    QCOMPARE(column(window, 0), (QStringList{"", "Q1", "Q2"}));
    QCOMPARE(column(window, 1), (QStringList{"", "2026/12/5", "2026/12/31"}));
    // The total row leads the column: 1195 = 1165 + 30.
    QCOMPARE(column(window, 8), (QStringList{"1195", "1165", "30"}));
    QCOMPARE(grid(window)->fixedRows(), 2);

    window.findChild<QRadioButton *>(QStringLiteral("ssoQueryDetail"))->setChecked(true);
    press(window, Qt::Key_F5);
    QCOMPARE(window.recordCount(), 3);
    QCOMPARE(column(window, 2), (QStringList{"", "高麗菜", "香蕉", "高麗菜"}));
    // The banana line is in unit 10, not catty, so its 2 stays a plain number.
    QCOMPARE(column(window, 7), (QStringList{"", "5/8", "2", "1"})); // catty lines as catty/tael
    QCOMPARE(column(window, 8), (QStringList{"1195", "165", "1000", "30"}));
    grid(window)->setCurrentCell(3, 0);
    // Row 3 is the banana line (row 1 is the total, row 2 Q1's cabbage), so the caption names P002
    // and still counts all 3 lines.
    QCOMPARE(window.windowTitle(), QStringLiteral("客戶應收結帳查詢：P002 - 香蕉（共 3 筆紀錄）"));

    button(window, "Export")->trigger();
    // The export ends with a finishing message box and raises no failure report.
    QVERIFY(responders.boxes.last().prompt.startsWith(QStringLiteral("Excel轉檔列印結束")));
    QVERIFY(responders.reports.isEmpty());
    // The window answers keys again at once.
    QVERIFY(window.isAncestorOf(QApplication::focusWidget()));
    window.findChild<QRadioButton *>(QStringLiteral("ssoQueryTotal"))->setChecked(true);
    press(window, Qt::Key_F5);
    // Going back to summary mode gives Q1 and Q2 again, so switching modes keeps no detail rows
    // behind.
    QCOMPARE(window.recordCount(), 2);
}

// F5 shows the new run from its first row, not where the old one was scrolled to.
void tst_Billing::refreshShowsTheFirstRows()
{
    // Items 3 to 300 add 298 lines to Q1, enough rows that the grid can scroll.
    m_db->exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
        "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, Price) "
        "SELECT 'Q1', i, 'P001', 5, 1, 30 FROM n;"));
    Responders responders;
    frmPB_CustomerOutOrder window;
    QVERIFY(showActive(window));
    runDecemberDetail(window);
    QTableView *flex = grid(window);
    flex->scrollToBottom();
    QVERIFY(flex->verticalScrollBar()->value() > 0);
    press(window, Qt::Key_F5);
    // The same run read again must come back at the top, not at the old scroll position.
    QCOMPARE(flex->verticalScrollBar()->value(), 0);
    QVERIFY(responders.reports.isEmpty());
}

void tst_Billing::periodFromThePaymentType()
{
    Responders responders;
    frmPB_CustomerOutOrder window;
    QVERIFY(showActive(window));
    // Setting the code alone fills both dates: the first and last day of the current month for a
    // monthly customer.
    box(window, "txtCustomerID")->setText(QStringLiteral("C001")); // monthly: this month
    const QDate today = QDate::currentDate();
    QCOMPARE(box(window, "txtDate1")->text(),
             QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy/MM/dd")));
    QCOMPARE(box(window, "txtDate2")->text(),
             QDate(today.year(), today.month(), today.daysInMonth())
                 .toString(QStringLiteral("yyyy/MM/dd")));

    box(window, "txtCustomerID")
        ->setText(QStringLiteral("C002")); // no payment type: the end follows the start
    // C002 has no payment type, so moving focus into the end box copies the start date into it.
    box(window, "txtDate1")->setFocus();
    box(window, "txtDate1")->setText(QStringLiteral("2026/12/03"));
    box(window, "txtDate2")->setFocus();
    QCOMPARE(box(window, "txtDate2")->text(), QStringLiteral("2026/12/03"));
}

void tst_Billing::periodConditions_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("documents");
    // Q3 is inactive, so every date still gives only Q1, Q2 and Q4.
    QTest::newRow("no valid period: every date") << "C001"
                                                 << "" << QStringList{"", "Q1", "Q2", "Q4"};
    QTest::newRow("no customer: every customer")
        << ""
        << "2026/12/31" << QStringList{"", "Q1", "Q2", "Q5"};
    // An empty list means column returns nothing: the grid holds its header row only, with no
    // total row.
    QTest::newRow("nothing found: the header row only") << "C009"
                                                        << "2026/12/31" << QStringList{};
}

void tst_Billing::periodConditions()
{
    QFETCH(QString, customer);
    QFETCH(QString, to);
    QFETCH(QStringList, documents);
    Responders responders;
    frmPB_CustomerOutOrder window;
    QVERIFY(showActive(window));
    choose(window, "txtCustomerID", customer, QStringLiteral("2026/12/01"), to);
    box(window, "txtCustomerID")->setFocus();
    // Entering the end box can copy the start date into it when the party has no payment type, as
    // periodFromThePaymentType shows, so the row's end date is set again afterwards.
    box(window, "txtDate2")->setFocus(); // the code box is left: its code is the customer in use
    box(window, "txtDate2")->setText(to);
    press(window, Qt::Key_F5);
    QCOMPARE(column(window, 0), documents);
    if (documents.isEmpty()) {
        button(window, "Export")->trigger();
        // With no rows, Export refuses with a message instead of writing a workbook.
        QCOMPARE(responders.boxes.last().prompt, QStringLiteral("無資料，無法列印！"));
        return;
    }
    button(window, "Export")->trigger(); // its caption claims no period the rows don't keep
    const WorkbookCells sheet(lastExport(m_exports, QStringLiteral("客戶應收結帳查詢")));
    // An empty end date means every date, and the caption in A5 must say so instead of claiming a
    // December period.
    QCOMPARE(sheet.cell(QStringLiteral("A5")).value,
             to.isEmpty() ? QStringLiteral("單據日期：全部日期")
                          : QStringLiteral("單據日期：2026/12/01 ～ ") + to);
}

void tst_Billing::supplierExport()
{
    Responders responders;
    frmPB_SupplierInStock window;
    QVERIFY(showActive(window));
    QLineEdit *code = box(window, "txtSupplierID");
    code->setFocus();
    code->setText(QStringLiteral("S009"));
    box(window, "txtDate1")->setFocus(); // an unknown supplier is refused on leaving
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("「廠商代碼：S009」不正確\r\n\r\n"));
    run(window, "txtSupplierID", QStringLiteral("S001"), QStringLiteral("2026/12/01"),
        QStringLiteral("2026/12/31"));
    // The total row and K1 both show 200, which is 10 × 20.
    QCOMPARE(column(window, 8), (QStringList{"200", "200"}));
    button(window, "Export")->trigger();
    const QStringList files =
        QDir(m_exports.path()).entryList({QStringLiteral("供應商結帳查詢_*.xlsx")});
    // Exactly one supplier workbook is expected, because every earlier slot in declaration order
    // exports only customer workbooks.
    QCOMPARE(files.size(), 1);
    const QString path = m_exports.filePath(files.first());
    const QString strings = WorkbookTexts(path);
    // S001 carries a company title, so the company name appears among the sheet's texts along with
    // the party, payment type and period.
    for (const char *text : {"綠野蔬果行", "供應商結帳查詢", "供應商名稱：西螺菜農",
                             "付款方式：月結", "單據日期：2026/12/01 ～ 2026/12/31"})
        QVERIFY2(strings.contains(QString::fromUtf8(text)), text);
    const QString sheet = WorkbookPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Only the whole-number part of each width is matched, so any width from 50.0 up to just below
    // 51 passes.
    QVERIFY(sheet.contains(QStringLiteral("<col min=\"3\" max=\"3\" width=\"50.")));
    QVERIFY(sheet.contains(QStringLiteral("<col min=\"1\" max=\"1\" width=\"18.")));
}

// Three lines of 10.5 in two documents: each line shows 11, each document its own total rounded
// once (21 and 11, as their windows and papers show them), and the bill their sum, 32.
void tst_Billing::oneFigurePerBill()
{
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S002', '二崙果園');"
        "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID, Active) VALUES "
        "('K2', '2026-12-03 00:00:00', 'S002', 1), ('K3', '2026-12-04 00:00:00', 'S002', 1);"
        "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, Cost) "
        "VALUES ('K2', 1, 'P002', 10, 1, 10.5), ('K2', 2, 'P002', 10, 1, 10.5), "
        "('K3', 1, 'P002', 10, 1, 10.5);"));
    Responders responders;
    frmPB_SupplierInStock window;
    QVERIFY(showActive(window));
    run(window, "txtSupplierID", QStringLiteral("S002"), QStringLiteral("2026/12/01"),
        QStringLiteral("2026/12/31"));
    // The bill is 21 + 11 = 32, not three rounded lines of 11 each, which would make 33.
    QCOMPARE(column(window, 8), (QStringList{"32", "21", "11"}));
    window.findChild<QRadioButton *>(QStringLiteral("ssoQueryDetail"))->setChecked(true);
    press(window, Qt::Key_F5);
    // In detail mode each line shows 11, but the total row still carries 32 from the documents.
    QCOMPARE(column(window, 8), (QStringList{"32", "11", "11", "11"}));
}

// A month of every customer reaches tens of millions; both engines get the same statements.
void tst_Billing::amountsOfABusyYear()
{
    // A single line of 2 × 15283354 makes 30566708, an eight-digit amount.
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID) VALUES "
        "('C003', '批發市場', 10);"
        "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) VALUES "
        "('Q9', '2026-11-30 00:00:00', 'C003', 1);"
        "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
        "Price) VALUES ('Q9', 1, 'P002', 10, 2, 15283354);"));
    const QString trace = m_exports.filePath(QStringLiteral("trace.sql"));
    // Every statement the window sends is written to this file, so the casts can be checked
    // afterwards.
    SqlTrace::setPath(trace);
    Responders responders;
    frmPB_CustomerOutOrder window;
    QVERIFY(showActive(window));
    run(window, "txtCustomerID", QStringLiteral("C003"), QStringLiteral("2026/11/01"),
        QStringLiteral("2026/11/30"));
    QCOMPARE(column(window, 8), (QStringList{"30566708", "30566708"}));
    window.findChild<QRadioButton *>(QStringLiteral("ssoQueryDetail"))->setChecked(true);
    press(window, Qt::Key_F5);
    // Detail mode reaches the same total: one line, equal to the bill.
    QCOMPARE(column(window, 8), (QStringList{"30566708", "30566708"}));
    // The trace path is cleared before the file is read.
    SqlTrace::setPath({});
    QFile file(trace);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString sent = QString::fromUtf8(file.readAll());
    // DECIMAL(8,s) keeps only 8 − s digits before the point, which does not fit 30566708 once any
    // decimals are kept, so every cast must be the wider one.
    QVERIFY(sent.contains(QStringLiteral("AS DECIMAL(18,0)")));
    QVERIFY(!sent.contains(QStringLiteral("DECIMAL(8,")));
}

// The printed bill names the customer, the payment type and the period; figures are numbers
// that add up to the total, catty quantities stay catty/tael text.
void tst_Billing::receivablesExport()
{
    Responders responders;
    frmPB_CustomerOutOrder window;
    QVERIFY(showActive(window));
    runDecemberDetail(window);
    // Grid columns 6 and 7 come out in columns E and F of the sheet, as checked below.
    QCOMPARE(cells(window, 0, {6, 7}), (QStringList{"售價", "出貨量"}));
    button(window, "Export")->trigger();
    const QString path = lastExport(m_exports, QStringLiteral("客戶應收結帳查詢"));
    QVERIFY(!path.isEmpty());
    const WorkbookCells sheet(path);
    const QStringList expected = {"客戶應收結帳查詢", "", "客戶名稱：好市場", "付款方式：月結",
                                  "單據日期：2026/12/01 ～ 2026/12/31"};
    // Rows 1 to 5 of column A hold the report's title block; A2 is blank because C001 has no
    // company title.
    for (int row = 1; row <= 5; ++row)
        QCOMPARE(sheet.cell(QStringLiteral("A%1").arg(row)).value, expected.at(row - 1));
    QCOMPARE(sheet.cell(QStringLiteral("E7")).value, QStringLiteral("售價"));
    QCOMPARE(sheet.cell(QStringLiteral("F7")).value, QStringLiteral("出貨量"));
    // Document codes are formatted as text ("@"), so codes like Q1 are never read as numbers.
    QCOMPARE(sheet.cell(QStringLiteral("A9")).format, QStringLiteral("@"));
    QCOMPARE(sheet.cell(QStringLiteral("F9")).value, QStringLiteral("5/8"));
    QVERIFY(!sheet.cell(QStringLiteral("F9")).number);
    QVERIFY(sheet.cell(QStringLiteral("E9")).number);
    QVERIFY(sheet.cell(QStringLiteral("G8")).number);
    // Rows 9 to 11 are the three lines: 165 + 1000 + 30 = 1195, the figure row 8 holds as the
    // total.
    QCOMPARE(sheet.sum('G', 9, 11), 1195.0);
    QCOMPARE(sheet.cell(QStringLiteral("G8")).value, QStringLiteral("1195"));
}

void tst_Billing::clearedPartyClearsPaymentType()
{
    Responders responders;
    frmPB_CustomerOutOrder window;
    QVERIFY(showActive(window));
    box(window, "txtCustomerID")->setText(QStringLiteral("C001"));
    auto *payment = window.findChild<QLabel *>(QStringLiteral("sspPaymentTypeName"));
    QCOMPARE(payment->text(), QStringLiteral("月結"));
    // Clearing the code must clear the payment type too, or the export would show C001's type
    // beside no customer.
    box(window, "txtCustomerID")->clear();
    QCOMPARE(payment->text(), QString());
    box(window, "txtDate1")->setText(QStringLiteral("2026/12/01"));
    box(window, "txtDate2")->setText(QStringLiteral("2026/12/31"));
    press(window, Qt::Key_F5);
    button(window, "Export")->trigger();
    const WorkbookCells sheet(lastExport(m_exports, QStringLiteral("客戶應收結帳查詢")));
    // Nothing follows the colon: the run covered every customer.
    QCOMPARE(sheet.cell(QStringLiteral("A3")).value, QStringLiteral("客戶名稱："));
    QCOMPARE(sheet.cell(QStringLiteral("A4")).value, QStringLiteral("付款方式："));
}

void tst_Billing::detailFitsTheWindow()
{
    Responders responders;
    frmPB_SupplierInStock window;
    QVERIFY(showActive(window));
    window.findChild<QRadioButton *>(QStringLiteral("ssoQueryDetail"))->setChecked(true);
    // With no supplier and no dates, the run covers every supplier and every date.
    press(window, Qt::Key_F5);
    QCOMPARE(grid(window)->textMatrix(0, 8), QStringLiteral("小計"));
    // QTRY waits for the column widths to settle, then expects every column to fit with no
    // horizontal scroll range.
    QTRY_COMPARE(grid(window)->horizontalScrollBar()->maximum(), 0);
}

// Without a supplier there is no company title: the sheet is headed by its name once.
void tst_Billing::payablesOfEverySupplier()
{
    Responders responders;
    frmPB_SupplierInStock window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_F5);
    button(window, "Export")->trigger();
    const WorkbookCells sheet(lastExport(m_exports, QStringLiteral("供應商結帳查詢")));
    QCOMPARE(sheet.cell(QStringLiteral("A1")).value, QStringLiteral("供應商結帳查詢"));
    // Row 2 stays blank instead of showing a company title, since no supplier names one.
    QCOMPARE(sheet.cell(QStringLiteral("A2")).value, QString());
    QCOMPARE(sheet.cell(QStringLiteral("A3")).value, QStringLiteral("供應商名稱："));
}

// Every customer over more than a couple of months is long work: the dialog shows from the
// start; a month or one customer goes by with the busy pointer alone.
void tst_Billing::longRunsShowProgress_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<QStringList>("documents");
    // One customer with no dates and every customer for one month both finish under the busy
    // pointer alone; a year, or an open-ended period from a start date, brings the dialog.
    QTest::newRow("one customer, every date") << "C001" << "" << "" << false
                                              << QStringList{"", "Q1", "Q2", "Q4"};
    QTest::newRow("every customer, a month") << "" << "2026/12/01" << "2026/12/31" << false
                                             << QStringList{"", "Q1", "Q2", "Q5"};
    QTest::newRow("every customer, a year") << "" << "2026/01/01" << "2026/12/31" << true
                                            << QStringList{"", "Q1", "Q2", "Q4", "Q5"};
    QTest::newRow("every customer, every date") << "" << "2026/12/01" << "" << true
                                                << QStringList{"", "Q1", "Q2", "Q4", "Q5"};
}

void tst_Billing::longRunsShowProgress()
{
    QFETCH(QString, customer);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, dialog);
    QFETCH(QStringList, documents);
    Responders responders;
    frmPB_CustomerOutOrder window;
    QVERIFY(showActive(window));
    choose(window, "txtCustomerID", customer, from, to);
    // The end date is set again because leaving the code box may have refilled it, as in
    // periodConditions.
    box(window, "txtDate2")->setText(to);
    // The watcher starts after the boxes are filled, so it records only what F5 does.
    RunWatcher watcher(grid(window));
    press(window, Qt::Key_F5);
    QVERIFY(watcher.busyAtFill);
    // No partly filled grid may be painted behind the progress while the pointer is busy.
    QVERIFY(!watcher.gridPaintedWhileRunning);
    QCOMPARE(watcher.dialogs, dialog ? QStringList{QStringLiteral("讀取資料……")} : QStringList{});
    QVERIFY(!modUI::IsHourglass());
    // No progress dialog is left as a top-level window once the run is over.
    for (QWidget *shown : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QProgressDialog *>(shown));
    QTRY_VERIFY(window.isAncestorOf(QApplication::focusWidget())); // F5 and Esc answer again
    QCOMPARE(column(window, 0), documents);
}

// The statistics of five busy years, where the planner used to index Active on the fly and
// walk that index once per product: minutes for a bill over every date.
void tst_Billing::everyDateReadsTheDocumentsOnce_data()
{
    QTest::addColumn<bool>("customers");
    QTest::addColumn<bool>("december");
    QTest::newRow("receivables") << true << false;
    QTest::newRow("payables") << false << false;
    QTest::newRow("receivables, a month") << true << true;
    QTest::newRow("payables, a month") << false << true;
}

void tst_Billing::everyDateReadsTheDocumentsOnce()
{
    QFETCH(bool, customers);
    QFETCH(bool, december);
    // The file's planner takes five busy years' statistics; the server plans on what it finds.
    if (!m_db->onServer())
        m_db->exec(QStringLiteral(
            "ANALYZE; DELETE FROM sqlite_stat1; INSERT INTO sqlite_stat1 VALUES "
            "('OR_DetailOutOrder', "
            "'IX_OR_DetailOutOrder_ProductID_MeasurementUnitID_Qty_OrderID', "
            "'1319968 2640 2640 9 1'), "
            "('OR_DetailOutOrder', 'sqlite_autoindex_OR_DetailOutOrder_1', '1319968 8 1'), "
            "('OR_HeadOutOrder', 'IX_OR_HeadOutOrder_OrderID_Active', '165159 1 1'), "
            "('OR_HeadOutOrder', 'IX_OR_HeadOutOrder_OrderDate', '165159 106'), "
            "('OR_HeadOutOrder', 'IX_OR_HeadOutOrder_CustomerID_OrderDate', '165159 826 2'), "
            "('OR_HeadOutOrder', 'sqlite_autoindex_OR_HeadOutOrder_1', '165159 1'), "
            "('OR_DetailInStock', 'IX_OR_DetailInStock_ProductID_MeasurementUnitID_Qty_OrderID', "
            "'621677 1244 1244 15 1'), "
            "('OR_DetailInStock', 'sqlite_autoindex_OR_DetailInStock_1', '621677 10 1'), "
            "('OR_HeadInStock', 'IX_OR_HeadInStock_OrderID_Active', '62866 1 1'), "
            "('OR_HeadInStock', 'IX_OR_HeadInStock_OrderDate', '62866 41'), "
            "('OR_HeadInStock', 'IX_OR_HeadInStock_SupplierID_OrderDate', '62866 1572 1'), "
            "('OR_HeadInStock', 'sqlite_autoindex_OR_HeadInStock_1', '62866 1'), "
            "('BF_Product', 'sqlite_autoindex_BF_Product_1', '500 1'), "
            "('BF_Customer', 'sqlite_autoindex_BF_Customer_1', '200 1'), "
            "('BF_Supplier', 'sqlite_autoindex_BF_Supplier_1', '40 1'), "
            "('BC_MeasurementUnit', NULL, '10');"));
    // One trace file per data row, named after its tag, so the rows do not read each other's
    // statements.
    const QString trace = m_exports.filePath(QLatin1String(QTest::currentDataTag()) + ".sql");
    SqlTrace::setPath(trace);
    Responders responders;
    std::unique_ptr<QWidget> window;
    if (customers)
        window = std::make_unique<frmPB_CustomerOutOrder>();
    else
        window = std::make_unique<frmPB_SupplierInStock>();
    QVERIFY(showActive(*window));
    if (december)
        choose(*window, customers ? "txtCustomerID" : "txtSupplierID", QString(),
               QStringLiteral("2026/12/01"), QStringLiteral("2026/12/31"));
    // Both modes run in turn, so the trace holds each mode's statements and the grid ends in
    // detail mode.
    for (const char *mode : {"ssoQueryTotal", "ssoQueryDetail"}) {
        window->findChild<QRadioButton *>(QLatin1String(mode))->setChecked(true);
        press(*window, Qt::Key_F5);
    }
    SqlTrace::setPath({});
    // Detail lines: Q1 has two lines, so it shows twice; K1 is the supplier's only line, and Q4
    // appears only when every date is read.
    const QStringList lines = !customers ? QStringList{"", "K1"}
                              : december ? QStringList{"", "Q1", "Q1", "Q2", "Q5"}
                                         : QStringList{"", "Q1", "Q1", "Q2", "Q4", "Q5"};
    QCOMPARE(column(*window, 0), lines);
    int statements = 0;
    for (const QString &sql : QueryPlans::tracedStatements(trace)) {
        // Only statements that join the header table as H to the detail lines are counted and
        // planned; the lookups sent around them are skipped.
        if (!sql.contains(QStringLiteral("] AS H INNER JOIN [")))
            continue;
        ++statements;
        if (m_db->onServer())
            continue;
        const QString plan = QueryPlans::planText(QueryPlans::plan(m_db->path(), sql));
        // An AUTOMATIC index or a full SCAN of MU in the plan fails the test and prints the plan.
        QVERIFY2(!plan.contains(QStringLiteral("AUTOMATIC")) &&
                     !plan.contains(QStringLiteral("SCAN MU")),
                 qPrintable(plan));
    }
    QCOMPARE(statements, 2); // each mode's lines; the detail's total is summed as they are read
}

// Catty/tael texts sort by the weight they stand for, names as names; the pointer is busy
// while the rows move.
void tst_Billing::quantitiesSortByWhatTheyWeigh()
{
    // A 12-catty line added to Q2 gives a quantity whose text order differs from its weight: "12"
    // sorts before "2" as text.
    m_db->exec(QStringLiteral(
        "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
        "Price) VALUES ('Q2', 2, 'P001', 5, 12, 30);"));
    Responders responders;
    frmPB_CustomerOutOrder window;
    QVERIFY(showActive(window));
    runDecemberDetail(window);
    QCOMPARE(column(window, 7), (QStringList{"", "5/8", "2", "1", "12"}));
    RunWatcher watcher(grid(window));
    // A mouse-up on row 0 is a header click: it sorts by column 7.
    Q_EMIT grid(window)->mouseUp(Qt::LeftButton, Qt::NoModifier, 0, 7);
    QVERIFY(watcher.busyAtSort);
    QVERIFY(!modUI::IsHourglass());
    // Sorted by weight: 1 < 2 < 5.5 ("5/8") < 12; the banana line's 2 is compared by its number.
    QCOMPARE(column(window, 7), (QStringList{"", "1", "2", "5/8", "12"}));
    Q_EMIT grid(window)->mouseUp(Qt::LeftButton, Qt::NoModifier, 0, 7);
    // A second click on the same header reverses the order.
    QCOMPARE(column(window, 7), (QStringList{"", "12", "5/8", "2", "1"}));
    Q_EMIT grid(window)->mouseUp(Qt::LeftButton, Qt::NoModifier, 0, 2);
    QCOMPARE(column(window, 2), (QStringList{"", "香蕉", "高麗菜", "高麗菜", "高麗菜"}));
    // Banana sorts before cabbage, and the three cabbage lines keep the descending order left by
    // the last sort: 12, 5/8, 1.
    QCOMPARE(column(window, 7), (QStringList{"", "2", "12", "5/8", "1"}));
}

// Thousands of lines of every customer over a year: the bar keeps moving while the rows are
// read, and the window has painted them again before the pointer turns back to an arrow.
// Q1 grown to 5,000 lines: a read long enough to report how far it has come.
void addLongDocument(TestDatabase &db)
{
    // Items 3 to 5000 join Q1's two existing lines, so Q1 has 5000 lines in all.
    db.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
        "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, Price) "
        "SELECT 'Q1', i, 'P002', 10, 1, 30 FROM n;"));
}

void tst_Billing::readingAYearShowsItGoesOn()
{
    addLongDocument(*m_db);
    Responders responders;
    frmPB_CustomerOutOrder window;
    QVERIFY(showActive(window));
    // Every customer over 2026 is the long case of longRunsShowProgress, so the dialog must
    // appear.
    choose(window, "txtCustomerID", QString(), QStringLiteral("2026/01/01"),
           QStringLiteral("2026/12/31"));
    window.findChild<QRadioButton *>(QStringLiteral("ssoQueryDetail"))->setChecked(true);
    RunWatcher watcher(grid(window));
    press(window, Qt::Key_F5);
    QCOMPARE(watcher.dialogs, QStringList{QStringLiteral("讀取資料……")});
    // The bar repainted while in busy mode (maximum 0) during the read.
    QVERIFY(watcher.barMovedWhileReading);
    QVERIFY(watcher.repaintedBeforeArrow);
    QVERIFY(!watcher.gridPaintedWhileRunning);
    QVERIFY(!modUI::IsHourglass());
    // Q1's 5000 lines plus Q2, Q4 and Q5 make 5003; Q3 is inactive.
    QCOMPARE(window.recordCount(), 5003);
    QCOMPARE(grid(window)->textMatrix(0, 0), QStringLiteral("單據代碼"));
}

void tst_Billing::longReadStopsOnEsc_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("when");
    // An empty label means the key goes in while the rows are being read; the label names the
    // later arranging step.
    QTest::newRow("reading") << Qt::Key_Escape << QString();
    QTest::newRow("arranging the rows read") << Qt::Key_Escape << QStringLiteral("整理表格……");
    QTest::newRow("Enter typed ahead: no stop") << Qt::Key_Return << QString();
}

// Esc in the progress window stops a long read at any step: no part of the bill is shown as
// if it were all of it, no failure is reported, and the next F5 reads it whole.
void tst_Billing::longReadStopsOnEsc()
{
    QFETCH(Qt::Key, key);
    QFETCH(QString, when);
    addLongDocument(*m_db);
    Responders responders;
    frmPB_CustomerOutOrder window;
    QVERIFY(showActive(window));
    // All boxes empty: every customer and every date, the same 5003 lines as a whole read.
    choose(window, "txtCustomerID", QString(), QString(), QString());
    window.findChild<QRadioButton *>(QStringLiteral("ssoQueryDetail"))->setChecked(true);
    ProgressKey esc(key, when);
    press(window, Qt::Key_F5);
    // The key must have gone to the progress window and not to the report window.
    QCOMPARE(esc.pressedIn, QStringLiteral("frmProgress"));
    if (key == Qt::Key_Return) {
        QCOMPARE(window.recordCount(), 5003);
        return;
    }
    // After a stop the grid is back to its header alone, with no total row and no partial lines.
    QCOMPARE(window.recordCount(), 0);
    QCOMPARE(grid(window)->rows(), 1);
    QCOMPARE(grid(window)->textMatrix(0, 0), QStringLiteral("單據代碼"));
    QVERIFY(responders.boxes.isEmpty());
    QVERIFY(responders.reports.isEmpty());
    // With the watcher stopped, the next F5 runs to the end without a key press.
    esc.stopWatching();
    press(window, Qt::Key_F5);
    QCOMPARE(window.recordCount(), 5003);
}

// Each delivery appears in its bill with the total its window shows and its paper prints, worked
// out here from its lines: halves go away from zero, and the bill is the sum of its documents.
void tst_Billing::billsMatchTheDocuments()
{
    // Q91: 0.5 × 15 + 0.25 × 30 = 15. Q92: 0.5 × 5 = 2.5, so 3. Q93: 10.5 + 10.5 = 21. Q94: 3 ×
    // 33.3 = 99.9 plus a line with no price, so 100. The bill is 139.
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_Customer (CustomerID, CustomerName, PaymentTypeID, MeasurementUnitID, "
        "SelfCompanyTitleID) VALUES ('C009', '素食館', 4, 5, 1);"
        "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) VALUES "
        "('Q91', '2026-10-01 00:00:00', 'C009', 1), ('Q92', '2026-10-02 00:00:00', 'C009', 1),"
        "('Q93', '2026-10-03 00:00:00', 'C009', 1), ('Q94', '2026-10-04 00:00:00', 'C009', 1);"
        "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
        "Price) VALUES ('Q91', 1, 'P001', 5, 0.5, 15), ('Q91', 2, 'P001', 5, 0.25, 30),"
        "('Q92', 1, 'P001', 5, 0.5, 5), ('Q93', 1, 'P002', 10, 1, 10.5),"
        "('Q93', 2, 'P002', 10, 1, 10.5), ('Q94', 1, 'P001', 5, 3, 33.3),"
        "('Q94', 2, 'P002', 10, 2, NULL);")); // a line without a price adds nothing
    // The documents' totals from their lines, rounded once, halves away from zero.
    QStringList documents;
    QStringList totals;
    double bill = 0;
    {
        modConn::OpenConnection();
        Recordset rs;
        // The lines are read through the program's own connection and summed here, independently
        // of the windows under test.
        rs.open(QStringLiteral("SELECT OrderID, Price, Qty FROM OR_DetailOutOrder WHERE "
                               "OrderID LIKE 'Q9_' ORDER BY OrderID, ItemNo"),
                modConn::SharedConnection());
        QMap<QString, double> sums;
        for (; !rs.eof(); rs.moveNext())
            sums[rs.value(0).toString()] += rs.value(1).toDouble() * rs.value(2).toDouble();
        modConn::CloseConnection();
        for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
            // std::round already takes halves away from zero; the 1e-9 lifts a product stored just
            // below a half, such as 2.4999999999, before rounding.
            const double total = std::round(it.value() + 1e-9);
            documents << it.key();
            totals << QString::number(total);
            bill += total;
        }
    }
    QCOMPARE(totals, (QStringList{"15", "3", "21", "100"})); // the lines rounded each: 16, 3, 22

    Responders responders;
    frmPB_CustomerOutOrder window;
    QVERIFY(showActive(window));
    run(window, "txtCustomerID", QStringLiteral("C009"), QStringLiteral("2026/10/01"),
        QStringLiteral("2026/10/31"));
    // Summary mode lists the bill first and then each document's total, in the same order QMap
    // gives Q91 to Q94.
    QCOMPARE(column(window, 8), QStringList{QString::number(bill)} + totals);
    window.findChild<QRadioButton *>(QStringLiteral("ssoQueryDetail"))->setChecked(true);
    press(window, Qt::Key_F5);
    QCOMPARE(grid(window)->textMatrix(1, 8), QString::number(bill));

    // The delivery window checks product codes by this length, which init does not set.
    modMain::FixedLengthProductID = 4;
    frmOR_OutOrder delivery;
    QVERIFY(showActive(delivery));
    for (int i = 0; i < documents.size(); ++i) {
        {
            // The picker answer lasts only for this scope, so the Find that follows picks this
            // document.
            PickerAnswer answer({documents.at(i)});
            delivery.findChild<QAction *>(QStringLiteral("Find"))->trigger();
        }
        QCOMPARE(delivery.orderID(), documents.at(i));
        // Row 1, column 8 of the delivery window's grid holds the document's total.
        QCOMPARE(ReportTest::grid(delivery)->textMatrix(1, 8), totals.at(i));
        const BandedReport paper =
            DocumentReports::Fill(DocumentReports::Kind::OutOrder, documents.at(i), {});
        const QString printed = PrintedPages::Pages(paper).join(QLatin1Char('\n'));
        // The printed document must carry the same whole-number total after the currency sign.
        QVERIFY2(printed.contains(QStringLiteral("NT$") + totals.at(i)), qPrintable(printed));
    }
    QVERIFY(responders.reports.isEmpty());
}

void tst_Billing::invalidDateIsRefused_data()
{
    QTest::addColumn<bool>("customers");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("prompt"); // empty: the date is named as not a day
    // No such day exists, so the prompt names the date itself, built in the slot.
    QTest::newRow("receivables, no 31st of November") << true << "txtDate2" << "2026/11/31" << "";
    QTest::newRow("receivables, no 30th of February") << true << "txtDate1" << "2026/02/30" << "";
    QTest::newRow("payables, no 13th month") << false << "txtDate2" << "2026/13/01" << "";
    // The start stays 2026/12/01 from the first run, so 2026/11/30 ends before it and gets its own
    // prompt.
    QTest::newRow("payables, the end before the start")
        << false << "txtDate2" << "2026/11/30" << "「單據日期」的迄日早於起日\r\n\r\n請重新輸入";
}

// A date box holding no real day, half a period or a period ending before it starts is refused,
// the keys back in the box; the bill of the last run stays as it was, its export too.
void tst_Billing::invalidDateIsRefused()
{
    QFETCH(bool, customers);
    QFETCH(QString, box);
    QFETCH(QString, date);
    QFETCH(QString, prompt);
    Responders responders;
    std::unique_ptr<QWidget> window;
    if (customers)
        window = std::make_unique<frmPB_CustomerOutOrder>();
    else
        window = std::make_unique<frmPB_SupplierInStock>();
    QVERIFY(showActive(*window));
    // A valid run first, so there is a grid and a caption to compare after the refusal.
    run(*window, customers ? "txtCustomerID" : "txtSupplierID",
        customers ? QStringLiteral("C001") : QStringLiteral("S001"), QStringLiteral("2026/12/01"),
        QStringLiteral("2026/12/31"));
    const QStringList shown = column(*window, 0);
    const QString title = window->windowTitle();
    QLineEdit *dateBox = window->findChild<QLineEdit *>(box);
    dateBox->setText(date);
    press(*window, Qt::Key_F5);
    // Exactly one message box: the date is refused once and nothing else is reported.
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.first().prompt,
             !prompt.isEmpty() ? prompt
                               : QStringLiteral("「單據日期：") + date +
                                     QStringLiteral("」不正確\r\n\r\n請輸入正確的日期，例如 2026/11/30"));
    // Focus goes back to the box that holds the bad date.
    QCOMPARE(QApplication::focusWidget(), dateBox);
    QCOMPARE(column(*window, 0), shown);
    QCOMPARE(window->windowTitle(), title);
}

// The boxes typed over after a run: an export still describes the rows it holds.
void tst_Billing::exportDescribesItsRows()
{
    Responders responders;
    frmPB_CustomerOutOrder window;
    QVERIFY(showActive(window));
    runDecember(window);
    // The boxes are changed without F5, so the grid still holds C001's December.
    choose(window, "txtCustomerID", QStringLiteral("C002"), QStringLiteral("2027/01/01"),
           QStringLiteral("2027/01/31"));
    button(window, "Export")->trigger();
    const WorkbookCells sheet(lastExport(m_exports, QStringLiteral("客戶應收結帳查詢")));
    const QStringList expected = {"客戶應收結帳查詢", "", "客戶名稱：好市場", "付款方式：月結",
                                  "單據日期：2026/12/01 ～ 2026/12/31"};
    for (int row = 1; row <= 5; ++row)
        QCOMPARE(sheet.cell(QStringLiteral("A%1").arg(row)).value, expected.at(row - 1));
    // Row 9 is the first line below the total row, and it is still Q1.
    QCOMPARE(sheet.cell(QStringLiteral("A9")).value, QStringLiteral("Q1"));
}

// F5 runs what the boxes show: a code half typed over, the box not left, finds nothing of the
// last customer, and the caption counts what the grid holds.
void tst_Billing::retypedPartyRunsWhatTheBoxShows()
{
    Responders responders;
    frmPB_CustomerOutOrder window;
    QVERIFY(showActive(window));
    runDecember(window);
    QCOMPARE(column(window, 0), (QStringList{"", "Q1", "Q2"}));
    QLineEdit *code = box(window, "txtCustomerID");
    code->setFocus();
    code->selectAll();
    // Selecting all first means "C0" replaces the code instead of being appended to it.
    QTest::keyClicks(code, QStringLiteral("C0"));
    // Focus stays in the box, so the code is never validated or looked up before F5.
    QCOMPARE(QApplication::focusWidget(), code);
    press(window, Qt::Key_F5);
    QCOMPARE(grid(window)->rows(), 1);
    // The caption has no code or name for "C0" and counts the 0 rows the grid holds.
    QCOMPARE(window.windowTitle(), QStringLiteral("客戶應收結帳查詢： - （共 0 筆紀錄）"));
}

// Dates shown as year/month/day sort as dates, not as texts (11/13 before 11/2).
void tst_Billing::datesSortAsDates()
{
    // With Q4 on the 20th, November now holds the 2nd, 13th, 20th and 21st, whose text order would
    // be 13, 2, 20, 21.
    m_db->exec(QStringLiteral(
        "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID, Active) VALUES "
        "('Q6', '2026-11-13 00:00:00', 'C001', 1), ('Q7', '2026-11-02 00:00:00', 'C001', 1),"
        "('Q8', '2026-11-21 00:00:00', 'C001', 1);"
        "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
        "Price) VALUES ('Q6', 1, 'P001', 5, 1, 30), ('Q7', 1, 'P001', 5, 1, 30),"
        "('Q8', 1, 'P001', 5, 1, 30);"));
    Responders responders;
    frmPB_CustomerOutOrder window;
    QVERIFY(showActive(window));
    run(window, "txtCustomerID", QStringLiteral("C001"), QStringLiteral("2026/11/01"),
        QStringLiteral("2026/11/30"));
    // A header click on column 1 sorts by date.
    Q_EMIT grid(window)->mouseUp(Qt::LeftButton, Qt::NoModifier, 0, 1);
    QCOMPARE(column(window, 1),
             (QStringList{"", "2026/11/2", "2026/11/13", "2026/11/20", "2026/11/21"}));
    Q_EMIT grid(window)->mouseUp(Qt::LeftButton, Qt::NoModifier, 0, 1);
    QCOMPARE(column(window, 1),
             (QStringList{"", "2026/11/21", "2026/11/20", "2026/11/13", "2026/11/2"}));
}

// The database out of reach while the window is open: one F5, one message.
void tst_Billing::removedFileSaidOncePerRun()
{
    Responders responders;
    frmPB_CustomerOutOrder window;
    QVERIFY(showActive(window));
    runDecember(window);
    // From here the database cannot be reached, and the following F5 must report it once only.
    m_db->setReachable(false);
    press(window, Qt::Key_F5);
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.first().title, QStringLiteral("開啟資料庫"));
    QVERIFY(responders.reports.isEmpty());
    // Any window named frmST_SettingClient that the failure opened is closed, so it does not stay
    // open into later tests.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmST_SettingClient"))
            w->close();
    // The database is reachable again, so cleanup can drop it.
    m_db->setReachable(true);
}

// QTEST_MAIN creates the application and runs the private slots in declaration order, with init
// and cleanup around each.
QTEST_MAIN(tst_Billing)
#include "tst_billing.moc"
