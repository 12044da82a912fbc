// The company stock report: every product valued at cost and price, the totals row, the
// caption of the current row, header sorting and the export.
#include "base/modMain.h"
#include "reports/frmRP_StockCompany.h"
#include "tests/reports/ReportTest.h"
#include "tests/reports/WorkbookText.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>

using namespace MasterDataTest;
using namespace ReportTest;

// One window test per slot against a fresh database. init and cleanup bracket each slot, so the
// products added by addOddStock never reach another test.
class tst_StockCompany : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void report();
    void export_();
    void totalsOfTheLinesShown();
    void sortByQuantity();

private:
    std::unique_ptr<TestDatabase> m_db;
    // Made once with the test object, so every slot's workbooks land in this one directory. The
    // export test's workbook is still there when totalsOfTheLinesShown exports.
    QTemporaryDir m_exports;
};

void tst_StockCompany::init()
{
    m_db = std::make_unique<TestDatabase>();
    // 12.5 catties of P001 and 3 boxes of P002, which has no supplier and no category.
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '西螺菜農');"
        "INSERT INTO BC_ProductCategory (ProductCategoryName) VALUES ('葉菜');"
        "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, ProductCategoryID, "
        "MeasurementUnitID, "
        "Price, Cost) VALUES ('P001', '高麗菜', 'S001', 1, 5, 30, 20), ('P002', '香蕉', NULL, "
        "NULL, 10, 500, 400);"
        "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID) VALUES ('K1', '2026-12-01 "
        "00:00:00', 'S001');"
        "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, Cost) "
        "VALUES "
        "('K1', 1, 'P001', 5, 12.5, 20), ('K1', 2, 'P002', 10, 3, 400);"));
    // Quantities in unit 5 are shown as catties and taels joined by "/", and amounts are rounded
    // to no decimals. With these settings P001's 12.5 catties read "12/8" and its cost reads 12.5
    // × 20 = 250.
    modMain::SystemDefaultUnitID = 5;
    modMain::UnitSeparateString = QStringLiteral("/");
    modMain::RoundLengthAmount = 0;
    // The export writes its workbooks into the directory this variable names, which the tests then
    // list.
    qputenv("VERDALO_EXPORT_DIR", m_exports.path().toUtf8());
}

void tst_StockCompany::report()
{
    Responders responders;
    frmRP_StockCompany window;
    QVERIFY(showActive(window));
    QCOMPARE(grid(window)->rows(), 15); // nothing runs at load
    QVERIFY(grid(window)->textMatrix(2, 0).isEmpty());
    for (int run = 0; run < 2; ++run) { // F5 twice gives the same grid
        press(window, Qt::Key_F5);
        QCOMPARE(window.recordCount(), 2);
        // A header row, the totals row and one row for each of the two products make 4 rows.
        QCOMPARE(grid(window)->rows(), 4);
        QCOMPARE(grid(window)->textMatrix(0, 9), QStringLiteral("庫存量"));
        // Totals row: 1450 = 250 + 1,200 (3 boxes × 400) and 1875 = 375 + 1,500 (3 × 500). The
        // quantity column of the totals row stays empty.
        QCOMPARE(cells(window, 1, {9, 10, 11}), (QStringList{"", "1450", "1875"}));
    }
    QCOMPARE(cells(window, 2, {0, 1, 2, 4, 5, 9, 10, 11, 12, 14}),
             (QStringList{"高麗菜", "P001", "台斤", "20", "30", "12/8", "250", "375", "西螺菜農",
                          "葉菜"}));
    QCOMPARE(cells(window, 3, {0, 9, 10, 11, 12, 14}),
             (QStringList{"香蕉", "3", "1,200", "1,500", "", ""}));

    // The caption names the product of the current row, and row 3 holds P002.
    grid(window)->setCurrentCell(3, 0);
    QCOMPARE(window.windowTitle(), QStringLiteral("公司庫存表：P002 - 香蕉（共 2 筆紀錄）"));

    Q_EMIT grid(window)->mouseUp(Qt::LeftButton, Qt::NoModifier, 0,
                                 12); // the supplier doesn't sort
    QCOMPARE(grid(window)->textMatrix(0, 12), QStringLiteral("供應商"));
    // Column 0 does sort: its header gains △ and 香蕉 moves up to the first product row.
    Q_EMIT grid(window)->mouseUp(Qt::LeftButton, Qt::NoModifier, 0, 0);
    QVERIFY(grid(window)->textMatrix(0, 0).contains(QStringLiteral("△")));
    QCOMPARE(grid(window)->textMatrix(2, 0), QStringLiteral("香蕉"));
    QVERIFY(responders.reports.isEmpty());
}

void tst_StockCompany::export_()
{
    Responders responders;
    frmRP_StockCompany window;
    QVERIFY(showActive(window));
    // Before F5 the grid has no rows to write, so the export only answers with a message box.
    button(window, "Export")->trigger(); // nothing queried yet
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("無資料，無法列印！"));
    press(window, Qt::Key_F5);
    button(window, "Export")->trigger();
    QVERIFY(responders.boxes.last().prompt.startsWith(QStringLiteral("Excel轉檔列印結束")));
    const QStringList files =
        QDir(m_exports.path()).entryList({QStringLiteral("公司庫存表_*.xlsx")});
    QCOMPARE(files.size(), 1);
    const QString strings = WorkbookTexts(m_exports.filePath(files.first()));
    for (const char *text : {"產品名稱", "單位名稱", "庫存成本", "產品類別", "12/8"})
        QVERIFY2(strings.contains(QString::fromUtf8(text)), text);
    // F8 holds the cost total, stored as a number rather than as text.
    const SheetCell total = WorkbookCells(m_exports.filePath(files.first())).cell("F8");
    QVERIFY(total.number);
    QCOMPARE(total.value, QStringLiteral("1450"));
    QVERIFY(!strings.contains(QStringLiteral("產品代碼"))); // not among the exported columns
    QVERIFY(responders.reports.isEmpty());
}

namespace {

// 1.25 catties of P003 at 20: the line shows 26 (stock and cost rounded to one decimal first).
void addOddStock(const TestDatabase &db)
{
    db.exec(QStringLiteral(
        "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID, Price, "
        "Cost) VALUES ('P003', '芋頭', 'S001', 5, 20, 20);"
        "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, Cost) "
        "VALUES ('K1', 3, 'P003', 5, 1.25, 20);"));
}

// Adds one column over every product row from row 2 down, leaving the totals row out. Thousands
// separators are dropped first, so "1,200" counts as 1200.
double shownSum(QWidget &window, int col)
{
    double sum = 0;
    for (int row = 2; row < grid(window)->rows(); ++row)
        sum += grid(window)->textMatrix(row, col).remove(QLatin1Char(',')).toDouble();
    return sum;
}

} // namespace

void tst_StockCompany::totalsOfTheLinesShown()
{
    addOddStock(*m_db);
    Responders responders;
    frmRP_StockCompany window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_F5);
    // 1476 = 250 + 1200 + 26 and 1901 = 375 + 1500 + 26, so the totals add the rounded line of 26
    // and not 25 from 1.25 × 20.
    QCOMPARE(cells(window, 1, {10, 11}), (QStringList{"1476", "1901"}));
    QCOMPARE(shownSum(window, 10), 1476.0);
    QCOMPARE(shownSum(window, 11), 1901.0);

    button(window, "Export")->trigger();
    // The list is sorted by name and the last file taken, because the export test's workbook
    // shares this directory.
    const QStringList files =
        QDir(m_exports.path()).entryList({QStringLiteral("公司庫存表_*.xlsx")}, QDir::Files,
                                         QDir::Name);
    const WorkbookCells sheet(m_exports.filePath(files.last()));
    QCOMPARE(sheet.cell(QStringLiteral("F8")).value, QStringLiteral("1476"));
    // F9 to F11 are the three product lines, and their sum equals the F8 total.
    QCOMPARE(sheet.sum('F', 9, 11), 1476.0);
    QCOMPARE(sheet.cell(QStringLiteral("F9")).format, QStringLiteral("#,##0"));
    QCOMPARE(sheet.cell(QStringLiteral("H9")).format, QStringLiteral("@")); // the supplier
    QCOMPARE(sheet.cell(QStringLiteral("E9")).format, QStringLiteral("@")); // catty/tael
}

// 12/8 catties, 3 boxes and 1/4 catties sort by how much they are, not as text.
void tst_StockCompany::sortByQuantity()
{
    addOddStock(*m_db);
    Responders responders;
    frmRP_StockCompany window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_F5);
    // Row 2 starts as P001. The caption then follows whichever product sorting brings into row 2,
    // not the product that was selected.
    grid(window)->setCurrentCell(2, 0);
    Q_EMIT grid(window)->mouseUp(Qt::LeftButton, Qt::NoModifier, 0, 9);
    // Ascending by amount, since 1.25 < 3 < 12.5. As text the order would be "1/4", "12/8", "3",
    // because "/" sorts before "2".
    QCOMPARE(cells(window, 2, {9}) + cells(window, 3, {9}) + cells(window, 4, {9}),
             (QStringList{"1/4", "3", "12/8"}));
    QCOMPARE(window.windowTitle(), QStringLiteral("公司庫存表：P003 - 芋頭（共 3 筆紀錄）"));
    // A second click on the same header reverses the order, which puts P001 back in row 2.
    Q_EMIT grid(window)->mouseUp(Qt::LeftButton, Qt::NoModifier, 0, 9);
    QCOMPARE(cells(window, 2, {9}) + cells(window, 3, {9}) + cells(window, 4, {9}),
             (QStringList{"12/8", "3", "1/4"}));
    QCOMPARE(window.windowTitle(), QStringLiteral("公司庫存表：P001 - 高麗菜（共 3 筆紀錄）"));
}

QTEST_MAIN(tst_StockCompany)
#include "tst_stockcompany.moc"
