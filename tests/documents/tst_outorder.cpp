// The delivery window: the customer, then one of its open orders copied in; the order taken
// over on save and given back on nullify; lines by hand; the order box's checks.
#include "base/modMain.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "documents/frmOR_OutOrder.h"
#include "tests/documents/DocumentTest.h"
#include "tests/support/Responders.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QLabel>

using namespace DocumentTest;
using namespace MasterDataTest;

class tst_OutOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init before each test function and cleanup after it, so every test starts from a
    // newly made TestDatabase holding only the rows init inserts.
    void init();
    void cleanup() { m_db.reset(); }
    void oneOpenOrderIsTakenOver();
    void choiceAmongOpenOrders();
    void linesByHand();
    void orderBoxChecks_data();
    void orderBoxChecks();
    void nothingToDeliverIsRefused_data();
    void nothingToDeliverIsRefused();
    void anotherCustomerDropsTheCopy();
    void anotherOrderNumberCopiesThatOrder();
    void productTypedOverACopiedLine();
    void emptiedOrderBoxIsRefused();
    void orderChangedMeanwhileStoresNothing_data();
    void orderChangedMeanwhileStoresNothing();
    void saveNeedsItsCustomer_data();
    void saveNeedsItsCustomer();
    void weighedProductIsPricedPerLineUnit();
    void copyTotalIsTheRoundedSum();
    void orderLinesChangedAfterTheCopy_data();
    void orderLinesChangedAfterTheCopy();
    void deliveredQuantity_data();
    void deliveredQuantity();
    void nullifiedElsewhereKeepsItsNullifier();

private:
    // Owned by the fixture. Made in init and reset in cleanup, so nothing a test saves is seen by
    // the next test.
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// Reads back one customer order as the tests compare it: its completion flag, then the number of
// the delivery that took it over, joined by '|'. An open order reads "0|" and a taken-over one
// "1|" plus the delivery number. ISNULL turns a NULL flag, as on G3, into 0.
QString order(const QString &id)
{
    // The id is pasted into the SQL text. Callers pass only fixed order numbers such as G1.
    return StoredRows(QStringLiteral("SELECT ISNULL(IsCompleteOutOrder, 0), OutOrderID "
                                     "FROM [OR_HeadCustomerOrder] WHERE OrderID = '") +
                      id + QStringLiteral("'"))
        .value(0);
}

} // namespace

// Every test function gets a new database with the same customers, products and orders, and the
// same modMain settings.
void tst_OutOrder::init()
{
    m_db = std::make_unique<TestDatabase>();
    // C001 has one open order, C002 two (one of them nullified, one taken over elsewhere), C003
    // none.
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID) VALUES "
        "('C001', '好市場', 5), ('C002', '大飯店', 5), ('C003', '小吃店', 5);"
        "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID, Price, Cost) VALUES "
        "('P001', '高麗菜', 5, 30, 20), ('P003', '香蕉', 10, 1250, 400);"
        "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active, "
        "IsCompleteOutOrder) VALUES "
        "('G1', '2026-12-01 00:00:00', 'C001', 1, 0), ('G2', '2026-12-02 00:00:00', 'C002', 1, 0),"
        "('G3', '2026-12-03 00:00:00', 'C002', 1, NULL), ('G4', '2026-12-03 00:00:00', 'C002', 0, "
        "0),"
        "('G5', '2026-12-03 00:00:00', 'C002', 1, 1);"
        "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
        "ItemActive) VALUES "
        "('G1', 1, 'P001', 5, 12.5, 1), ('G1', 2, 'P003', 10, 2, 1), ('G1', 3, 'P003', 10, 9, 0),"
        "('G2', 1, 'P001', 5, 1, 1), ('G3', 1, 'P003', 10, 1, 1), ('G4', 1, 'P003', 10, 1, 1),"
        "('G5', 1, 'P003', 10, 1, 1);"));
    // Every customer and product code in init has four characters, matching these lengths. G3's
    // NULL completion flag still counts as open: choiceAmongOpenOrders picks it, and order() reads
    // it as 0.
    modMain::FixedLengthProductID = 4;
    modMain::FixedLengthCustomerID = 4;
    // Unit 5 is the default unit and the unit of the customers and of P001. The tests show it as
    // 台斤, and unit 10 as 箱.
    modMain::SystemDefaultUnitID = 5;
    // Separates catties from 兩 in shown quantities. 12.5 catties shows as 12/8 because half a
    // catty is 8 of its 16 兩.
    modMain::UnitSeparateString = QStringLiteral("/");
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
}

void tst_OutOrder::oneOpenOrderIsTakenOver()
{
    // Collects the message boxes and reports the window raises. Tests read boxes.last().prompt to
    // learn how a save or nullify ended.
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    // Answers the pickers in order; here only the customer picker, with C001. shown records each
    // picker that opened.
    PickerAnswer answer({QStringLiteral("C001")});
    // Ctrl+N starts a new delivery. The customer picker comes first, and G1 is then copied without
    // a second picker.
    press(window, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(answer.shown.size(), 1); // the customer's single order needs no choosing
    QCOMPARE(text(window, "txtCustomerOrderID"), QStringLiteral("G1"));
    // Columns: code, unit, price, ordered, delivered, amount; the inactive line stays behind.
    const std::initializer_list<int> cols = {0, 2, 4, 5, 7, 8};
    // Row 2 is G1's first line: 12.5 catties at 30 gives 375, and the ordered and delivered
    // columns both start at 12/8.
    QCOMPARE(cells(window, 2, cols), (QStringList{"P001", "台斤", "30", "12/8", "12/8", "375"}));
    // Two boxes at 1,250 give 2,500. Line prices and amounts carry thousands separators.
    QCOMPARE(cells(window, 3, cols), (QStringList{"P003", "箱", "1,250", "2", "2", "2,500"}));
    // G1's third line has ItemActive 0, so row 4 stays the empty row after the two copied lines.
    QVERIFY(grid(window)->textMatrix(4, 0).isEmpty());
    QCOMPARE(grid(window)->rows(), 5);
    // Row 1 holds the total of the amounts: 375 + 2500 = 2875, shown here without a separator.
    QCOMPARE(grid(window)->textMatrix(1, 8), QStringLiteral("2875"));

    // Clearing the delivered quantity of the P003 line means only the P001 line is stored on save.
    grid(window)->setTextMatrix(3, 7, QString()); // nothing to deliver: left out
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    const QString number = window.orderID();
    // StoredLine joins columns with ':' and rows with a space. The kept line becomes ItemNo 1 with
    // delivered and ordered quantity both 12.5.
    QCOMPARE(StoredLine(QStringLiteral("SELECT ItemNo, ProductID, Price, Qty, CurrentOrdQty "
                                       "FROM [OR_DetailOutOrder] ORDER BY ItemNo")),
             QStringLiteral("1:P001:30:12.5:12.5"));
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT CustomerOrderID FROM [OR_HeadOutOrder]")),
             QStringLiteral("G1"));
    // Saving takes G1 over: its flag becomes 1 and it records the new delivery's number.
    QCOMPARE(order(QStringLiteral("G1")), QStringLiteral("1|") + number);

    button(window, "Nullify")->trigger(); // the order is open again
    QCOMPARE(responders.boxes.last().prompt,
             QStringLiteral("已作廢單據編號 [") + number + QStringLiteral("] "));
    // Nullifying sets the flag back to 0 and empties the delivery number, so G1 can be delivered
    // again.
    QCOMPARE(order(QStringLiteral("G1")), QStringLiteral("0|"));
    QVERIFY(window.isNullified());
    // The nullified delivery keeps its number and stays in the window.
    QCOMPARE(window.orderID(), number);
    QVERIFY(responders.reports.isEmpty());
}

// C002's orders G2 and G3 are both open, so a second picker asks which one to copy.
void tst_OutOrder::choiceAmongOpenOrders()
{
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    {
        // The first answer picks the customer and the second picks order G3 from the order picker.
        PickerAnswer answer({QStringLiteral("C002"), QStringLiteral("G3")});
        press(window, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(answer.shown.size(), 2);
        // A picker is identified by its form name and its title joined by '|'.
        QCOMPARE(answer.shown.at(1), QStringLiteral("frmAP_ModSelectItem|選擇客戶訂購單"));
    }
    QCOMPARE(text(window, "txtCustomerOrderID"), QStringLiteral("G3"));
    QCOMPARE(grid(window)->textMatrix(2, 0), QStringLiteral("P003"));

    // An empty answer stands for the picker being closed without a choice.
    PickerAnswer closed({QString()}); // closing the picker with orders on offer changes nothing
    // This button opens the order picker again for the same customer.
    window.findChild<QPushButton *>(QStringLiteral("cmdSelectCustomerOrder"))->click();
    QCOMPARE(closed.shown.size(), 1);
    QCOMPARE(text(window, "txtCustomerOrderID"), QStringLiteral("G3"));
    QCOMPARE(grid(window)->textMatrix(2, 0), QStringLiteral("P003"));
}

// A delivery for a customer without open orders, with its line typed in.
void tst_OutOrder::linesByHand()
{
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    PickerAnswer answer({QStringLiteral("C003")});
    press(window, Qt::Key_N, Qt::ControlModifier);
    // Only the customer picker is shown, because C003 has no open order to choose from.
    QCOMPARE(answer.shown.size(), 1); // no open order: no order picker, an empty grid
    QVERIFY(text(window, "txtCustomerOrderID").isEmpty());
    FlexGrid *flex = grid(window);
    // On the product column, the P key opens the product editor with the P already in it, so
    // typing 003 makes P003.
    flex->setCurrentCell(2, 0);
    QTest::keyClick(flex, Qt::Key_P);
    QLineEdit *code = box(window, "txtBuffProductID");
    QTest::keyClicks(code, QStringLiteral("003"));
    QTest::keyClick(code, Qt::Key_Return);
    // The product's name, unit and price are filled in. The ordered quantity stays empty because
    // the line comes from no order.
    QCOMPARE(cells(window, 2, {1, 2, 4, 5, 6}), (QStringList{"香蕉", "箱", "1,250", "", "0"}));
    // After the product, the cursor moves to the delivered quantity.
    QCOMPARE(flex->col(), 7);
    // The key 3 opens the quantity editor with 3 typed. Enter then gives 3 boxes at 1,250, which
    // is 3,750.
    QTest::keyClick(flex, Qt::Key_3);
    QTest::keyClick(box(window, "txtBuffQty"), Qt::Key_Return);
    QCOMPARE(flex->textMatrix(2, 8), QStringLiteral("3,750"));
    QCOMPARE(flex->col(), 9); // on to the note of the same line
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    // No ordered quantity: Null, read as empty.
    QCOMPARE(
        StoredLine(QStringLiteral("SELECT Price, Qty, CurrentOrdQty FROM [OR_DetailOutOrder]")),
        QStringLiteral("1250:3:"));
    // With nothing copied, the delivery names no customer order.
    QCOMPARE(StoredLine(QStringLiteral("SELECT CustomerOrderID FROM [OR_HeadOutOrder]")),
             QString());
}

// Order numbers the order box must refuse: G9 does not exist, G4 has Active 0, and G2 belongs to
// C002 rather than C001.
void tst_OutOrder::orderBoxChecks_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    // The messages use \r\n line breaks; each row adds its own ending to this shared start.
    const QString head = QStringLiteral("客戶訂購單之單據代碼不正確\r\n\r\n此「單據代碼： ");
    QTest::newRow("unknown") << "G9"
                             << head + QStringLiteral("G9 」不存在，或者已作廢\r\n請重新輸入");
    QTest::newRow("nullified") << "G4"
                               << head + QStringLiteral("G4 」不存在，或者已作廢\r\n請重新輸入");
    QTest::newRow("another customer's")
        << "G2"
        << head + QStringLiteral("G2 "
                                 "」不屬於目前所選定的客戶\r\n目前的單據客戶代碼：C001\r\n客戶訂購"
                                 "單客戶代碼：C002");
}

void tst_OutOrder::orderBoxChecks()
{
    QFETCH(QString, number);
    QFETCH(QString, message);
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    {
        PickerAnswer answer({QStringLiteral("C001")});
        // The customer C001 is picked and G1 copied before the order box is retyped.
        press(window, Qt::Key_N, Qt::ControlModifier);
    }
    QLineEdit *orderBox = box(window, "txtCustomerOrderID");
    orderBox->setFocus();
    orderBox->setText(number);
    QTest::keyClick(orderBox, Qt::Key_Return);
    // Exactly one box is raised, the refusal, and nothing is saved or copied.
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, message);
    QCOMPARE(responders.boxes.at(0).title, QStringLiteral("客戶訂購單據代碼欄位檢核"));
    // The refused number does not clear the lines already copied from G1.
    QCOMPARE(grid(window)->textMatrix(2, 0), QStringLiteral("P001")); // the lines of G1 stay
}

namespace {

// The table name is pasted into the SQL. Callers pass only fixed table names.
qint32 count(const char *table)
{
    return modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [") + QLatin1String(table) +
                          QStringLiteral("]"));
}

// Ctrl+N with the customer picked; its single open order is copied at once.
void addFor(QWidget &window, const QString &customer)
{
    // The answer lives only until addFor returns, so it answers just the pickers opened by this
    // Ctrl+N.
    PickerAnswer answer({customer});
    press(window, Qt::Key_N, Qt::ControlModifier);
}

// Clears the box and types the new text as key presses, the same way a user would. With empty text
// the box is left empty.
void retype(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

} // namespace

// Row 2 holds the catty line P001 and row 3 the box line P003. Each row gets a zero and a negative
// delivered quantity, and -2/8 means minus 2 兩.
void tst_OutOrder::nothingToDeliverIsRefused_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("product");
    QTest::newRow("catty zero") << 2 << "0"
                                << "高麗菜";
    QTest::newRow("catty negative") << 2 << "-2/8"
                                    << "高麗菜";
    QTest::newRow("box zero") << 3 << "0"
                              << "香蕉";
    QTest::newRow("box negative") << 3 << "-1"
                                  << "香蕉";
}

void tst_OutOrder::nothingToDeliverIsRefused()
{
    QFETCH(int, row);
    QFETCH(QString, quantity);
    QFETCH(QString, product);
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    addFor(window, QStringLiteral("C001"));
    // Enter on the delivered column of the row opens the quantity editor.
    keyOnGrid(window, row, 7, Qt::Key_Return);
    QLineEdit *editor = box(window, "txtBuffQty");
    editor->setText(quantity);
    QTest::keyClick(editor, Qt::Key_Return);
    press(window, Qt::Key_S, Qt::ControlModifier);
    // The save stops at the first wrong line with a single box that names the product and repeats
    // the typed quantity.
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, QStringLiteral("單據明細不正確\r\n\r\n產品名稱：") +
                                                product + QStringLiteral("\r\n「出貨量：") +
                                                quantity + QStringLiteral("」不得小於零"));
    // No delivery is stored, and G1 stays open.
    QCOMPARE(count("OR_HeadOutOrder"), 0);
    QCOMPARE(order(QStringLiteral("G1")), QStringLiteral("0|"));
}

// Typing another customer over a copied order drops the copy: nothing of G1 goes to C003.
void tst_OutOrder::anotherCustomerDropsTheCopy()
{
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    addFor(window, QStringLiteral("C001"));
    QCOMPARE(grid(window)->textMatrix(2, 0), QStringLiteral("P001"));
    // The new customer has no open order, so the order box and grid are cleared rather than kept
    // from G1.
    retype(box(window, "txtCustomerID"), QStringLiteral("C003"));
    QVERIFY(text(window, "txtCustomerOrderID").isEmpty());
    QVERIFY(grid(window)->textMatrix(2, 0).isEmpty());
    press(window, Qt::Key_S, Qt::ControlModifier);
    // The save finds no valid line and refuses before writing anything.
    QCOMPARE(responders.boxes.last().prompt,
             QStringLiteral("單據明細不正確\r\n\r\n不存在任何有效的明細資料"));
    QCOMPARE(count("OR_HeadOutOrder"), 0);
    QCOMPARE(order(QStringLiteral("G1")), QStringLiteral("0|"));
}

// Another order number typed over a copy, and left with Tab, copies that order.
void tst_OutOrder::anotherOrderNumberCopiesThatOrder()
{
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    {
        // C002 and G3 are chosen first, so the order box is later retyped over a copy of G3.
        PickerAnswer answer({QStringLiteral("C002"), QStringLiteral("G3")});
        press(window, Qt::Key_N, Qt::ControlModifier);
    }
    QCOMPARE(cells(window, 2, {0, 7}), (QStringList{"P003", "1"}));
    QLineEdit *orderBox = box(window, "txtCustomerOrderID");
    retype(orderBox, QStringLiteral("G2"));
    // Leaving the box with Tab, not only Enter, copies the typed order.
    QTest::keyClick(orderBox, Qt::Key_Tab);
    QCOMPARE(cells(window, 2, {0, 7}), (QStringList{"P001", "1"}));
    // G2 has a single line, and G3's line is not kept beside it.
    QVERIFY(grid(window)->textMatrix(3, 0).isEmpty());
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    const QString number = window.orderID();
    // Only G2 is taken over. G3 reads "0|" through order()'s ISNULL, although its flag is still
    // NULL.
    QCOMPARE(order(QStringLiteral("G2")), QStringLiteral("1|") + number);
    QCOMPARE(order(QStringLiteral("G3")), QStringLiteral("0|"));
    QCOMPARE(StoredLine(QStringLiteral("SELECT ProductID, Qty FROM [OR_DetailOutOrder]")),
             QStringLiteral("P001:1"));
}

// A product typed over a copied line makes it a line entered by hand, without an ordered quantity.
void tst_OutOrder::productTypedOverACopiedLine()
{
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    PickerAnswer answer({QStringLiteral("C001")});
    press(window, Qt::Key_N, Qt::ControlModifier);
    FlexGrid *flex = grid(window);
    // Row 3 holds the copied P003 line.
    flex->setCurrentCell(3, 0);
    QTest::keyClick(flex, Qt::Key_P);
    QLineEdit *code = box(window, "txtBuffProductID");
    QVERIFY(code->isVisible());
    // Selecting all before typing makes the typed code replace P003.
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("P001"));
    QTest::keyClick(code, Qt::Key_Return);
    // The line takes P001's unit 台斤 and loses its ordered quantity, while the delivered 2 stays.
    QCOMPARE(cells(window, 3, {0, 2, 5, 7}), (QStringList{"P001", "台斤", "", "2"}));
    QCOMPARE(cells(window, 2, {0, 5}), (QStringList{"P001", "12/8"})); // the untouched line keeps it
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(StoredLine(QStringLiteral("SELECT ItemNo, ProductID, Qty, CurrentOrdQty "
                                       "FROM [OR_DetailOutOrder] ORDER BY ItemNo")),
             QStringLiteral("1:P001:12.5:12.5 2:P001:2:"));
}

void tst_OutOrder::emptiedOrderBoxIsRefused()
{
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    addFor(window, QStringLiteral("C001"));
    QLineEdit *orderBox = box(window, "txtCustomerOrderID");
    // An empty order number no longer matches the order the lines came from.
    retype(orderBox, QString());
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt,
             QStringLiteral("「訂單編號：」不正確\r\n\r\n明細並非複製自此客戶訂購單\r\n"
                            "請在訂單編號按 Enter 重新複製"));
    // The refusal puts focus back in the order box, where Enter would copy again.
    QCOMPARE(QApplication::focusWidget(), orderBox);
    QCOMPARE(count("OR_HeadOutOrder"), 0);
    QCOMPARE(order(QStringLiteral("G1")), QStringLiteral("0|"));
}

void tst_OutOrder::orderChangedMeanwhileStoresNothing_data()
{
    // change is an SQL UPDATE to which the test appends G1's WHERE clause. after is what order()
    // must read once the save is refused, which is the other workstation's state, left as it was.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("after");
    QTest::newRow("taken over by another workstation")
        << "UPDATE OR_HeadCustomerOrder SET IsCompleteOutOrder = 1, OutOrderID = 'Q-OTHER'"
        << "1|Q-OTHER";
    QTest::newRow("nullified") << "UPDATE OR_HeadCustomerOrder SET Active = 0"
                               << "0|";
    QTest::newRow("moved to another customer")
        << "UPDATE OR_HeadCustomerOrder SET CustomerID = 'C002'"
        << "0|";
}

// Between the copy and the save another workstation changes the order: the save is refused
// inside its transaction and stores nothing.
void tst_OutOrder::orderChangedMeanwhileStoresNothing()
{
    QFETCH(QString, change);
    QFETCH(QString, after);
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    addFor(window, QStringLiteral("C001"));
    QCOMPARE(text(window, "txtCustomerOrderID"), QStringLiteral("G1"));
    // Runs after the copy and before Ctrl+S, the way another workstation's change would arrive.
    m_db->exec(change + QStringLiteral(" WHERE OrderID = 'G1';"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt,
             QStringLiteral("客戶訂購單之單據代碼不正確\r\n\r\n此「單據代碼： G1 」"
                            "已由其他送貨單出貨、已作廢，或者不屬於目前所選定的客戶\r\n"
                            "送貨單並未儲存"));
    QVERIFY(responders.reports.isEmpty());
    // The window stays in editing, so the delivery can still be corrected and saved.
    QVERIFY(window.isEditing());
    QCOMPARE(count("OR_HeadOutOrder"), 0);
    QCOMPARE(count("OR_DetailOutOrder"), 0);
    QCOMPARE(order(QStringLiteral("G1")), after);
    // After the refusal no transaction is left open.
    QCOMPARE(modConn::TransactionDepth, 0);
}

void tst_OutOrder::saveNeedsItsCustomer_data()
{
    QTest::addColumn<QString>("code");
    // An empty customer code and an unknown one are both refused on save.
    QTest::newRow("empty") << "";
    QTest::newRow("unknown") << "C999";
}

void tst_OutOrder::saveNeedsItsCustomer()
{
    QFETCH(QString, code);
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    // The customer picker is closed without an answer, so nothing is copied.
    addFor(window, QString()); // the customer picker closed
    QLineEdit *customer = box(window, "txtCustomerID");
    retype(customer, code);
    // typeLine types the product on row 2 and presses 2 for its quantity, so the save has a valid
    // line and only the customer is wrong.
    typeLine(window, 2, QStringLiteral("P003"), Qt::Key_2);
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt,
             QStringLiteral("「客戶代碼：") + code + QStringLiteral("」不正確\r\n\r\n請重新輸入"));
    // The refusal puts focus on the customer box.
    QCOMPARE(QApplication::focusWidget(), customer);
    QCOMPARE(count("OR_HeadOutOrder"), 0);
}

// A product sold by the kilogram on a catty customer's line is priced per catty, as an
// order's copy prices it.
void tst_OutOrder::weighedProductIsPricedPerLineUnit()
{
    // P005 is priced 50 per kilogram, in unit 1. A catty is 0.6 kg, so its price per catty is 30.
    m_db->exec(QStringLiteral("INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID, "
                              "Price, Cost) VALUES ('P005', '香菇', 1, 50, 34);"));
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    addFor(window, QStringLiteral("C003"));
    typeLine(window, 2, QStringLiteral("P005"), Qt::Key_2);
    // On C003's catty line the unit is 台斤, the price 30, and 2 catties give 60.
    QCOMPARE(cells(window, 2, {2, 4, 7, 8}), (QStringList{"台斤", "30", "2", "60"}));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    // The line is stored in the catty unit 5 at the converted price 30.
    QCOMPARE(StoredLine(
                 QStringLiteral("SELECT MeasurementUnitID, Price, Qty FROM [OR_DetailOutOrder]")),
             QStringLiteral("5:30:2"));
}

// Two quarter-catty lines at 30: 7.5 each, shown rounded; the total is 15, not 8 + 8.
void tst_OutOrder::copyTotalIsTheRoundedSum()
{
    // G6 has two lines of a quarter catty of P001, which shows as 0/4.
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID) VALUES "
        "('C004', '麵店', 5);"
        "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active, "
        "IsCompleteOutOrder) VALUES ('G6', '2026-12-04 00:00:00', 'C004', 1, 0);"
        "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
        "ItemActive) VALUES ('G6', 1, 'P001', 5, 0.25, 1), ('G6', 2, 'P001', 5, 0.25, 1);"));
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    addFor(window, QStringLiteral("C004"));
    QCOMPARE(cells(window, 2, {4, 7}), (QStringList{"30", "0/4"}));
    // The total sums the unrounded amounts, 7.5 + 7.5, and is then rounded.
    QCOMPARE(grid(window)->textMatrix(1, 8), QStringLiteral("15"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    // Reloading the stored delivery gives the same total.
    QCOMPARE(grid(window)->textMatrix(1, 8), QStringLiteral("15")); // as stored
}

void tst_OutOrder::orderLinesChangedAfterTheCopy_data()
{
    // change is applied to G1's lines after the copy. copiedAgain lists ProductID:Qty by ItemNo as
    // stored after the copy is made again.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("copiedAgain"); // the delivered lines after copying again
    QTest::newRow("a quantity")
        << "UPDATE OR_DetailCustomerOrder SET Qty = 30 WHERE OrderID = 'G1' AND ItemNo = 1"
        << "P001:30 P003:2";
    QTest::newRow("a line added")
        << "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, "
           "Qty, ItemActive) VALUES ('G1', 4, 'P001', 5, 5, 1)"
        << "P001:12.5 P003:2 P001:5";
    // With ItemNo 2 inactive, only the P001 line is copied again.
    QTest::newRow("a line taken away")
        << "UPDATE OR_DetailCustomerOrder SET ItemActive = 0 WHERE OrderID = 'G1' AND ItemNo = 2"
        << "P001:12.5";
}

// The order's lines change at another workstation after the delivery copied them: the save is
// refused, naming the order, rather than closing an order whose changes were never delivered;
// Enter in the order box copies it again and the save goes through.
void tst_OutOrder::orderLinesChangedAfterTheCopy()
{
    QFETCH(QString, change);
    QFETCH(QString, copiedAgain);
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    addFor(window, QStringLiteral("C001"));
    // The change reaches the database while the copy is still in the window.
    m_db->exec(change + QLatin1Char(';'));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt,
             QStringLiteral("客戶訂購單 [G1] 在複製明細之後已被修改\r\n\r\n"
                            "請在訂單編號按 Enter 重新複製明細\r\n送貨單並未儲存"));
    // The delivery stays in editing, and G1 stays open.
    QVERIFY(window.isEditing());
    QCOMPARE(count("OR_HeadOutOrder"), 0);
    QCOMPARE(order(QStringLiteral("G1")), QStringLiteral("0|"));

    QLineEdit *orderBox = box(window, "txtCustomerOrderID");
    orderBox->setFocus();
    // Enter in the order box copies G1 again with its changed lines, and the next save is
    // accepted.
    QTest::keyClick(orderBox, Qt::Key_Return);
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(StoredLine(QStringLiteral("SELECT ProductID, Qty FROM [OR_DetailOutOrder] "
                                       "ORDER BY ItemNo")),
             copiedAgain);
    // The accepted save takes G1 over with the window's delivery number.
    QCOMPARE(order(QStringLiteral("G1")), QStringLiteral("1|") + window.orderID());
    QVERIFY(responders.reports.isEmpty());
}

void tst_OutOrder::deliveredQuantity_data()
{
    // stored is the Qty read back from the database. An empty value marks the rows whose save must
    // fail.
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored"); // empty: the save is refused
    QTest::newRow("kilograms take a point") << "C005" << "P005" << "9.5" << "9.5" << "9.5";
    // 3 catties and 4 兩 show as 3/4 and are stored as 3 + 4/16 = 3.25.
    QTest::newRow("catties in words") << "C003" << "P001" << "3斤4兩" << "3/4" << "3.25";
    // Dashes are kept in the editor as typed but give no weight, so the save is refused.
    QTest::newRow("dashes after catties") << "C003" << "P001" << "11--" << "11--" << "";
    QTest::newRow("dashes alone") << "C003" << "P001" << "--" << "--" << "";
}

// A kilogram customer's weighed line takes a decimal point; a catty line takes 斤 and 兩; a
// quantity that reads as no weight is refused, and its line shows no amount.
void tst_OutOrder::deliveredQuantity()
{
    QFETCH(QString, customer);
    QFETCH(QString, product);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    // C005 uses unit 1, the kilogram, and so does P005. This makes a kilogram customer's weighed
    // line for the first row.
    m_db->exec(QStringLiteral("INSERT INTO BF_Customer (CustomerID, CustomerName, "
                              "MeasurementUnitID) VALUES ('C005', '素食館', 1);"
                              "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID, "
                              "Price, Cost) VALUES ('P005', '黑木耳', 1, 100, 60);"));
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    addFor(window, customer);
    // Quantity 1 gives the line an amount, so it can be seen whether the retyped quantity clears
    // it.
    typeLine(window, 2, product, Qt::Key_1);
    QVERIFY(!grid(window)->textMatrix(2, 8).isEmpty());
    keyOnGrid(window, 2, 7, Qt::Key_Return);
    QLineEdit *editor = box(window, "txtBuffQty");
    // Each character is sent as key text with no key code, so 斤, 兩 and the dashes reach the editor
    // as typed text.
    for (QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // The editor's own rewriting shows here, as when 3斤4兩 becomes 3/4.
    QCOMPARE(editor->text(), shown);
    QTest::keyClick(editor, Qt::Key_Return);
    press(window, Qt::Key_S, Qt::ControlModifier);
    if (stored.isEmpty()) {
        // A quantity with no weight leaves the line without an amount, and the box ends with the
        // refusal.
        QVERIFY(grid(window)->textMatrix(2, 8).isEmpty());
        QVERIFY(responders.boxes.last().prompt.endsWith(QStringLiteral(" 」輸入不正確")));
        QCOMPARE(count("OR_HeadOutOrder"), 0);
        return;
    }
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    // Qty is read back as text, so 3.25 and 9.5 are compared as strings.
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT Qty FROM [OR_DetailOutOrder]")), stored);
}

// Another workstation nullified the delivery first: a second nullify says who did, keeps that
// nullifier and gives nothing back twice.
void tst_OutOrder::nullifiedElsewhereKeepsItsNullifier()
{
    // The user whose name the refusal shows as the one who nullified.
    m_db->exec(QStringLiteral("INSERT INTO BF_User (IdUser, NameUser, PWD) VALUES "
                              "('ANNA', '安娜', '');"));
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    addFor(window, QStringLiteral("C001"));
    // The save takes G1 over, and its number is kept for the nullify below.
    press(window, Qt::Key_S, Qt::ControlModifier);
    const QString number = window.orderID();
    // This stands in for another workstation: it nullifies the delivery as that user, gives G1
    // back, and lets a later delivery Q-NEXT take it over.
    m_db->exec(QStringLiteral("UPDATE OR_HeadOutOrder SET Active = 0, IdUserNullify = 'ANNA', "
                              "TimeNullify = '2026-12-01 08:00:00';"
                              "UPDATE OR_HeadCustomerOrder SET IsCompleteOutOrder = 0, "
                              "OutOrderID = '' WHERE OrderID = 'G1';"
                              "UPDATE OR_HeadCustomerOrder SET IsCompleteOutOrder = 1, "
                              "OutOrderID = 'Q-NEXT' WHERE OrderID = 'G1';"));
    // Nullifying a delivery that is already nullified is refused, and the refusal names who did
    // it.
    button(window, "Nullify")->trigger();
    QCOMPARE(responders.boxes.last().prompt,
             QStringLiteral("作廢失敗\r\n\r\n單據編號 [") + number +
                 QStringLiteral("] 已由「安娜」作廢，無須再次作廢"));
    // The first nullifier and its time stay as stored.
    QCOMPARE(
        StoredRows(QStringLiteral("SELECT IdUserNullify, TimeNullify FROM [OR_HeadOutOrder]")),
        QStringList{"ANNA|2026-12-01 08:00:00"});
    QCOMPARE(order(QStringLiteral("G1")), QStringLiteral("1|Q-NEXT")); // its next delivery's
    // The window still shows the delivery as nullified.
    QVERIFY(window.isNullified());
    QVERIFY(responders.reports.isEmpty());
}

// QTEST_MAIN makes the application object and runs the private slots. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_OutOrder)
#include "tst_outorder.moc"
