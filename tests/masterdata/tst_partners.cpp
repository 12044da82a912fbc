// Suppliers and customers: typed fixed-length codes, the combos documents take over, the
// short name filled from the name.
#include "base/modMain.h"
#include "data/modDB.h"
#include "masterdata/frmBF_Customer.h"
#include "masterdata/frmBF_Supplier.h"
#include "tests/masterdata/MasterDataTest.h"
#include "tests/support/PickerAnswer.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>

using namespace MasterDataTest;

// Each test gets a fresh TestDatabase seeded by init, together with the modMain settings that fix
// code lengths, the default unit and the login user.
class tst_Partners : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void supplierChecks_data();
    void supplierChecks();
    void newSupplierStartsFromDefaults();
    void modifyingKeepsCodeAndName();
    void supplierDeleteNamesTheSupplier();
    void customerCodeLength();
    void newCustomerIsStored();
    void existingCustomerCodeRefused();
    void deleteKeyOnTheCustomerList();
    void listedRecordThatCantBeRead_data();
    void listedRecordThatCantBeRead();
    void usedPartnersStay_data();
    void usedPartnersStay();
    void enterInTheOwnCodeBoxMovesOn_data();
    void enterInTheOwnCodeBoxMovesOn();

private:
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

QComboBox *combo(QWidget &window, const char *name) { return window.findChild<QComboBox *>(QLatin1String(name)); }

// Sets the text directly, without key events, so handlers that react to typed keys do not run.
// Codes entered this way can be lowercase or padded.
void setText(QWidget &window, const char *name, const QString &text)
{
    window.findChild<QLineEdit *>(QLatin1String(name))->setText(text);
}

} // namespace

void tst_Partners::init()
{
    m_db = std::make_unique<TestDatabase>();
    // Seeds two company titles, of which only id 2 has SystemDefault = 1. It also adds supplier
    // S001 with a VAT number and a note, supplier S002, and customer C0A1, whose code contains
    // letters.
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_SelfCompanyTitle (SelfCompanyID, CompanyName, SystemDefault) VALUES (1, '綠野', 0), (2, '青山', 1);"
        "INSERT INTO BF_Supplier (SupplierID, SupplierName, CompanyVAT, PaymentTypeID, MeasurementUnitID, SelfCompanyTitleID, Note) "
        "VALUES ('S001', '西螺菜農', '12345678', 4, 1, 1, '週一休'), ('S002', '永靖果園', '', 1, 5, 1, '');"
        "INSERT INTO BF_Customer (CustomerID, CustomerName, PaymentTypeID, MeasurementUnitID, SelfCompanyTitleID) "
        "VALUES ('C0A1', '好味餐廳', 4, 5, 2);"));
    // Both code lengths are fixed at 4. Unit 5 is the default for new partners, and ANN is the
    // user the tests expect in the audit columns.
    modMain::FixedLengthSupplierID = 4;
    modMain::FixedLengthCustomerID = 4;
    modMain::SystemDefaultUnitID = 5;
    modMain::IdUserLogin = QStringLiteral("ANN");
}

void tst_Partners::supplierChecks_data()
{
    // Each row fails exactly one save check. focus names the widget expected to hold focus after
    // the message.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("payment");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("empty code") << "" << "新農場" << 1
        << QStringLiteral("「廠商代碼：  」長度設定不正確\r\n\r\n系統限制廠商代碼長度固定為 4 碼") << "txtSupplierID";
    // Lowercase "s001" still matches S001, and the message names the existing supplier.
    QTest::newRow("code in use") << "s001" << "新農場" << 1
        << QStringLiteral("「廠商代碼： S001 」已有重複\r\n\r\n廠商名稱：西螺菜農") << "txtSupplierID";
    QTest::newRow("no name") << "S009" << "  " << 1 << QStringLiteral("「廠商名稱」尚未輸入\r\n\r\n請重新輸入") << "txtSupplierName";
    // The leading blank does not stop the match with S002.
    QTest::newRow("name in use") << "S009" << " 永靖果園" << 1
        << QStringLiteral(" 「供應廠商名稱： 永靖果園 」已有重複\r\n\r\n請重新輸入") << "txtSupplierName";
    // Index -1 leaves the payment combo with no selection.
    QTest::newRow("no payment type") << "S009" << "新農場" << -1
        << QStringLiteral("尚未設定「付款方式」\r\n\r\n請重新設定") << "cmbPaymentType";
}

void tst_Partners::supplierChecks()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(int, payment);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Responders responders;
    frmBF_Supplier window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_Insert);
    setText(window, "txtSupplierID", code);
    setText(window, "txtSupplierName", name);
    combo(window, "cmbPaymentType")->setCurrentIndex(payment);
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, message);
    QCOMPARE(responders.boxes.at(0).title, QStringLiteral("儲存檢查"));
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // Any failed check leaves the window in add mode.
    QVERIFY(window.isAddingNew());
}

void tst_Partners::newSupplierStartsFromDefaults()
{
    Responders responders;
    frmBF_Supplier window;
    QVERIFY(showActive(window));
    // Ctrl+N puts focus on the supplier name, not on the code.
    press(window, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtSupplierName"));
    QCOMPARE(text(window, "txtSupplierID"), QString());
    QCOMPARE(text(window, "txtCompanyVAT"), QString());
    // The code and VAT boxes are cleared but the note is not. Payment starts unselected, the unit
    // is id 5 and the company is the SystemDefault one (id 2).
    QCOMPARE(text(window, "txtNote"), QStringLiteral("週一休")); // the note shown before stays
    QCOMPARE(combo(window, "cmbPaymentType")->currentIndex(), -1);
    QCOMPARE(combo(window, "cmbMeasurementUnit")->currentText(), QStringLiteral("台斤"));
    QCOMPARE(combo(window, "cmbSelfCompanyTitle")->currentText(), QStringLiteral("青山"));

    // A short name is preset to show that leaving the name in add mode overwrites it.
    setText(window, "txtSupplierNameShort", QStringLiteral("舊的"));
    type(window, QStringLiteral("hill farm co"));
    press(window, Qt::Key_Return); // leaving the name fills the short name
    QCOMPARE(text(window, "txtSupplierNameShort"), QStringLiteral("HILL"));
    window.findChild<QLineEdit *>(QStringLiteral("txtSupplierName"))->setFocus();
    press(window, Qt::Key_Home);
    // Left at position 0 of the name moves focus back to the code box.
    press(window, Qt::Key_Left); // from the start of the name back to the code
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtSupplierID"));
    type(window, QStringLiteral("s9 "));
    press(window, Qt::Key_Return);
    // Typed "s9 " is uppercased and loses its trailing blank on Enter. Its length is only checked
    // at save.
    QCOMPARE(text(window, "txtSupplierID"), QStringLiteral("S9"));
    setText(window, "txtSupplierID", QStringLiteral("s009"));
    combo(window, "cmbPaymentType")->setCurrentIndex(0);
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    // The fields are joined with '|' to check them in one query: short name, unit 5, company 2,
    // and ANN as the adding user.
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT SupplierNameShort + '|' + CAST(MeasurementUnitID AS VARCHAR) + '|' + CAST(SelfCompanyTitleID AS VARCHAR) + '|' + IdUserAddNew FROM [BF_Supplier] WHERE SupplierID = 'S009'")),
             QStringLiteral("HILL|5|2|ANN"));
    QCOMPARE(list(window)->currentItem()->text(), QStringLiteral("S009：HILL FARM CO"));
}

void tst_Partners::modifyingKeepsCodeAndName()
{
    Responders responders;
    frmBF_Supplier window;
    QVERIFY(showActive(window));
    // F2 opens S001 for modifying. Its code box is disabled, so the key cannot change.
    press(window, Qt::Key_F2);
    QVERIFY(!window.findChild<QLineEdit *>(QStringLiteral("txtSupplierID"))->isEnabled());
    press(window, Qt::Key_Return); // leaving the name in modify mode keeps the short name
    // S001 was seeded without a short name, and in modify mode leaving the name does not fill one.
    QCOMPARE(text(window, "txtSupplierNameShort"), QString());
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, QStringLiteral("儲存成功"));
    // The save records ANN as the last modifier.
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT IdUserModifyLast FROM [BF_Supplier] WHERE SupplierID = 'S001'")),
             QStringLiteral("ANN"));
}

void tst_Partners::supplierDeleteNamesTheSupplier()
{
    Responders responders;
    frmBF_Supplier window;
    QVERIFY(showActive(window));
    // A supplier delete asks first, listing id, name and VAT. The second box shows the deletion
    // then went ahead, and the window moves to S002 with a count of 1.
    button(window, "Delete")->trigger();
    QCOMPARE(responders.boxes.at(0).prompt,
             QStringLiteral("是否欲刪除以下紀錄\r\n\r\n流水編號：S001\r\n廠商名稱：西螺菜農\r\n統一編號：12345678"));
    QCOMPARE(responders.boxes.at(1).prompt, QStringLiteral("已刪除 [S001 - 西螺菜農] "));
    QCOMPARE(window.windowTitle(), QStringLiteral("供應廠商資料建檔：S002 - 永靖果園（瀏覽模式／共 1 筆紀錄）"));
}

void tst_Partners::customerCodeLength()
{
    Responders responders;
    frmBF_Customer window;
    QVERIFY(showActive(window));
    // For customers, Insert focuses the code box and disables the list.
    press(window, Qt::Key_Insert);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtCustomerID"));
    QVERIFY(!list(window)->isEnabled());
    type(window, QStringLiteral("c02"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.at(0).prompt, QStringLiteral("「客戶代碼」輸入長度不正確\r\n\r\n輸入長度應固定 4 碼"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtCustomerID"));
    // "c02" is shown uppercased. Its three characters fail the fixed length of 4, and the text is
    // selected for retyping.
    QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("txtCustomerID"))->selectedText(), QStringLiteral("C02"));
}

void tst_Partners::newCustomerIsStored()
{
    Responders responders;
    frmBF_Customer window;
    QVERIFY(showActive(window));
    QCOMPARE(list(window)->objectName(), QStringLiteral("lstMainNew"));
    press(window, Qt::Key_Insert);
    QCOMPARE(combo(window, "cmbMeasurementUnit")->currentText(), QStringLiteral("台斤"));
    QCOMPARE(combo(window, "cmbSelfCompanyTitle")->currentText(), QStringLiteral("青山"));
    // Return moves from the code to the name, and the second Return moves on past the name.
    type(window, QStringLiteral("c002"));
    press(window, Qt::Key_Return);
    type(window, QStringLiteral("Cafe Rosa"));
    press(window, Qt::Key_Return);
    // Index 4 is stored as PaymentTypeID 5, as the query below confirms.
    combo(window, "cmbPaymentType")->setCurrentIndex(4);
    QStringList captions; // as the message is read, the caption already names and counts it
    // Records the caption while the success box is up, proving the caption already shows the new
    // code, name and count of 2. It is cleared afterwards so later boxes do not call it.
    responders.whileShown = [&] { captions << window.windowTitle(); };
    press(window, Qt::Key_S, Qt::ControlModifier);
    responders.whileShown = nullptr;
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(captions, QStringList{QStringLiteral("客戶資料建檔：C002 - Cafe Rosa（瀏覽模式／共 2 筆記錄）")});
    // Unlike suppliers, the customer short name "Cafe" keeps its case. Sort order defaults to 100
    // and InActive to 0.
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT CustomerNameShort + '|' + CAST(SortOrder AS VARCHAR) + '|' + CAST(InActive AS VARCHAR) + '|' + CAST(PaymentTypeID AS VARCHAR) FROM [BF_Customer] WHERE CustomerID = 'C002'")),
             QStringLiteral("Cafe|100|0|5"));
    QCOMPARE(window.windowTitle(), QStringLiteral("客戶資料建檔：C002 - Cafe Rosa（瀏覽模式／共 2 筆記錄）"));

    list(window)->setCurrentRow(0); // a code with letters, modified without a new name
    press(window, Qt::Key_F2);
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
}

void tst_Partners::existingCustomerCodeRefused()
{
    Responders responders;
    frmBF_Customer window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_Insert);
    // Set directly and fully, so only the duplicate-code check can fail.
    setText(window, "txtCustomerID", QStringLiteral("C0A1"));
    setText(window, "txtCustomerName", QStringLiteral("另一家"));
    combo(window, "cmbPaymentType")->setCurrentIndex(0);
    press(window, Qt::Key_S, Qt::ControlModifier);
    // The refusal is a box rather than a report. It names the existing customer, and the stored
    // name is unchanged.
    QVERIFY(responders.reports.isEmpty());
    QCOMPARE(responders.boxes.last().prompt,
             QStringLiteral("「客戶代碼： C0A1 」已有重複\r\n\r\n客戶名稱：好味餐廳"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtCustomerID"));
    QVERIFY(window.isAddingNew());
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT CustomerName FROM [BF_Customer] WHERE CustomerID = 'C0A1'")),
             QStringLiteral("好味餐廳"));
}

void tst_Partners::deleteKeyOnTheCustomerList()
{
    Responders responders;
    frmBF_Customer window;
    QVERIFY(showActive(window));
    list(window)->setFocus();
    press(window, Qt::Key_Delete);
    // A customer delete shows two boxes: the question, then the report. The table ends empty.
    QCOMPARE(responders.boxes.size(), 2);
    QVERIFY(responders.boxes.at(0).prompt.startsWith(QStringLiteral("是否欲刪除以下紀錄")));
    QCOMPARE(responders.boxes.at(1).prompt, QStringLiteral("已刪除 [C0A1 - 好味餐廳] "));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM BF_Customer")), 0);
}

// A listed customer the program can't read back, whether another program wrote its code with
// a blank after it or another computer deleted it: arrowing onto it shows none of the customer
// before, says so, and leaves nothing to modify or delete.
void tst_Partners::listedRecordThatCantBeRead_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("deletedMeanwhile");
    QTest::newRow("a blank after the code") << "C0B7 " << false;
    QTest::newRow("blanks alone") << "    " << false;
    QTest::newRow("deleted at another computer") << "C0B7" << true;
}

void tst_Partners::listedRecordThatCantBeRead()
{
    QFETCH(QString, key);
    QFETCH(bool, deletedMeanwhile);
    m_db->exec(
        QStringLiteral("INSERT INTO BF_Customer (CustomerID, CustomerName) VALUES ('%1', 'x');")
            .arg(key));
    Responders responders;
    frmBF_Customer window;
    QVERIFY(showActive(window));
    // Deleted only after showActive, so the list still holds the row.
    if (deletedMeanwhile)
        m_db->exec(QStringLiteral("DELETE FROM BF_Customer WHERE CustomerID = '%1';").arg(key));
    // The list item text ends with the customer name, so MatchEndsWith finds C0A1's row.
    list(window)->setCurrentRow(list(window)->row(
        list(window)->findItems(QStringLiteral("好味餐廳"), Qt::MatchEndsWith).first()));
    QCOMPARE(text(window, "txtCustomerName"), QStringLiteral("好味餐廳"));
    list(window)->setFocus();
    // Blanks sort before "C0A1", so that row sits above it. The other keys sort after it.
    press(window, key.trimmed().isEmpty() ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(responders.boxes.size(), 1);
    // The message quotes the key exactly, blanks included. QVERIFY2 prints the real prompt on
    // failure.
    QVERIFY2(responders.boxes.first().prompt.startsWith(
                 QStringLiteral("無法讀取這筆紀錄：「") + key + QStringLiteral("」")),
             qPrintable(responders.boxes.first().prompt));
    // The previous customer's details are cleared, not left on screen.
    for (const char *name : {"txtCustomerID", "txtCustomerName", "txtCompanyVAT"})
        QCOMPARE(text(window, name), QString());
    // The count stays 2 because both rows are still listed.
    QCOMPARE(window.windowTitle(), QStringLiteral("客戶資料建檔： - （瀏覽模式／共 2 筆記錄）"));
    QVERIFY(!button(window, "Modify")->isEnabled());
    // F2 and Delete do nothing here, and the box count stays at 1.
    press(window, Qt::Key_F2);
    QVERIFY(!window.isEditing());
    press(window, Qt::Key_Delete);
    QCOMPARE(responders.boxes.size(), 1);
    // Moving back re-reads C0A1 normally.
    press(window, key.trimmed().isEmpty() ? Qt::Key_Down : Qt::Key_Up); // back to one it can read
    QCOMPARE(text(window, "txtCustomerName"), QStringLiteral("好味餐廳"));
    // Only the deleted-meanwhile case lost a row.
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM BF_Customer")),
             deletedMeanwhile ? 1 : 2);
    QVERIFY(responders.reports.isEmpty());
}

// Products and documents, voided ones too, keep the partner they name.
void tst_Partners::usedPartnersStay_data()
{
    QTest::addColumn<bool>("customer");
    QTest::addColumn<QString>("use");
    QTest::addColumn<QString>("reason");
    // A product names S001.
    QTest::newRow("supplier of a product") << false
        << "INSERT INTO BF_Product (ProductID, ProductName, SupplierID) VALUES ('P001', '高麗菜', 'S001');"
        << "此廠商已設定於「產品主檔」，不允許刪除";
    // Active = 0 still blocks the delete.
    QTest::newRow("supplier of a voided stock-in") << false
        << "INSERT INTO OR_HeadInStock (OrderID, SupplierID, Active) VALUES ('I1', 'S001', 0);"
        << "此廠商已有「廠商入庫單」紀錄，不允許刪除";
    QTest::newRow("customer of a quotation") << true
        << "INSERT INTO OR_HeadCustomerQuote (OrderID, CustomerID) VALUES ('Q1', 'C0A1');"
        << "此客戶已有「客戶報價單」紀錄，不允許刪除";
    // One voided and one active delivery: either is enough to block.
    QTest::newRow("customer of voided deliveries") << true
        << "INSERT INTO OR_HeadOutOrder (OrderID, CustomerID, Active) VALUES ('O1', 'C0A1', 0), ('O2', 'C0A1', 1);"
        << "此客戶已有「客戶送貨單」紀錄，不允許刪除";
}

void tst_Partners::usedPartnersStay()
{
    QFETCH(bool, customer);
    QFETCH(QString, use);
    QFETCH(QString, reason);
    m_db->exec(use);
    Responders responders;
    // The static_cast gives both branches of the conditional a common type, so one unique_ptr owns
    // either window.
    std::unique_ptr<QWidget> window(customer ? static_cast<QWidget *>(new frmBF_Customer)
                                             : new frmBF_Supplier);
    QVERIFY(showActive(*window));
    // Delete acts on the record shown on opening, S001 or C0A1.
    list(*window)->setFocus();
    press(*window, Qt::Key_Delete);
    QCOMPARE(responders.boxes.size(), 1); // refused before the question
    QCOMPARE(responders.boxes.at(0).prompt, QStringLiteral("刪除失敗\r\n\r\n") + reason);
    const QString table = customer ? QStringLiteral("BF_Customer") : QStringLiteral("BF_Supplier");
    // Nothing was removed: 1 customer or 2 suppliers remain.
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM ") + table), customer ? 1 : 2);
}

// The window that makes the codes offers no picker: Enter keeps the typed code and moves on.
void tst_Partners::enterInTheOwnCodeBoxMovesOn_data()
{
    QTest::addColumn<bool>("customer");
    QTest::addColumn<QString>("next");
    QTest::newRow("supplier") << false << "txtSupplierName";
    QTest::newRow("customer") << true << "txtCustomerName";
}

void tst_Partners::enterInTheOwnCodeBoxMovesOn()
{
    QFETCH(bool, customer);
    QFETCH(QString, next);
    m_db->exec(QStringLiteral("INSERT INTO BF_Customer (CustomerID, CustomerName) VALUES ('C0A2', '好友');"));
    Responders responders;
    // Answers are ready for both windows. An empty shown list confirms that no picker was opened.
    PickerAnswer picker({QStringLiteral("S001"), QStringLiteral("C0A1")});
    std::unique_ptr<QWidget> window(customer ? static_cast<QWidget *>(new frmBF_Customer)
                                             : new frmBF_Supplier);
    QVERIFY(showActive(*window));
    press(*window, Qt::Key_Insert);
    const char *code = customer ? "txtCustomerID" : "txtSupplierID";
    // Focus is set here because supplier add mode starts on the name box.
    window->findChild<QLineEdit *>(QLatin1String(code))->setFocus();
    type(*window, customer ? QStringLiteral("c0a") : QStringLiteral("s00"));
    press(*window, Qt::Key_Return);
    QVERIFY(picker.shown.isEmpty());
    // The partial code is uppercased but not completed or padded.
    QCOMPARE(text(*window, code), customer ? QStringLiteral("C0A") : QStringLiteral("S00"));
    QCOMPARE(QApplication::focusWidget()->objectName(), next);
}

// QTEST_MAIN supplies main() for this test class.
QTEST_MAIN(tst_Partners)
#include "tst_partners.moc"
