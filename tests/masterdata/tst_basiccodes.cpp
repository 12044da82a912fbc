// Measurement units and document item notes: where they depart from the shared pattern.
#include "data/modDB.h"
#include "masterdata/frmBC_MeasurementUnit.h"
#include "masterdata/frmBC_OrderItemNote.h"
#include "masterdata/frmBC_ProductCategory.h"
#include "tests/masterdata/MasterDataTest.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"
#include "base/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

using namespace MasterDataTest;

// Qt Test runs the private slots as tests, calling init before and cleanup after each one, so
// every test starts on a newly built test database and changes made by one test are gone before
// the next.
class tst_BasicCodes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_db = std::make_unique<TestDatabase>(); }
    void cleanup() { m_db.reset(); }
    void unitsOpenOnTheFirstCustomUnit();
    void unitsWithoutCustomUnitOpenEmpty();
    void weighingUnitKeepsNameAndCantBeDeleted();
    void customUnitDeletedAfterYes();
    void newUnitIsACustomUnitAtSortOrder100();
    void notesCaptionHasNoCount();
    void newNoteKeepsSortOrderAndFlags();
    void lastCustomUnitDeletedLeavesNothingToModify();
    void usedCodesStay_data();
    void usedCodesStay();
    void namesEqualWithTrailingBlanks();

private:
    // Owned here and destroyed by cleanup before init builds the next one.
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// The named widget must exist in the window, because the pointer from findChild is used without a
// check.
bool enabled(QWidget &window, const char *name)
{
    return window.findChild<QWidget *>(QLatin1String(name))->isEnabled();
}

// The text must match an item exactly, because the first entry of the search result is taken
// without checking that there is one.
void selectListText(QWidget &window, const QString &text)
{
    list(window)->setCurrentItem(list(window)->findItems(text, Qt::MatchExactly).first());
}

} // namespace

// The stock units open with ten records, sorted so that the weighing units come before the first
// custom unit, 10 (箱), which is the one selected, so Delete is offered.
void tst_BasicCodes::unitsOpenOnTheFirstCustomUnit()
{
    Responders responders;
    frmBC_MeasurementUnit window;
    QVERIFY(showActive(window));
    QCOMPARE(window.windowTitle(), QStringLiteral("計量單位：10 - 箱（瀏覽模式／共 10 筆紀錄）"));
    // The unit ID is kept as text in the item's UserRole data; an ID under 10 at the top shows
    // that the weighing units come first.
    QCOMPARE(list(window)->item(0)->data(Qt::UserRole).toString().toInt() < 10, true); // weighing units first
    QCOMPARE(list(window)->currentItem()->text(), QStringLiteral("箱"));
    QVERIFY(button(window, "Delete")->isEnabled());
}

void tst_BasicCodes::unitsWithoutCustomUnitOpenEmpty()
{
    // Removing every unit that is not a weighing unit drops the count from 10 to 5, so there is no
    // custom unit to open on; the title then shows an empty ID and name.
    m_db->exec(QStringLiteral("DELETE FROM BC_MeasurementUnit WHERE SystemWeightUnit = 0;"));
    Responders responders;
    frmBC_MeasurementUnit window;
    QVERIFY(showActive(window));
    QCOMPARE(text(window, "txtMeasurementUnitName"), QString());
    QCOMPARE(window.windowTitle(), QStringLiteral("計量單位： - （瀏覽模式／共 5 筆紀錄）"));
    QVERIFY(responders.reports.isEmpty());
}

// 台斤 is a weighing unit. Delete is disabled, and pressing the Delete key still gives exactly one
// box, the refusal, with no yes/no question before it.
void tst_BasicCodes::weighingUnitKeepsNameAndCantBeDeleted()
{
    Responders responders;
    frmBC_MeasurementUnit window;
    QVERIFY(showActive(window));
    selectListText(window, QStringLiteral("台斤"));
    QVERIFY(window.findChild<QCheckBox *>(QStringLiteral("sscUnitWeight"))->isChecked());
    QVERIFY(!button(window, "Delete")->isEnabled());
    list(window)->setFocus();
    press(window, Qt::Key_Delete);
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, QStringLiteral("此為系統秤重單位，不允許刪除"));
    QCOMPARE(responders.boxes.at(0).title, QStringLiteral("刪除錯誤"));

    // In modify mode only the sort order, the rounding and the note can be edited on a weighing
    // unit, and the focus starts on the sort order.
    press(window, Qt::Key_F2);
    QVERIFY(window.isEditing());
    for (const char *locked : {"txtMeasurementUnitName", "txtMeasurementUnitName_Label", "sscInActive",
                               "sscInActive_Label", "sscUnitWeight", "sscSystemDefault"})
        QVERIFY2(!enabled(window, locked), locked);
    for (const char *open : {"txtSortOrder", "cmbRoundLength", "txtNote"})
        QVERIFY2(enabled(window, open), open);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtSortOrder"));
    window.findChild<QLineEdit *>(QStringLiteral("txtSortOrder"))->setText(QStringLiteral("7"));
    window.findChild<QComboBox *>(QStringLiteral("cmbRoundLength"))->setCurrentText(QStringLiteral("-1"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    // The four columns are joined with '|' so that one comparison covers them all: the name and
    // the default-unit flag stay as they were, while sort order 7 and rounding -1 are stored.
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT MeasurementUnitName + '|' + CAST(SortOrder AS VARCHAR) + '|' + CAST(RoundLength AS VARCHAR) + '|' + CAST(SystemDefaultUnit AS VARCHAR) FROM [BC_MeasurementUnit] WHERE MeasurementUnitID = 5")),
             QStringLiteral("台斤|7|-1|1"));
}

// A custom unit needs a Yes before it is deleted. The box has an empty prompt, the question in its
// title and No as the default button.
void tst_BasicCodes::customUnitDeletedAfterYes()
{
    Responders responders;
    frmBC_MeasurementUnit window;
    QVERIFY(showActive(window));
    // The No answer must leave unit 10 in the table.
    responders.boxAnswers = {modUI::AnswerNo};
    button(window, "Delete")->trigger();
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, QString());
    QCOMPARE(responders.boxes.at(0).title, QStringLiteral("是否刪除"));
    QCOMPARE(responders.boxes.at(0).style, modUI::YesNo | modUI::Question | modUI::DefaultButton2);
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BC_MeasurementUnit] WHERE MeasurementUnitID = 10")), 1);

    responders.boxAnswers = {modUI::AnswerYes};
    button(window, "Delete")->trigger();
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("已刪除 [10] "));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BC_MeasurementUnit] WHERE MeasurementUnitID = 10")), 0);
    // After the deletion the window moves on to unit 11, and the count falls from 10 to 9.
    QCOMPARE(window.windowTitle(), QStringLiteral("計量單位：11 - 包（瀏覽模式／共 9 筆紀錄）"));
}

// A new unit starts at sort order 100 with the weight and default flags locked, so it can only be
// saved as a custom unit with both flags 0.
void tst_BasicCodes::newUnitIsACustomUnitAtSortOrder100()
{
    Responders responders;
    frmBC_MeasurementUnit window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_Insert);
    QCOMPARE(text(window, "txtSortOrder"), QStringLiteral("100"));
    QVERIFY(!enabled(window, "sscUnitWeight") && !enabled(window, "sscSystemDefault_Label"));
    type(window, QStringLiteral("bag"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BC_MeasurementUnit] WHERE MeasurementUnitName = 'BAG' AND SortOrder = 100 AND SystemWeightUnit = 0 AND SystemDefaultUnit = 0")), 1);

    // A second unit with the same name is refused; the expected prompt really begins with a space.
    press(window, Qt::Key_Insert); // a second one of the same name is refused
    type(window, QStringLiteral("bag"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral(" 所建檔的「計量單位」已有重複\r\n\r\n請重新輸入"));
}

// Unlike the units, the note window's title has no record count. Note 2 is the one shown, although
// 去頭 has the lower sort order, 5.
void tst_BasicCodes::notesCaptionHasNoCount()
{
    m_db->exec(QStringLiteral("INSERT INTO BC_OrderItemNote (OrderItemNoteID, OrderItemNote, SortOrder) VALUES (4, '去頭', 5), (2, '切塊', 9);"));
    Responders responders;
    frmBC_OrderItemNote window;
    QVERIFY(showActive(window));
    QCOMPARE(window.windowTitle(), QStringLiteral("單據品項備註：2 - 切塊（瀏覽模式）"));
}

// A new note takes its sort order and its InActiveInStock flag from the note shown, while its ID
// label stays blank until it is saved; the title then shows the saved note as number 2.
void tst_BasicCodes::newNoteKeepsSortOrderAndFlags()
{
    m_db->exec(QStringLiteral("INSERT INTO BC_OrderItemNote (OrderItemNote, SortOrder, InActiveInStock, InActiveOutOrder) VALUES ('去頭', 5, 1, 0);"));
    Responders responders;
    frmBC_OrderItemNote window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_Insert);
    QCOMPARE(text(window, "txtOrderItemNote"), QString());
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("sspOrderItemNoteID"))->text(), QString());
    QCOMPARE(text(window, "txtSortOrder"), QStringLiteral("5"));
    QVERIFY(window.findChild<QCheckBox *>(QStringLiteral("sscInActiveInStock"))->isChecked());
    type(window, QStringLiteral("x"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BC_OrderItemNote] WHERE OrderItemNote = 'X' AND SortOrder = 5 AND InActiveInStock = 1 AND InActiveOutOrder = 0")), 1);
    QCOMPARE(window.windowTitle(), QStringLiteral("單據品項備註：2 - X（瀏覽模式）"));
}

// When only unit 10 is left beside the five weighing units, deleting it leaves nothing selected.
// Modify and Save then do nothing: the window is not editing, no error is reported and five units
// remain.
void tst_BasicCodes::lastCustomUnitDeletedLeavesNothingToModify()
{
    m_db->exec(QStringLiteral("DELETE FROM BC_MeasurementUnit WHERE SystemWeightUnit = 0 AND MeasurementUnitID <> 10;"));
    Responders responders;
    frmBC_MeasurementUnit window;
    QVERIFY(showActive(window));
    responders.boxAnswers = {modUI::AnswerYes};
    button(window, "Delete")->trigger();
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("已刪除 [10] "));
    QCOMPARE(text(window, "txtMeasurementUnitName"), QString());
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("sspMeasurementUnitID"))->text(), QString());
    QVERIFY(!button(window, "Modify")->isEnabled());
    QVERIFY(!button(window, "Delete")->isEnabled());
    press(window, Qt::Key_F2);
    press(window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!window.isEditing());
    QVERIFY(responders.reports.isEmpty());
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BC_MeasurementUnit]")), 5);
}

// Products and document lines, voided ones too, keep the codes they name.
void tst_BasicCodes::usedCodesStay_data()
{
    // Each row gives the window class to open, SQL that puts the selected code to use, and the
    // reason the refusal must give.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("use");
    QTest::addColumn<QString>("reason");
    QTest::newRow("category of a product") << "frmBC_ProductCategory"
        << "INSERT INTO BF_Product (ProductID, ProductName, ProductCategoryID) VALUES ('P001', '高麗菜', 1);"
        << "此筆類別資料已使用於「產品主檔」，不允許刪除";
    // The delivery head has Active = 0: a voided document still holds on to its unit.
    QTest::newRow("unit of a voided delivery line") << "frmBC_MeasurementUnit"
        << "INSERT INTO OR_HeadOutOrder (OrderID, Active) VALUES ('O1', 0);"
           "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES ('O1', 1, 'P9', 10, 2);"
        << "此計量單位已使用於「客戶送貨單」，不允許刪除";
    QTest::newRow("default unit of a customer") << "frmBC_MeasurementUnit"
        << "INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID) VALUES ('C001', '好市場', 10);"
        << "此計量單位已使用於「客戶主檔」，不允許刪除";
    QTest::newRow("default unit of a supplier") << "frmBC_MeasurementUnit"
        << "INSERT INTO BF_Supplier (SupplierID, SupplierName, MeasurementUnitID) VALUES ('S001', '綠野', 10);"
        << "此計量單位已使用於「廠商主檔」，不允許刪除";
    QTest::newRow("note of a stock-in line") << "frmBC_OrderItemNote"
        << "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, OrderItemNoteID) VALUES ('I1', 1, 'P9', 1);"
        << "此筆品項備註已使用於單據明細，不允許刪除";
}

// Category 1 and note 1 are the only entries in their windows, and the unit window opens on unit
// 10, so Delete always targets the code that the row's SQL uses.
void tst_BasicCodes::usedCodesStay()
{
    QFETCH(QString, window);
    QFETCH(QString, use);
    QFETCH(QString, reason);
    m_db->exec(QStringLiteral("INSERT INTO BC_ProductCategory (ProductCategoryID, ProductCategoryName) VALUES (1, '葉菜類');"
                              "INSERT INTO BC_OrderItemNote (OrderItemNoteID, OrderItemNote) VALUES (1, '去頭');")
               + use);
    Responders responders;
    // The answer is Yes, so a deletion is refused only because the code is in use.
    responders.boxAnswers = {modUI::AnswerYes};
    // The window is chosen by class name and is held as a QWidget; the unique_ptr destroys it when
    // the test ends.
    std::unique_ptr<QWidget> shown;
    if (window == QLatin1String("frmBC_ProductCategory"))
        shown = std::make_unique<frmBC_ProductCategory>();
    else if (window == QLatin1String("frmBC_MeasurementUnit"))
        shown = std::make_unique<frmBC_MeasurementUnit>();
    else
        shown = std::make_unique<frmBC_OrderItemNote>();
    QVERIFY(showActive(*shown));
    list(*shown)->setFocus();
    press(*shown, Qt::Key_Delete);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("刪除失敗\r\n\r\n") + reason);
    // 12 is 1 category, 10 units and 1 note, so the refused deletion removed nothing.
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT (SELECT COUNT(*) FROM BC_ProductCategory) "
                                           "+ (SELECT COUNT(*) FROM BC_MeasurementUnit) "
                                           "+ (SELECT COUNT(*) FROM BC_OrderItemNote)")),
             12);
    QVERIFY(responders.reports.isEmpty());
}

// The embedded database compares names as the server does: case and trailing blanks aside.
void tst_BasicCodes::namesEqualWithTrailingBlanks()
{
    // The new name differs only by a trailing blank, so it is refused as a duplicate and the
    // category count stays at 1.
    m_db->exec(QStringLiteral("INSERT INTO BC_ProductCategory (ProductCategoryName) VALUES ('葉菜類');"));
    Responders responders;
    frmBC_ProductCategory window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_Insert);
    window.findChild<QLineEdit *>(QStringLiteral("txtProductCategoryName"))->setText(QStringLiteral("葉菜類 "));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral(" 所建檔的「產品類別名稱」已有重複\r\n\r\n請重新輸入"));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM BC_ProductCategory")), 1);
}

QTEST_MAIN(tst_BasicCodes)
#include "tst_basiccodes.moc"
