// The two order analyses: what to order from a supplier with each customer's share, and the
// order lines with their suppliers.
#include "base/modMain.h"
#include "reports/frmRP_CustomerOrderInSupplier.h"
#include "reports/frmRP_SupplierInCustomerOrder.h"
#include "tests/reports/ReportTest.h"
#include "tests/reports/WorkbookText.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace MasterDataTest;
using namespace ReportTest;

// Runs the two order-analysis windows against a small database holding two customers' open orders
// and one stock receipt, pressing F5 and reading grid cells back. init rebuilds the database
// before each test and sets the supplier-length, unit and separator globals. It also points the
// export directory variable at the temporary directory, so an export can be found and counted.
// productRow and the ReportTest helpers find rows by product code or order ID. Responders records
// message boxes and error reports, and the first two tests end by checking that no error report
// was raised. The temporary directory is a member made once for the whole class, so files exported
// in one test stay there for the next.
class tst_OrderAnalyses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void supplierProducts();
    void orderLinesWithSuppliers();
    void wholeStockWithoutDecimals();
    void datesMergeWithinTheirOrder();

private:
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_exports;
};

namespace {

// The cells of the row holding a product code in column 0.
QStringList productRow(QWidget &window, const QString &code, std::initializer_list<int> cols)
{
    // column() returns only the data rows, without the header, so the index plus one is the grid
    // row. A missing code gives -1, hence row 0 and an empty list rather than the header's cells.
    const int row = int(column(window, 0).indexOf(code)) + 1;
    return row > 0 ? cells(window, row, cols) : QStringList();
}

} // namespace

void tst_OrderAnalyses::init()
{
    m_db = std::make_unique<TestDatabase>();
    // Open orders: G1 of 好市 (12.5 catties of P001, 2 boxes of P002), G2 of 大飯 (3 catties of
    // P001).
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_Supplier (SupplierID, SupplierName, MeasurementUnitID) VALUES ('S001', "
        "'西螺菜農', 5);"
        "INSERT INTO BF_Customer (CustomerID, CustomerName, CustomerNameShort, SortOrder) VALUES "
        "('C001', '好市場', '好市', 2), ('C002', '大飯店', '大飯', 1);"
        "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID) VALUES "
        "('P001', '高麗菜', 'S001', 5), ('P002', '香蕉', 'S001', 10);"
        "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID) VALUES "
        "('G1', '2026-12-01 00:00:00', 'C001'), ('G2', '2026-12-02 00:00:00', 'C002');"
        "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) "
        "VALUES "
        "('G1', 1, 'P001', 5, 12.5), ('G1', 2, 'P002', 10, 2), ('G2', 1, 'P001', 5, 3);"
        "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID) VALUES ('K1', '2026-12-01 "
        "00:00:00', 'S001');"
        "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, Cost) "
        "VALUES "
        "('K1', 1, 'P001', 5, 5, 20);"));
    // S001 is four characters long, matching this fixed supplier-ID length.
    modMain::FixedLengthSupplierID = 4;
    // Unit 5 is the unit of P001 and of the supplier, so P001's quantities are in the default unit
    // while P002's unit 10 is not.
    modMain::SystemDefaultUnitID = 5;
    modMain::DefaultUnitIsCatty = true;
    // With the catty as default unit, a fraction shows after this separator: 12.5 catties read
    // "12/8" and the 15.5 total reads "15/8".
    modMain::UnitSeparateString = QStringLiteral("/");
    modMain::RoundLengthQty = 0;
    // Exports land in the temporary directory, where supplierProducts counts the .xlsx files.
    qputenv("VERDALO_EXPORT_DIR", m_exports.path().toUtf8());
}

void tst_OrderAnalyses::supplierProducts()
{
    Responders responders;
    frmRP_SupplierInCustomerOrder window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_F5); // an empty supplier box lists nothing
    QCOMPARE(window.recordCount(), 0);
    window.findChild<QLineEdit *>(QStringLiteral("txtSupplierID"))
        ->setText(QStringLiteral("S001"));
    press(window, Qt::Key_F5);
    // Both of S001's products are listed. Column 4 is the 5 catties received on K1, column 5 is
    // the 12.5 + 3 ordered, and column 6 gives each customer's share by short name with the unit
    // name in brackets.
    QCOMPARE(window.recordCount(), 2);
    QCOMPARE(productRow(window, QStringLiteral("P001"), {4, 5, 6}),
             (QStringList{"5", "15/8", "大飯=3（台斤）；好市=12/8（台斤）"}));
    QCOMPARE(productRow(window, QStringLiteral("P002"), {5, 6}),
             (QStringList{"2", "好市=2（箱）"}));

    // Exactly one workbook is expected, and its text carries the supplier-name heading.
    button(window, "Export")->trigger();
    const QStringList files = QDir(m_exports.path()).entryList({QStringLiteral("*.xlsx")});
    QCOMPARE(files.size(), 1);
    QVERIFY(WorkbookTexts(m_exports.filePath(files.first()))
                .contains(QStringLiteral("供應商名稱：西螺菜農")));
    QVERIFY(responders.reports.isEmpty());
}

void tst_OrderAnalyses::orderLinesWithSuppliers()
{
    Responders responders;
    frmRP_CustomerOrderInSupplier window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_F5); // an empty supplier box lists every supplier's lines
    // By default the rows follow the order IDs, and column 7 shows G1's 12.5 catties in the
    // separator form.
    QCOMPARE(column(window, 0), (QStringList{"G1", "G1", "G2"}));
    QCOMPARE(column(window, 7), (QStringList{"12/8", "2", "3"}));
    QCOMPARE(column(window, 9), (QStringList{"西螺菜農", "西螺菜農", "西螺菜農"}));
    // The title ends with the count of loaded lines.
    QCOMPARE(window.windowTitle(), QStringLiteral("客戶訂購產品單據明細表： - （共 3 筆紀錄）"));
    // Checking the radio button changes the sort only on the next F5.
    window.findChild<QRadioButton *>(QStringLiteral("ssoSortByProductID"))->setChecked(true);
    press(window, Qt::Key_F5);
    QCOMPARE(column(window, 4), (QStringList{"P001", "P001", "P002"}));
    QVERIFY(responders.reports.isEmpty());
}

// Boxes of stock the default unit doesn't reach show as a whole number, not "2.0".
void tst_OrderAnalyses::wholeStockWithoutDecimals()
{
    // Stock for P002 arrives in its own unit 10, two boxes.
    m_db->exec(QStringLiteral(
        "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, Cost) "
        "VALUES ('K1', 2, 'P002', 10, 2, 400);"));
    Responders responders;
    frmRP_SupplierInCustomerOrder window;
    QVERIFY(showActive(window));
    window.findChild<QLineEdit *>(QStringLiteral("txtSupplierID"))
        ->setText(QStringLiteral("S001"));
    press(window, Qt::Key_F5);
    QCOMPARE(productRow(window, QStringLiteral("P002"), {4, 5}), (QStringList{"2", "2"}));
}

// G1 and G1A are one customer's orders of one day: each order's date shows once, at the top of
// its own lines.
void tst_OrderAnalyses::datesMergeWithinTheirOrder()
{
    m_db->exec(QStringLiteral(
        "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID) VALUES "
        "('G1A', '2026-12-01 00:00:00', 'C001');"
        "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) "
        "VALUES ('G1A', 1, 'P002', 10, 1);"));
    Responders responders;
    frmRP_CustomerOrderInSupplier window;
    QVERIFY(showActive(window));
    // Before any run the title carries no count.
    QCOMPARE(window.windowTitle(), QStringLiteral("客戶訂購產品單據明細表"));
    press(window, Qt::Key_F5);
    // G1A sorts between G1 and G2, so grid rows 1 and 2 are G1's two lines and row 3 is G1A's
    // single line.
    QCOMPARE(column(window, 0), (QStringList{"G1", "G1", "G1A", "G2"}));
    FlexGrid *flex = grid(window);
    for (int col : {1, 2, 3}) {
        // Columns 1 to 3 of G1's lines span two rows. G1A's row has the same customer and date but
        // keeps a span of one.
        QCOMPARE(flex->rowSpan(1, col), 2);
        QCOMPARE(flex->rowSpan(3, col), 1);
        QVERIFY(flex->cellAlignment(1, col) & Qt::AlignTop);
    }
}

QTEST_MAIN(tst_OrderAnalyses)
#include "tst_orderanalyses.moc"
