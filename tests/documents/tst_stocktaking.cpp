// The stock count: every active product listed, the adjustment and the stock after it worked
// out from each other, every line saved, and a modified count not counted twice.
#include "base/modMain.h"
#include "data/SqlTrace.h"
#include "data/modDB.h"
#include "documents/frmOR_StockTaking.h"
#include "tests/documents/DocumentTest.h"
#include "tests/support/Responders.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

using namespace DocumentTest;
using namespace MasterDataTest;

class tst_StockTaking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void newCount();
    void modifiedCountIsNotCountedTwice();
    void kilogramKeepsItsFraction();
    void countedKilogramsAreKept();
    void signStartsTheFigureOnItsRow();
    void saveReadsTheProductsOnce();

private:
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

QString stock(const QString &product)
{
    return modDB::GetString(
        QStringLiteral("SELECT dbo.GetFinalQty(StockQty, FinalMeasurementUnitID) "
                       "FROM [VSM_ProductStock] WHERE ProductID = '") +
        product + QStringLiteral("'"));
}

// Types a figure into column 7 (adjustment) or 8 (stock after) of a row.
void enter(QWidget &window, int row, int col, const QString &figure)
{
    keyOnGrid(window, row, col, Qt::Key(Qt::Key_0 + figure.at(0).digitValue()));
    QLineEdit *editor = box(window, col == 7 ? "txtBuffSTQty" : "txtBuffStockQtyAfter");
    QTest::keyClicks(editor, figure.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

} // namespace

void tst_StockTaking::init()
{
    m_db = std::make_unique<TestDatabase>();
    // 10 catties of P001 and 100 boxes of P002 came in; P003 is no longer sold.
    m_db->exec(QStringLiteral("INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID, "
                              "Price, SortOrder, InActive) VALUES "
                              "('P001', '高麗菜', 5, 30, 1, 0), ('P002', '香蕉', 10, 500, 2, "
                              "NULL), ('P003', '芋頭', 5, 20, 3, 1);"
                              "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID) VALUES "
                              "('K1', '2026-12-01 00:00:00', 'S001');"
                              "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, "
                              "MeasurementUnitID, Qty, Cost) VALUES "
                              "('K1', 1, 'P001', 5, 10, 20), ('K1', 2, 'P002', 10, 100, 400);"));
    modMain::FixedLengthProductID = 4;
    modMain::SystemDefaultUnitID = 5;
    modMain::UnitSeparateString = QStringLiteral("/");
    modMain::RoundLengthQty = 0;
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
}

void tst_StockTaking::newCount()
{
    Responders responders;
    frmOR_StockTaking window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("sspOrderID"))
                ->text()
                .startsWith(QStringLiteral("X")));
    QCOMPARE(cells(window, 1, {0, 2, 5, 6, 7, 8}),
             (QStringList{"P001", "台斤", "10", "0", "", "10"}));
    QCOMPARE(cells(window, 2, {0, 2, 5}), (QStringList{"P002", "箱", "100"}));
    QCOMPARE(grid(window)->rows(), 4); // the active products and one empty row

    enter(window, 1, 7, QStringLiteral("2/8")); // an adjustment gives the stock after it
    QCOMPARE(grid(window)->textMatrix(1, 8), QStringLiteral("12/8"));
    QCOMPARE(grid(window)->row(), 2);
    enter(window, 2, 8, QStringLiteral("100")); // the same stock after: an adjustment of 0
    QCOMPARE(grid(window)->textMatrix(2, 7), QStringLiteral("0"));
    keyOnGrid(window, 1, 0, Qt::Key_Delete); // the lines are the product list
    QCOMPARE(grid(window)->rows(), 4);
    QVERIFY(responders.boxes.isEmpty());

    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(StoredLine(QStringLiteral("SELECT ItemNo, ProductID, STQty, ItemActive "
                                       "FROM [OR_DetailStockTaking] ORDER BY ItemNo")),
             QStringLiteral("1:P001:2.5:1 2:P002:0:1"));
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT StockRoomID FROM [OR_HeadStockTaking]")),
             QStringLiteral("ZZZZ"));
    QCOMPARE(stock(QStringLiteral("P001")), QStringLiteral("12/8"));

    // A count with nothing entered stores every line inactive, without a count (Null), and
    // changes no stock.
    press(window, Qt::Key_N, Qt::ControlModifier);
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(StoredLine(QStringLiteral("SELECT ProductID, STQty, ItemActive FROM "
                                       "[OR_DetailStockTaking] WHERE OrderID = '") +
                        window.orderID() + QStringLiteral("' ORDER BY ItemNo")),
             QStringLiteral("P001::0 P002::0"));
    QCOMPARE(stock(QStringLiteral("P001")), QStringLiteral("12/8"));
    QVERIFY(responders.reports.isEmpty());
}

void tst_StockTaking::modifiedCountIsNotCountedTwice()
{
    // An earlier count of +5 boxes; P003 was counted before it was retired.
    m_db->exec(QStringLiteral("INSERT INTO OR_HeadStockTaking (OrderID, OrderDate, StockRoomID) "
                              "VALUES ('X1', '2026-12-02 00:00:00', 'ZZZZ');"
                              "INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, ProductID, "
                              "MeasurementUnitID, STQty, ItemActive) VALUES "
                              "('X1', 1, 'P002', 10, 5, 1), ('X1', 2, 'P003', 5, NULL, 0);"));
    Responders responders;
    frmOR_StockTaking window;
    QVERIFY(showActive(window));
    QCOMPARE(window.windowTitle(),
             QStringLiteral("盤點單：X1〔共 2 筆品項〕（瀏覽模式／共 1 張單據）"));
    QCOMPARE(cells(window, 1, {0, 5, 6, 7, 8}), (QStringList{"P002", "105", "5", "5", "105"}));
    QCOMPARE(grid(window)->textMatrix(2, 0), QStringLiteral("P003"));

    press(window, Qt::Key_F2);
    QCOMPARE(grid(window)->rows(), 3); // modify adds no row
    enter(window, 1, 8, QStringLiteral("103"));
    QCOMPARE(grid(window)->textMatrix(1, 7), QStringLiteral("3"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(stock(QStringLiteral("P002")), QStringLiteral("103"));

    button(window, "Nullify")->trigger(); // a nullified count takes its adjustments out
    QCOMPARE(responders.boxes.at(responders.boxes.size() - 2).prompt,
             QStringLiteral("是否欲作廢以下單據\r\n\r\n單據編號：X1\r\n單據日期：2026/12/02"));
    QCOMPARE(stock(QStringLiteral("P002")), QStringLiteral("100"));
    QVERIFY(responders.reports.isEmpty());
}

// With the kilogram as the default unit, a kilogram line takes a decimal point and keeps it.
void tst_StockTaking::kilogramKeepsItsFraction()
{
    m_db->exec(QStringLiteral(
        "UPDATE BC_MeasurementUnit SET SystemDefaultUnit = "
        "CASE MeasurementUnitID WHEN 1 THEN 1 ELSE 0 END;"
        "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID, Price, SortOrder) "
        "VALUES ('P004', '香菇', 1, 50, 4);"));
    modMain::SystemDefaultUnitID = 1;
    modMain::RoundLengthQty = 1;
    Responders responders;
    frmOR_StockTaking window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_N, Qt::ControlModifier);
    int row = 1;
    while (grid(window)->textMatrix(row, 0) != QLatin1String("P004"))
        ++row;
    QCOMPARE(grid(window)->textMatrix(row, 2), QStringLiteral("公斤"));
    enter(window, row, 7, QStringLiteral("42.5"));
    QCOMPARE(cells(window, row, {7, 8}), (QStringList{"42.5", "42.5"}));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(StoredLine(QStringLiteral("SELECT MeasurementUnitID, STQty FROM "
                                       "[OR_DetailStockTaking] WHERE ProductID = 'P004'")),
             QStringLiteral("1:42.5"));
}

// Counted stock of a weighed unit is kept as typed, whatever the rounding of quantities: the
// adjustment is the exact difference, and the loaded count shows the same figures.
void tst_StockTaking::countedKilogramsAreKept()
{
    m_db->exec(QStringLiteral(
        "UPDATE BC_MeasurementUnit SET SystemDefaultUnit = "
        "CASE MeasurementUnitID WHEN 1 THEN 1 ELSE 0 END;"
        "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID, Price, SortOrder) "
        "VALUES ('P004', '香菇', 1, 50, 4);"
        "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, Cost) "
        "VALUES ('K1', 3, 'P004', 1, 10.5375, 40);"));
    modMain::SystemDefaultUnitID = 1;
    modMain::RoundLengthQty = 0;
    Responders responders;
    auto rowOf = [](QWidget &window) {
        int row = 1;
        while (grid(window)->textMatrix(row, 0) != QLatin1String("P004"))
            ++row;
        return row;
    };
    {
        frmOR_StockTaking window;
        QVERIFY(showActive(window));
        press(window, Qt::Key_N, Qt::ControlModifier);
        const int row = rowOf(window);
        QCOMPARE(cells(window, row, {5, 8}), (QStringList{"10.5375", "10.5375"}));
        enter(window, row, 8, QStringLiteral("10.25"));
        QCOMPARE(cells(window, row, {7, 8}), (QStringList{"-0.2875", "10.25"}));
        press(window, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    }
    QCOMPARE(modDB::GetDouble(QStringLiteral(
                 "SELECT STQty FROM [OR_DetailStockTaking] WHERE ProductID = 'P004'")),
             -0.2875);
    QCOMPARE(stock(QStringLiteral("P004")), QStringLiteral("10.25"));
    frmOR_StockTaking reopened; // loads the count again
    QVERIFY(showActive(reopened));
    QCOMPARE(cells(reopened, rowOf(reopened), {5, 7, 8}),
             (QStringList{"10.25", "-0.2875", "10.25"}));
    QVERIFY(responders.reports.isEmpty());
}

// A minus typed on a line starts that line's figure; it neither searches the column for another
// line nor is dropped.
void tst_StockTaking::signStartsTheFigureOnItsRow()
{
    Responders responders;
    frmOR_StockTaking window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_N, Qt::ControlModifier);
    const QStringList before = cells(window, 1, {7, 8});
    keyOnGrid(window, 2, 7, Qt::Key_Minus);
    QLineEdit *editor = box(window, "txtBuffSTQty");
    QVERIFY(editor->isVisible());
    QTest::keyClick(editor, Qt::Key_2);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(cells(window, 2, {0, 7, 8}), (QStringList{"P002", "-2", "98"}));
    QCOMPARE(cells(window, 1, {7, 8}), before);
    keyOnGrid(window, 3, 7, Qt::Key_Percent); // nothing a line takes: the caret stays
    QCOMPARE(grid(window)->row(), 3);
}

// A count of every product is checked with one read of its products, not a look-up a line; a
// line whose product is no longer stored is left out as before.
void tst_StockTaking::saveReadsTheProductsOnce()
{
    Responders responders;
    frmOR_StockTaking window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_N, Qt::ControlModifier);
    enter(window, 1, 7, QStringLiteral("2"));
    QTemporaryDir dir;
    SqlTrace::setPath(dir.filePath(QStringLiteral("trace.txt")));
    press(window, Qt::Key_S, Qt::ControlModifier);
    SqlTrace::setPath(QString());
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QFile trace(dir.filePath(QStringLiteral("trace.txt")));
    QVERIFY(trace.open(QIODevice::ReadOnly));
    const QByteArray traced = trace.readAll();
    QCOMPARE(traced.count("\tSQL\tSELECT ProductID FROM [BF_Product] WHERE ProductID IN ("), 1);
    QCOMPARE(traced.count("\tSQL\tSELECT ProductID FROM [BF_Product] WHERE (ProductID = "), 0);

    press(window, Qt::Key_N, Qt::ControlModifier);
    enter(window, 1, 7, QStringLiteral("1"));
    m_db->exec(QStringLiteral("DELETE FROM BF_Product WHERE ProductID = 'P001'"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(StoredLine(QStringLiteral("SELECT ProductID FROM [OR_DetailStockTaking] WHERE OrderID = '") +
                        window.orderID() + QStringLiteral("' ORDER BY ItemNo")),
             QStringLiteral("P002"));
}

QTEST_MAIN(tst_StockTaking)
#include "tst_stocktaking.moc"
