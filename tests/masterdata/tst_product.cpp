// The product master: its checks, the unit-change rule and the document guard.
#include "base/modMain.h"
#include "data/modDB.h"
#include "masterdata/frmBF_Product.h"
#include "tests/masterdata/MasterDataTest.h"
#include "tests/support/Paste.h"
#include "tests/support/PickerAnswer.h"
#include "tests/support/Responders.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QMdiArea>
#include <QPushButton>

using namespace MasterDataTest;

// Qt Test case for the product window. Each slot builds its own window over the database that init
// fills before every test function and data row. Cleanup drops that database, so no row added by
// one test reaches the next.
class tst_Product : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void codeAndNameChecks_data();
    void codeAndNameChecks();
    void newProductStartsFromDefaults();
    void unitChange_data();
    void unitChange();
    void deleteGuard_data();
    void deleteGuard();
    void supplierBox();
    void pricesKeptWhole_data();
    void pricesKeptWhole();
    void priceTypingLimit();
    void pastedPriceKeepsTheDigits();
    void existingCodeRefused();
    void supplierPickerOnlyWhileEditing();
    void closingWhileEditingDropsTheInput();
    void retiredUnitStaysWithItsProducts();

private:
    // Owned database for one test or data row: created in init, destroyed in cleanup.
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// findChild gives null when no child has this object name, and the callers dereference the result,
// so the form must keep the name.
QComboBox *unitCombo(QWidget &window) { return window.findChild<QComboBox *>(QStringLiteral("cmbMeasurementUnit")); }

// setText puts the text in without key events, so whatever the box does per typed key is skipped;
// the save checks still see the value.
void setText(QWidget &window, const char *name, const QString &text)
{
    window.findChild<QLineEdit *>(QLatin1String(name))->setText(text);
}

// Matches by prefix of the item text, and every match becomes current in turn: the last row
// starting with the code wins, and no match leaves the current row as it was.
void selectProduct(QWidget &window, const QString &code)
{
    QListWidget *products = list(window);
    for (int r = 0; r < products->count(); ++r)
        if (products->item(r)->text().startsWith(code))
            products->setCurrentRow(r);
}

// Modify mode with the price box focused and its caret at the end.
QLineEdit *priceBeingEdited(QWidget &window)
{
    press(window, Qt::Key_F2);
    auto *price = window.findChild<QLineEdit *>(QStringLiteral("txtPrice"));
    price->setFocus();
    // With the caret at the end, typed keys append to the stored text, which the typing-limit
    // tests count on.
    price->setCursorPosition(int(price->text().size()));
    return price;
}

} // namespace

void tst_Product::init()
{
    // P003 has no document line, which the delete guard's last row relies on.
    m_db = std::make_unique<TestDatabase>();
    // P001 has an active stock-in line in boxes (10); P002 only a voided delivery line in catties.
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '西螺菜農');"
        "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID, Price, Cost) VALUES "
        "('P001', '高麗菜', 'S001', 10, 12.5, 8), ('P002', '空心菜', '', 5, 30, 20), ('P003', '芋頭', '', 5, 0, 0);"
        "INSERT INTO OR_HeadCustomerOrder (OrderID, Active) VALUES ('C1', 1);"
        "INSERT INTO OR_HeadInStock (OrderID, Active) VALUES ('I1', 1);"
        "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES ('I1', 1, 'P001', 10, 3);"
        "INSERT INTO OR_HeadOutOrder (OrderID, Active) VALUES ('O1', 0);"
        "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES ('O1', 1, 'P002', 5, 2);"));
    // These statics outlive a test, so they are set again for each one. The code length 4 is what
    // the short-code message reports. Unit 5 is the unit a new product starts with.
    modMain::FixedLengthProductID = 4;
    modMain::FixedLengthSupplierID = 4;
    modMain::SystemDefaultUnitID = 5;
}

// Each row gives the entered code and name, the single message expected and the object name that
// should hold focus afterwards.
void tst_Product::codeAndNameChecks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The name is a lone space and the name's message is the one shown: the name is checked before
    // the code, and a blank name counts as empty.
    QTest::newRow("both empty: the name's message") << "" << " " << QStringLiteral("「產品名稱」尚未輸入，請重新輸入") << "txtProductName";
    QTest::newRow("empty code") << "" << "蘿蔔" << QStringLiteral("「產品代碼」尚未輸入，請重新輸入") << "txtProductID";
    QTest::newRow("short code") << "P04" << "蘿蔔"
        << QStringLiteral("「產品代碼」長度設定不正確\r\n\r\n系統限制產品代碼長度固定為 4 碼") << "txtProductID";
    // The code P004 is free, but the name already belongs to P003, so the message points at P003.
    QTest::newRow("name in use") << "P004" << "芋頭"
        << QStringLiteral("產品名稱已有重複\r\n\r\n您輸入的產品名稱： 芋頭\r\n請檢查產品流水編號：P003") << "txtProductName";
}

void tst_Product::codeAndNameChecks()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Responders responders;
    frmBF_Product window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_Insert);
    setText(window, "txtProductID", code);
    setText(window, "txtProductName", name);
    press(window, Qt::Key_S, Qt::ControlModifier);
    // Exactly one box means the save stops at the first failed check and shows nothing more.
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, message);
    QCOMPARE(responders.boxes.at(0).title, QStringLiteral("儲存檢核"));
    // After the refusal, focus moves to the box that needs correcting.
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
}

void tst_Product::newProductStartsFromDefaults()
{
    Responders responders;
    frmBF_Product window;
    QVERIFY(showActive(window));
    // Before Insert, the first product P001 is shown with its price 12.5. Insert must reset the
    // price to 0 instead of carrying it over.
    QCOMPARE(text(window, "txtPrice"), QStringLiteral("12.5"));
    press(window, Qt::Key_Insert);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtProductID"));
    QCOMPARE(text(window, "txtPrice"), QStringLiteral("0"));
    // The unit starts at SystemDefaultUnitID, 5 from init.
    QCOMPARE(unitCombo(window)->currentText(), QStringLiteral("台斤"));
    // Typed in lower case; the stored row found under 'P004' shows the code is upper-cased.
    type(window, QStringLiteral("p004"));
    // Return moves focus to the name box, so the next typed text lands there.
    press(window, Qt::Key_Return);
    type(window, QStringLiteral("Radish"));
    setText(window, "txtPrice", QStringLiteral("35"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    // IsLoadDefaultItem 1 and SortOrder 100 are stored without being entered. StoredRows gives a
    // row as its columns joined by '|'.
    QCOMPARE(StoredRows(QStringLiteral("SELECT ProductName, Price, MeasurementUnitID, "
                                       "IsLoadDefaultItem, SortOrder FROM [BF_Product] "
                                       "WHERE ProductID = 'P004'")),
             QStringList{"Radish|35|5|1|100"});
    // The count is 4: the three products from init plus P004.
    QCOMPARE(window.windowTitle(), QStringLiteral("產品主檔：P004 - Radish（瀏覽模式／共 4 筆紀錄）"));
}

// A unit change is refused only while an active document holds the product. P001 is on stock-in I1
// in unit 10. The message is the head, the rule for the kind of change, then the document's name
// and code.
void tst_Product::unitChange_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("rule");
    const QString head = QStringLiteral("修改「預設計量單位」時違背系統規則\r\n\r\n已有單據紀錄的情況下\r\n");
    const QString document = QStringLiteral("\r\n\r\n單據名稱：入庫單\r\n單據代碼：I1");
    QTest::newRow("custom to weighing") << "P001" << 5
        << head + QStringLiteral("不允許「計量單位」由自訂計量單位變更為秤重單位") + document;
    QTest::newRow("custom to another custom") << "P001" << 11
        << head + QStringLiteral("不允許「計量單位」由其它任一種相異單位變更至此自訂計量單位") + document;
    // Keeping the same unit is no change, so it saves.
    QTest::newRow("unchanged") << "P001" << 10 << QString();
    // P002's only document O1 has Active 0, so it does not block the change.
    QTest::newRow("voided documents only") << "P002" << 12 << QString();
}

void tst_Product::unitChange()
{
    QFETCH(QString, product);
    QFETCH(int, unit);
    QFETCH(QString, rule);
    Responders responders;
    frmBF_Product window;
    QVERIFY(showActive(window));
    selectProduct(window, product);
    press(window, Qt::Key_F2);
    // In modify mode the code box is locked.
    QVERIFY(!window.findChild<QLineEdit *>(QStringLiteral("txtProductID"))->isEnabled());
    // findData gives -1 for a unit the combo lacks, and that index clears the selection.
    unitCombo(window)->setCurrentIndex(unitCombo(window)->findData(unit));
    press(window, Qt::Key_S, Qt::ControlModifier);
    const bool refused = !rule.isEmpty();
    QCOMPARE(responders.boxes.last().prompt, refused ? rule : QStringLiteral("儲存成功"));
    // A refused save stays in modify mode; a successful one returns to browsing.
    QCOMPARE(window.isEditing(), refused);
    // Only P001 rows are refused, and P001's unit was 10, so a refusal leaves 10 stored; otherwise
    // the chosen unit is stored.
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT MeasurementUnitID FROM [BF_Product] WHERE ProductID = '%1'").arg(product)),
             refused ? 10 : unit);
}

// Unlike a unit change, a delete is blocked by voided documents too.
void tst_Product::deleteGuard_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("message");
    QTest::newRow("active document") << "P001"
        << QStringLiteral("單據紀錄已有此貨品紀錄，不允許刪除\r\n\r\n單據名稱：入庫單\r\n單據代碼：I1\r\n產品名稱：高麗菜");
    QTest::newRow("voided document counts") << "P002"
        << QStringLiteral("單據紀錄已有此貨品紀錄，不允許刪除\r\n\r\n單據名稱：送貨單\r\n單據代碼：O1\r\n產品名稱：空心菜");
    // With no document line, the deletion goes through.
    QTest::newRow("no document") << "P003" << QStringLiteral("已刪除 [P003] ");
}

void tst_Product::deleteGuard()
{
    QFETCH(QString, product);
    QFETCH(QString, message);
    Responders responders;
    frmBF_Product window;
    QVERIFY(showActive(window));
    selectProduct(window, product);
    list(window)->setFocus();
    press(window, Qt::Key_Delete);
    // One box in every row: the refusal, or for P003 the deletion report with no question before
    // it.
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, message);
    // The row is gone only when the message is the deletion report.
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BF_Product] WHERE ProductID = '%1'").arg(product)),
             message.startsWith(QStringLiteral("已刪除")) ? 0 : 1);
}

void tst_Product::supplierBox()
{
    Responders responders;
    frmBF_Product window;
    QVERIFY(showActive(window));
    // The label shows the name of P001's supplier S001.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("sspSupplierName"))->text(), QStringLiteral("西螺菜農"));
    press(window, Qt::Key_F2);
    auto *supplier = window.findChild<QLineEdit *>(QStringLiteral("txtSupplierID"));
    supplier->setFocus();
    // The message reports S09 for the typed s09, so the code is upper-cased before the lookup.
    supplier->setText(QStringLiteral("s09"));
    press(window, Qt::Key_Tab); // leaving with a code that names no supplier is refused
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, QStringLiteral("「廠商代碼：S09」不正確\r\n\r\n"));
    // Focus stays in the supplier box until the code is corrected.
    QCOMPARE(QApplication::focusWidget(), supplier);
    supplier->clear();
    press(window, Qt::Key_Tab); // an empty one may be left
    QVERIFY(QApplication::focusWidget() != supplier);
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    // The cleared supplier is stored as empty text.
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT SupplierID FROM [BF_Product] WHERE ProductID = 'P001'")), QString());
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("產品主檔：P001 - 高麗菜"))); // the product's own code
}

void tst_Product::pricesKeptWhole_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("seven digits") << "1234567" << "1234567";
    QTest::newRow("eight digits") << "12345678" << "12345678";
    QTest::newRow("four decimals") << "123.4567" << "123.4567";
}

// A stored price or cost is shown whole and stays as stored through F2 + Ctrl+S.
void tst_Product::pricesKeptWhole()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // %1 goes into the SQL unquoted, so the stored text is read as a number literal.
    m_db->exec(QStringLiteral("UPDATE BF_Product SET Price = %1, Cost = %1 WHERE ProductID = 'P001';").arg(stored));
    Responders responders;
    frmBF_Product window;
    QVERIFY(showActive(window));
    QCOMPARE(text(window, "txtPrice"), shown);
    QCOMPARE(text(window, "txtCost"), shown);
    press(window, Qt::Key_F2);
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    // Both columns come back exactly as stored, so the save writes the shown text without rounding
    // or cutting.
    QCOMPARE(StoredRows(QStringLiteral("SELECT Price, Cost FROM [BF_Product] "
                                       "WHERE ProductID = 'P001'")),
             QStringList{stored + QLatin1Char('|') + stored});
    // After the save reloads the record, the price is still shown whole.
    QCOMPARE(text(window, "txtPrice"), shown);
}

void tst_Product::priceTypingLimit()
{
    // Seven digits, one more than typing allows once a value is typed anew (see below).
    m_db->exec(QStringLiteral("UPDATE BF_Product SET Price = 1234567 WHERE ProductID = 'P001';"));
    Responders responders;
    frmBF_Product window;
    QVERIFY(showActive(window));
    QLineEdit *price = priceBeingEdited(window);
    type(window, QStringLiteral("8")); // no longer than it was
    QCOMPARE(price->text(), QStringLiteral("1234567"));
    // Backspace leaves 123456. The typed 9 is then refused, so the stored length only counts until
    // the text gets shorter.
    press(window, Qt::Key_Backspace); // shorter, and from there the limit holds
    type(window, QStringLiteral("9"));
    QCOMPARE(price->text(), QStringLiteral("123456"));
    price->selectAll();
    type(window, QStringLiteral("98765432")); // typed anew: six characters
    // selectAll makes the typing replace the text, and only the first six of the eight digits are
    // kept.
    QCOMPARE(price->text(), QStringLiteral("987654"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT Price FROM [BF_Product] WHERE ProductID = 'P001'")), 987654);
}

// A paste keeps the digits that could have been typed; a stored value shown whole stays whole
// while the user types at its end.
void tst_Product::pastedPriceKeepsTheDigits()
{
    m_db->exec(QStringLiteral("UPDATE BF_Product SET Price = 12.5 WHERE ProductID = 'P001';"));
    Responders responders;
    frmBF_Product window;
    QVERIFY(showActive(window));
    QLineEdit *price = priceBeingEdited(window);
    // A stored value with decimals accepts a digit appended at its end.
    type(window, QStringLiteral("9"));
    QCOMPARE(price->text(), QStringLiteral("12.59"));
    // Only the pasted digits remain, the first six of them: signs, commas and letters are dropped,
    // and nothing of 12.59 is left.
    PasteInto(price, QStringLiteral("NT$1,234,567元#89-x")); // no longer than typing allows
    QCOMPARE(price->text(), QStringLiteral("123456"));
    // With the same rule, 7a5b keeps 75.
    PasteInto(price, QStringLiteral("7a5b"));
    QCOMPARE(price->text(), QStringLiteral("75"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT Price FROM [BF_Product] WHERE ProductID = 'P001'")), 75);
}

void tst_Product::existingCodeRefused()
{
    Responders responders;
    frmBF_Product window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_Insert);
    setText(window, "txtProductID", QStringLiteral("P001"));
    setText(window, "txtProductName", QStringLiteral("大白菜"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    // No error report: the duplicate is caught by the save check, not by a failed insert.
    QVERIFY(responders.reports.isEmpty());
    QCOMPARE(responders.boxes.last().prompt,
             QStringLiteral("「產品代碼： P001 」已有重複\r\n\r\n產品名稱：高麗菜"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtProductID"));
    // The window stays in add mode with the input, ready for another code.
    QVERIFY(window.isAddingNew());
    // Still the three rows from init.
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BF_Product]")), 3);
}

void tst_Product::supplierPickerOnlyWhileEditing()
{
    Responders responders;
    // The picker answers S002 when asked; shown records each time a picker is opened.
    PickerAnswer picker({QStringLiteral("S002")});
    m_db->exec(QStringLiteral("INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S002', '永靖果園');"));
    frmBF_Product window;
    QVERIFY(showActive(window));
    auto *pick = window.findChild<QPushButton *>(QStringLiteral("cmdSelectSupplier"));
    QTest::mouseClick(pick, Qt::LeftButton);
    // While browsing, the button opens no picker and the code stays S001.
    QVERIFY(picker.shown.isEmpty());
    QCOMPARE(text(window, "txtSupplierID"), QStringLiteral("S001"));
    press(window, Qt::Key_F2);
    QVERIFY(pick->isEnabled());
    QTest::mouseClick(pick, Qt::LeftButton);
    // In modify mode the picked code goes into the box.
    QCOMPARE(text(window, "txtSupplierID"), QStringLiteral("S002"));
    press(window, Qt::Key_Escape);
    // Escape ends editing and disables the button again.
    QVERIFY(!pick->isEnabled());
    // It also restores the stored S001 in place of the picked code.
    QCOMPARE(text(window, "txtSupplierID"), QStringLiteral("S001"));
}

// Closing while an unknown supplier code waits in its box asks nothing and stores nothing.
void tst_Product::closingWhileEditingDropsTheInput()
{
    Responders responders;
    QMdiArea area; // as the main window holds it: focus stays in the program when it closes
    // addSubWindow makes the area the parent, so the window is made with new and not deleted here.
    auto *window = new frmBF_Product;
    area.addSubWindow(window);
    QVERIFY(showActive(area));
    // Focus goes to the window so the pressed keys reach it.
    window->setFocus();
    press(*window, Qt::Key_F2);
    auto *supplier = window->findChild<QLineEdit *>(QStringLiteral("txtSupplierID"));
    supplier->setFocus();
    supplier->setText(QStringLiteral("ZZZ"));
    // Ctrl+Q closes the window while the unknown code is still in its box.
    press(*window, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!window->isVisible());
    // Neither the supplier check on leaving the box nor a save question shows a box.
    QVERIFY(responders.boxes.isEmpty());
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT SupplierID FROM [BF_Product] WHERE ProductID = 'P001'")),
             QStringLiteral("S001"));
}

// A unit taken out of use stays the unit of the products that have it: shown, and kept by a save;
// it is only no longer offered, to another product or a new one.
void tst_Product::retiredUnitStaysWithItsProducts()
{
    // Unit 10 is P001's unit, now taken out of use.
    m_db->exec(QStringLiteral("UPDATE BC_MeasurementUnit SET InActive = 1 WHERE MeasurementUnitID = 10;"));
    Responders responders;
    frmBF_Product window;
    QVERIFY(showActive(window));
    selectProduct(window, QStringLiteral("P001"));
    // The unit's name is read from the database rather than spelled here.
    const QString retired = modDB::GetString(
        QStringLiteral("SELECT MeasurementUnitName FROM BC_MeasurementUnit WHERE MeasurementUnitID = 10"));
    QCOMPARE(unitCombo(window)->currentText(), retired);
    QLineEdit *price = priceBeingEdited(window);
    price->setText(QStringLiteral("15"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(StoredRows(QStringLiteral("SELECT MeasurementUnitID, Price FROM [BF_Product] "
                                       "WHERE ProductID = 'P001'")),
             QStringList{"10|15"});
    selectProduct(window, QStringLiteral("P002"));
    // Once another product is shown, the retired unit is not among the combo's entries.
    QCOMPARE(unitCombo(window)->findData(10), -1);
    QVERIFY(responders.reports.isEmpty());
}

// QTEST_MAIN builds the application object and runs every private slot in order, each data row as
// its own run.
QTEST_MAIN(tst_Product)
#include "tst_product.moc"
