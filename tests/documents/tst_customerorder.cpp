// The customer order window: the customer chosen once from the picker, units taken from the
// customer for weighed products, the quantity editor by unit, arrow wrapping and the save.
#include "base/modMain.h"
#include "data/SqlText.h"
#include "data/modDB.h"
#include "documents/frmOR_CustomerOrder.h"
#include "tests/documents/DocumentTest.h"
#include "tests/support/HostileTexts.h"
#include "tests/support/Paste.h"
#include "tests/support/Responders.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestDatabase.h"
#include "ui/TextGuard.h"

#include <QLabel>

using namespace DocumentTest;
using namespace MasterDataTest;

// Each test opens a fresh frmOR_CustomerOrder on the database built in init, answers its message
// boxes and pickers through Responders and PickerAnswer, and then checks both the window and the
// stored rows.
class tst_CustomerOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all tests; the guard is set on the application object, not on any one
    // window.
    void initTestCase() { modUI::GuardTextBoxes(QCoreApplication::instance()); }
    void init();
    // Dropping the database after each test lets init rebuild it from the same seed rows.
    void cleanup() { m_db.reset(); }
    void noCustomerChosenKeepsTheOrderShown();
    void newOrder();
    void hostileHeadText_data();
    void hostileHeadText();
    void arrowsWrapRoundTheRow();
    void saveChecks_data();
    void saveChecks();
    void closedOrderShowsItsDelivery();

private:
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// Types a product code into the code column of a row and a quantity after it.
void typeLine(QWidget &window, int r, const QString &code, const QString &qty)
{
    // Qt::Key_A equals the code of 'A', so an uppercase letter maps to its own key: 'P' gives
    // Key_A + 15, which is Key_P. The code must therefore start with an uppercase letter.
    keyOnGrid(window, r, 0, Qt::Key(Qt::Key_A + code.at(0).unicode() - 'A'));
    QLineEdit *editor = box(window, "txtBuffProductID");
    QTest::keyClicks(editor, code.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QLineEdit *quantity = box(window, "txtBuffQty");
    // The quantity box is looked up before the grid gets Return; the typed quantity is then
    // confirmed with Return in that box.
    QTest::keyClick(grid(window), Qt::Key_Return);
    QTest::keyClicks(quantity, qty);
    QTest::keyClick(quantity, Qt::Key_Return);
}

} // namespace

// Each test starts from one customer order, G1 for C002, with OutOrderID Q9, IsCompleteOutOrder
// set and a single line of 12.5 in unit 5.
void tst_CustomerOrder::init()
{
    m_db = std::make_unique<TestDatabase>();
    // C001 buys weighed goods by the kilogram (unit 1).
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID) VALUES "
        "('C001', '好市場', 1), ('C002', '大飯店', 5);"
        "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID) VALUES "
        "('P001', '高麗菜', 5), ('P003', '香蕉', 10);"
        "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, IsCompleteOutOrder, "
        "OutOrderID) "
        "VALUES ('G1', '2026-12-01 00:00:00', 'C002', 1, 'Q9');"
        "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) "
        "VALUES ('G1', 1, 'P001', 5, 12.5);"));
    // Module-wide settings outlive a test, so init sets them again each time: four-character codes
    // as in the seed rows, unit 5 as the default and '/' as the unit separator.
    modMain::FixedLengthProductID = 4;
    modMain::FixedLengthCustomerID = 4;
    modMain::SystemDefaultUnitID = 5;
    modMain::UnitSeparateString = QStringLiteral("/");
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
}

void tst_CustomerOrder::hostileHeadText_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("text");
    // One row for each pair of head box and hostile text, named after both.
    for (const char *name : {"txtNote", "txtOrderDate"})
        for (const auto &text : HostileTexts())
            QTest::addRow("%s: %s", name, text.first) << QString::fromLatin1(name) << text.second;
}

// Pasted into the head of a new order: stored as the box shows it, or refused with a message.
void tst_CustomerOrder::hostileHeadText()
{
    QFETCH(QString, boxName);
    QFETCH(QString, text);
    Responders responders;
    frmOR_CustomerOrder window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("C002"));
    typeLine(window, 1, QStringLiteral("P001"), Qt::Key_3);
    QLineEdit *head = box(window, qPrintable(boxName));
    PasteInto(head, text);
    const QString shown = head->text();
    // Whatever the guard lets into the box must already be text that CleanText leaves unchanged.
    QVERIFY2(modDB::CleanText(shown) == shown, "the box shows what no statement can store");
    const int before = modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [OR_HeadCustomerOrder]"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    // Neither outcome may raise an error report.
    QVERIFY2(responders.reports.isEmpty(), qPrintable(responders.reports.value(0)));
    const int added = modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [OR_HeadCustomerOrder]")) - before;
    // No new head row means the save was refused, so a message box must have been shown and the
    // window must still be editing.
    if (added == 0) {
        QVERIFY(!responders.boxes.isEmpty());
        QVERIFY(window.isEditing());
        return;
    }
    QCOMPARE(added, 1);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    const QString where = QStringLiteral(" FROM [OR_HeadCustomerOrder] WHERE OrderID = '") + window.orderID() + "'";
    if (boxName == QLatin1String("txtNote")) {
        const QString stored = modDB::GetString(QStringLiteral("SELECT Note") + where);
        // The note is stored as shown, or with its surrounding blanks trimmed.
        QVERIFY2(stored == shown || stored == shown.trimmed(), qPrintable(shown + " / " + stored));
    } else {
        // For the date box, only a valid stored OrderDate is required.
        QVERIFY(modDB::GetDate(QStringLiteral("SELECT OrderDate") + where).isValid());
    }
    // The one typed line is stored with the new order.
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [OR_DetailCustomerOrder] WHERE OrderID = '") +
                            window.orderID() + "'"),
             1);
}

void tst_CustomerOrder::noCustomerChosenKeepsTheOrderShown()
{
    Responders responders;
    frmOR_CustomerOrder window;
    QVERIFY(showActive(window));
    QCOMPARE(window.windowTitle(), QStringLiteral("客戶訂購單：G1（瀏覽模式／共 1 張單據）"));
    // An empty picker answer cancels the new order with a single message box, and the window keeps
    // showing G1.
    addNew(window, QString());
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, QStringLiteral("使用者已取消"));
    QCOMPARE(responders.boxes.at(0).title, QStringLiteral("取消新增"));
    QVERIFY(!window.isEditing());
    QCOMPARE(window.orderID(), QStringLiteral("G1"));
    // The stored 12.5 in unit 5 reads 12/8 with the '/' separator set in init.
    QCOMPARE(grid(window)->textMatrix(1, 4), QStringLiteral("12/8"));
}

void tst_CustomerOrder::newOrder()
{
    Responders responders;
    frmOR_CustomerOrder window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("C002")); // the customer of the order shown
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("sspOrderID"))
                ->text()
                .startsWith(QStringLiteral("G")));
    // Escape drops this first new order before the second one is started.
    press(window, Qt::Key_Escape);
    addNew(window, QStringLiteral("C001"));
    QVERIFY(window.isAddingNew());
    QCOMPARE(text(window, "txtCustomerID"), QStringLiteral("C001"));
    // Once chosen, the customer box stays disabled for the rest of this order.
    QVERIFY(!box(window, "txtCustomerID")->isEnabled());
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("sspCustomerName"))->text(),
             QStringLiteral("好市場"));
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("sspOrderID"))
                ->text()
                .startsWith(QStringLiteral("G")));
    // A new order has no OutOrderID yet.
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("sspOutOrderID"))->text().isEmpty());

    typeLine(window, 1, QStringLiteral("P001"),
             QStringLiteral("2.5")); // weighed: the customer's kilogram
    typeLine(window, 2, QStringLiteral("P003"), QStringLiteral("3.5")); // boxes take no point
    FlexGrid *flex = grid(window);
    // P001 takes the customer's unit 1 instead of its own unit 5; P003 keeps its unit 10, and the
    // typed 3.5 shows as 35.
    QCOMPARE((QStringList{flex->textMatrix(1, 2), flex->textMatrix(1, 3), flex->textMatrix(1, 4)}),
             (QStringList{"公斤", "1", "2.5"}));
    QCOMPARE((QStringList{flex->textMatrix(2, 2), flex->textMatrix(2, 3), flex->textMatrix(2, 4)}),
             (QStringList{"箱", "10", "35"}));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));

    const QString number = window.orderID();
    const QString where = QStringLiteral(" WHERE OrderID = '") + number + QStringLiteral("'");
    QCOMPARE(StoredRows(QStringLiteral("SELECT CustomerID, IsCompleteOutOrder FROM "
                                       "[OR_HeadCustomerOrder]") +
                        where),
             QStringList{"C001|0"});
    // Each detail row reads ItemNo:ProductID:MeasurementUnitID:Qty:ColumnIndex:RowIndex in item
    // order, and RowIndex is the grid row the line was typed into.
    QCOMPARE(StoredLine(QStringLiteral("SELECT ItemNo, ProductID, MeasurementUnitID, Qty, "
                                       "ColumnIndex, RowIndex FROM [OR_DetailCustomerOrder]") +
                        where + QStringLiteral(" ORDER BY ItemNo")),
             QStringLiteral("1:P001:1:2.5:0:1 2:P003:10:35:0:2"));
    QCOMPARE(currentEntry(window), number); // the number alone
    // The saved order joins G1 in the list, so the count becomes two.
    QVERIFY(window.windowTitle().endsWith(QStringLiteral("（瀏覽模式／共 2 張單據）")));
    QVERIFY(responders.reports.isEmpty());
}

void tst_CustomerOrder::arrowsWrapRoundTheRow()
{
    Responders responders;
    frmOR_CustomerOrder window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_F2);
    // The two rows are the top row and G1's single line.
    QCOMPARE(grid(window)->rows(), 2); // modify adds no row
    keyOnGrid(window, 1, 0, Qt::Key_Left);
    QCOMPARE(grid(window)->col(), 0); // the first press only arms the wrap
    QTest::keyClick(grid(window), Qt::Key_Left);
    // The second Left wraps to the last column, 4.
    QCOMPARE(grid(window)->col(), 4);
    // From column 4, Right also arms on the first press and wraps on the second, back to column 0
    // of the same row.
    QTest::keyClick(grid(window), Qt::Key_Right);
    QTest::keyClick(grid(window), Qt::Key_Right);
    QCOMPARE(grid(window)->col(), 0);
    QCOMPARE(grid(window)->row(), 1);
}

void tst_CustomerOrder::saveChecks_data()
{
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("message");
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    // Only the quantity varies: an empty quantity or a lone minus is refused with a message naming
    // the product, while a negative number saves as a return of goods.
    QTest::newRow("a product without a quantity")
        << ""
        << QStringLiteral("單據明細不正確") + crlf2 + QStringLiteral("產品名稱：香蕉\r\n數量並未輸入");
    QTest::newRow("a minus sign alone")
        << "-"
        << QStringLiteral("單據明細不正確") + crlf2 +
               QStringLiteral("產品名稱：香蕉\r\n「數量：-」並非數值");
    QTest::newRow("a return of goods") << "-2" << QStringLiteral("儲存成功");
}

void tst_CustomerOrder::saveChecks()
{
    QFETCH(QString, qty);
    QFETCH(QString, message);
    Responders responders;
    frmOR_CustomerOrder window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("C001"));
    const QStringList line = {"P003", "香蕉", "箱", "10", qty};
    // The cells are set directly, without the editors, so the save checks see the raw quantity
    // text.
    for (int c = 0; c < line.size(); ++c)
        grid(window)->setTextMatrix(1, c, line.at(c));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, message);
    // A refused save keeps the window editing and leaves only G1 stored.
    const bool saved = message == QStringLiteral("儲存成功");
    QCOMPARE(window.isEditing(), !saved);
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [OR_HeadCustomerOrder]")),
             saved ? 2 : 1);
    QVERIFY(responders.reports.isEmpty());
}

void tst_CustomerOrder::closedOrderShowsItsDelivery()
{
    Responders responders;
    frmOR_CustomerOrder window;
    QVERIFY(showActive(window));
    // G1's OutOrderID shows as soon as the window opens.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("sspOutOrderID"))->text(),
             QStringLiteral("Q9"));
    press(window, Qt::Key_F2);
    QVERIFY(window.isEditing());
    // Typing 1 on the quantity cell starts its editor, and Return in that box commits the new
    // quantity.
    keyOnGrid(window, 1, 4, Qt::Key_1);
    QTest::keyClick(box(window, "txtBuffQty"), Qt::Key_Return);
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    // The delivery's hold on the order stays as it was.
    QCOMPARE(StoredRows(QStringLiteral(
                 "SELECT OutOrderID, IsCompleteOutOrder, Qty FROM [OR_HeadCustomerOrder] AS H "
                 "INNER JOIN [OR_DetailCustomerOrder] AS D ON H.OrderID = D.OrderID")),
             QStringList{"Q9|1|1"});
}

QTEST_MAIN(tst_CustomerOrder)
#include "tst_customerorder.moc"
