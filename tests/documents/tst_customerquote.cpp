// The quotation window: a price per product line, lines without a price left out, the
// customer's unit for weighed products, an empty row below a loaded quotation.
#include "base/modMain.h"
#include "data/modDB.h"
#include "documents/frmOR_CustomerQuote.h"
#include "tests/documents/DocumentTest.h"
#include "tests/support/Responders.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestDatabase.h"

using namespace DocumentTest;
using namespace MasterDataTest;

// Each test slot runs against a fresh database filled by init and dropped by cleanup, so no slot
// sees rows saved by another.
class tst_CustomerQuote : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void newQuotation();
    void noCustomerChosenStaysInAddMode();
    void noLineWithAPrice();

private:
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// Types a product code into a row and a price after it.
void typeLine(QWidget &window, int row, const QString &code, const QString &price)
{
    // The first letter is sent as a key on the grid cell, and the rest of the code is typed into
    // the product editor that key leaves open; for "P001", 'P' - 'A' is 15, so Key_A + 15 gives
    // Key_P and "001" follows, which holds only for codes starting with an upper-case A to Z.
    keyOnGrid(window, row, 0, Qt::Key(Qt::Key_A + code.at(0).unicode() - 'A'));
    QLineEdit *editor = box(window, "txtBuffProductID");
    QTest::keyClicks(editor, code.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // The price goes in the same way, its first digit as a key on the grid: for "0120" the 0 key
    // and then "120"; for "0" only the 0 key and Return, since mid(1) is empty; a price not
    // starting with a digit would give digitValue -1 and a wrong key.
    QTest::keyClick(grid(window), Qt::Key(Qt::Key_0 + price.at(0).digitValue()));
    QLineEdit *priceEditor = box(window, "txtBuffPrice");
    QTest::keyClicks(priceEditor, price.mid(1));
    QTest::keyClick(priceEditor, Qt::Key_Return);
}

} // namespace

void tst_CustomerQuote::init()
{
    m_db = std::make_unique<TestDatabase>();
    // The customer carries unit 1 while the products carry 5 and 10, so a stored unit of 1 can
    // only have come from the customer.
    m_db->exec(
        QStringLiteral("INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID) "
                       "VALUES ('C001', '好市場', 1);"
                       "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID) VALUES "
                       "('P001', '高麗菜', 5), ('P003', '香蕉', 10);"));
    // Both lengths match the four-character codes C001, P001 and P003 used in these tests.
    modMain::FixedLengthProductID = 4;
    modMain::FixedLengthCustomerID = 4;
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
}

void tst_CustomerQuote::newQuotation()
{
    Responders responders;
    frmOR_CustomerQuote window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("C001"));
    // Once a customer is taken, its box is locked and the date boxes open for the head.
    QVERIFY(!box(window, "txtCustomerID")->isEnabled());
    QVERIFY(box(window, "txtValidDateBegin")->isEnabled());
    typeLine(window, 1, QStringLiteral("P001"), QStringLiteral("0120"));
    // The price cell still shows the text as typed, leading zero included, while the stored price
    // below is 120.
    QCOMPARE(cells(window, 1, {2, 3, 4}), (QStringList{"公斤", "1", "0120"}));
    QCOMPARE(grid(window)->row(), 2);
    // After the price's Return the cursor waits in the product column of the next row.
    QCOMPARE(grid(window)->col(), 0); // no product on the next row yet
    typeLine(window, 2, QStringLiteral("P003"), QStringLiteral("0")); // no price: left out
    QCOMPARE(cells(window, 2, {2, 3}), (QStringList{"箱", "10"}));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    // Only one line is stored, with the customer's unit 1 rather than the product's 5; the P003
    // line with a zero price is absent, so the item numbers run from 1 without a gap.
    QCOMPARE(StoredLine(QStringLiteral("SELECT ItemNo, ProductID, MeasurementUnitID, Price "
                                       "FROM [OR_DetailCustomerQuote] ORDER BY ItemNo")),
             QStringLiteral("1:P001:1:120"));
    QCOMPARE(window.windowTitle(), QStringLiteral("客戶報價單：") + window.orderID() +
                                       QStringLiteral("（瀏覽模式／共 1 張單據）"));

    // Clearing the current index first forces a real change of selection, so the shown document is
    // read back from the database and not kept from the screen.
    QAbstractItemView *quotations = documentList(window); // loaded again: its line and one empty row
    quotations->setCurrentIndex(QModelIndex());
    quotations->setCurrentIndex(quotations->model()->index(0, 0));
    // Row 1 holds the stored line and row 2 the empty row for a new line.
    QCOMPARE(grid(window)->rows(), 3);
    QCOMPARE(cells(window, 1, {0, 4}), (QStringList{"P001", "120"}));
    QVERIFY(responders.reports.isEmpty());
}

void tst_CustomerQuote::noCustomerChosenStaysInAddMode()
{
    Responders responders;
    frmOR_CustomerQuote window;
    QVERIFY(showActive(window));
    // An empty customer code is given, so no customer is taken.
    addNew(window, QString());
    QVERIFY(window.isAddingNew());
    QVERIFY(box(window, "txtCustomerID")->isEnabled());
    QVERIFY(responders.boxes.isEmpty());
}

void tst_CustomerQuote::noLineWithAPrice()
{
    Responders responders;
    frmOR_CustomerQuote window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("C001"));
    // The only line has a zero price, so the quotation has no line worth saving.
    typeLine(window, 1, QStringLiteral("P003"), QStringLiteral("0"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt,
             QStringLiteral("單據明細不正確\r\n\r\n不存在任何有效的明細資料"));
    QVERIFY(window.isEditing());
    // The refused save writes no head row.
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [OR_HeadCustomerQuote]")), 0);
}

QTEST_MAIN(tst_CustomerQuote)
#include "tst_customerquote.moc"
