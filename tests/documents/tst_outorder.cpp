// The delivery window: the customer, then one of its open orders copied in; the order taken
// over on save and given back on nullify; lines by hand; the order box's checks.
#include "base/modMain.h"
#include "data/modDB.h"
#include "documents/frmOR_OutOrder.h"
#include "tests/documents/DocumentTest.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"

#include <QLabel>

using namespace DocumentTest;
using namespace MasterDataTest;

class tst_OutOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void oneOpenOrderIsTakenOver();
    void choiceAmongOpenOrders();
    void linesByHand();
    void orderBoxChecks_data();
    void orderBoxChecks();

private:
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

QString order(const QString &id)
{
    return modDB::GetString(
        QStringLiteral("SELECT CAST(IsCompleteOutOrder AS VARCHAR(1)) + '|' + "
                       "ISNULL(OutOrderID, '') FROM [OR_HeadCustomerOrder] WHERE OrderID = '") +
        id + QStringLiteral("'"));
}

} // namespace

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
    modMain::FixedLengthProductID = 4;
    modMain::FixedLengthCustomerID = 4;
    modMain::SystemDefaultUnitID = 5;
    modMain::UnitSeparateString = QStringLiteral("/");
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
}

void tst_OutOrder::oneOpenOrderIsTakenOver()
{
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    PickerAnswer answer({QStringLiteral("C001")});
    press(window, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(answer.shown.size(), 1); // the customer's single order needs no choosing
    QCOMPARE(text(window, "txtCustomerOrderID"), QStringLiteral("G1"));
    // Columns: code, unit, price, ordered, delivered, amount; the inactive line stays behind.
    const std::initializer_list<int> cols = {0, 2, 4, 5, 7, 8};
    QCOMPARE(cells(window, 2, cols), (QStringList{"P001", "台斤", "30", "12/8", "12/8", "375"}));
    QCOMPARE(cells(window, 3, cols), (QStringList{"P003", "箱", "1,250", "2", "2", "2,500"}));
    QVERIFY(grid(window)->textMatrix(4, 0).isEmpty());
    QCOMPARE(grid(window)->rows(), 5);
    QCOMPARE(grid(window)->textMatrix(1, 8), QStringLiteral("2875"));

    grid(window)->setTextMatrix(3, 7, QStringLiteral("0")); // delivered none: left out
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    const QString number = window.orderID();
    QCOMPARE(modDB::GetString(QStringLiteral(
                 "SELECT GROUP_CONCAT(ItemNo || ':' || ProductID || ':' || Price || ':' "
                 "|| Qty || ':' || CurrentOrdQty, ' ') FROM [OR_DetailOutOrder]")),
             QStringLiteral("1:P001:30:12.5:12.5"));
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT CustomerOrderID FROM [OR_HeadOutOrder]")),
             QStringLiteral("G1"));
    QCOMPARE(order(QStringLiteral("G1")), QStringLiteral("1|") + number);

    button(window, "Nullify")->trigger(); // the order is open again
    QCOMPARE(responders.boxes.last().prompt,
             QStringLiteral("已作廢單據編號 [") + number + QStringLiteral("] "));
    QCOMPARE(order(QStringLiteral("G1")), QStringLiteral("0|"));
    QVERIFY(window.isNullified());
    QCOMPARE(window.orderID(), number);
    QVERIFY(responders.reports.isEmpty());
}

void tst_OutOrder::choiceAmongOpenOrders()
{
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    {
        PickerAnswer answer({QStringLiteral("C002"), QStringLiteral("G3")});
        press(window, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(answer.shown.size(), 2);
        QCOMPARE(answer.shown.at(1), QStringLiteral("frmAP_ModSelectItem|選擇客戶訂購單"));
    }
    QCOMPARE(text(window, "txtCustomerOrderID"), QStringLiteral("G3"));
    QCOMPARE(grid(window)->textMatrix(2, 0), QStringLiteral("P003"));

    PickerAnswer closed({QString()}); // closing the picker with orders on offer changes nothing
    window.findChild<QPushButton *>(QStringLiteral("cmdSelectCustomerOrder"))->click();
    QCOMPARE(closed.shown.size(), 1);
    QCOMPARE(text(window, "txtCustomerOrderID"), QStringLiteral("G3"));
    QCOMPARE(grid(window)->textMatrix(2, 0), QStringLiteral("P003"));
}

void tst_OutOrder::linesByHand()
{
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    PickerAnswer answer({QStringLiteral("C003")});
    press(window, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(answer.shown.size(), 1); // no open order: no order picker, an empty grid
    QVERIFY(text(window, "txtCustomerOrderID").isEmpty());
    FlexGrid *flex = grid(window);
    flex->setCurrentCell(2, 0);
    QTest::keyClick(flex, Qt::Key_P);
    QLineEdit *code = box(window, "txtBuffProductID");
    QTest::keyClicks(code, QStringLiteral("003"));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(cells(window, 2, {1, 2, 4, 5, 6}), (QStringList{"香蕉", "箱", "1,250", "", "0"}));
    QCOMPARE(flex->col(), 7);
    QTest::keyClick(flex, Qt::Key_3);
    QTest::keyClick(box(window, "txtBuffQty"), Qt::Key_Return);
    QCOMPARE(flex->textMatrix(2, 8), QStringLiteral("3,750"));
    QCOMPARE(flex->col(), 9); // on to the note of the same line
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(modDB::GetString(
                 QStringLiteral("SELECT Price || ':' || Qty || ':' || IFNULL(CurrentOrdQty, '-') "
                                "FROM [OR_DetailOutOrder]")),
             QStringLiteral("1250:3:-"));
    QCOMPARE(modDB::GetString(
                 QStringLiteral("SELECT IFNULL(CustomerOrderID, '') FROM [OR_HeadOutOrder]")),
             QString());
}

void tst_OutOrder::orderBoxChecks_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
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
        press(window, Qt::Key_N, Qt::ControlModifier);
    }
    QLineEdit *orderBox = box(window, "txtCustomerOrderID");
    orderBox->setFocus();
    orderBox->setText(number);
    QTest::keyClick(orderBox, Qt::Key_Return);
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, message);
    QCOMPARE(responders.boxes.at(0).title, QStringLiteral("客戶訂購單據代碼欄位檢核"));
    QCOMPARE(grid(window)->textMatrix(2, 0), QStringLiteral("P001")); // the lines of G1 stay
}

QTEST_MAIN(tst_OutOrder)
#include "tst_outorder.moc"
