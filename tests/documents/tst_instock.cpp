// The stock-in window and, through it, the document pattern: modes, the purchase suggestion,
// line editing, checks, save, modify, nullify and a failed save.
#include "base/modMain.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "documents/frmOR_InStock.h"
#include "tests/documents/DocumentTest.h"
#include "tests/support/Responders.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QToolTip>

using namespace DocumentTest;
using namespace MasterDataTest;

// Each private slot is one QtTest case, run in declaration order with init() before and cleanup()
// after it. Slots ending in _data supply the rows for the slot of the same name without the
// suffix. Every case builds its own window over the database that init() creates.
class tst_InStock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Dropping the database after each case means no case sees rows written by another case, such
    // as the K0 documents several cases insert.
    void cleanup() { m_db.reset(); }
    void emptyWindow();
    void purchaseSuggestion();
    void editingKeys();
    void saveChecks_data();
    void saveChecks();
    void saveModifyAndNullify();
    void failedSaveStoresNothing();
    void unchangedSuggestionIsRefused();
    void openEditorIsTakenIn_data();
    void openEditorIsTakenIn();
    void openEditorWithUnknownCodeStopsTheSave();
    void saveNeedsItsSupplier_data();
    void saveNeedsItsSupplier();
    void weighedProductIsCostedPerLineUnit();
    void screenAfterSaveIsTheStoredDocument();
    void typingOnAnEmptyRowStartsTheCode_data();
    void typingOnAnEmptyRowStartsTheCode();
    void nullifyOfAVanishedDocumentSaysSo();
    void suggestionIsCostedPerLineUnit();
    void modifyKeepsTheFiguresOfUnchangedLines();
    void quantityTyping_data();
    void quantityTyping();
    void editorKeepsItsCell_data();
    void editorKeepsItsCell();
    void replacedProductTakesItsFiguresAlong();
    void escapeDropsWhatWasTyped_data();
    void escapeDropsWhatWasTyped();
    void enterGoesThroughTheHead();

private:
    // Owned here so init() can replace it and cleanup() can drop it.
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// Blank line used in box prompts between a message's heading and its body, as in "單據明細不正確" + CRLF2
// + the detail.
const QString CRLF2 = QStringLiteral("\r\n\r\n");

// Looks up a read-only label on the window by object name. findChild gives nullptr when no QLabel
// has that name, so a renamed label shows up as a crash in the calling check.
QLabel *panel(QWidget &window, const char *name)
{
    return window.findChild<QLabel *>(QLatin1String(name));
}

} // namespace

// Rebuilt before each case. Suppliers S001 and S003 use unit 5, S002 uses unit 10. Products P001
// and P002 belong to S001, P003 and P004 to S002. Customer order G1 holds open lines for three of
// them.
void tst_InStock::init()
{
    m_db = std::make_unique<TestDatabase>();
    // Open orders: 12.5 catties of P001, 2 catties of P002 (12.5 in stock), 1 box of P003 (3 in
    // stock).
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_Supplier (SupplierID, SupplierName, MeasurementUnitID) VALUES "
        "('S001', '西螺菜農', 5), ('S002', '旗山果園', 10), ('S003', '新社菇園', 5);"
        "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID, Price, "
        "Cost) VALUES "
        "('P001', '高麗菜', 'S001', 5, 30, 20), ('P002', '菠菜', 'S001', 5, 40, 25),"
        "('P003', '香蕉', 'S002', 10, 500, 400), ('P004', '鳳梨', 'S002', 10, 300, 200);"
        "INSERT INTO BF_Customer (CustomerID, CustomerName) VALUES ('C001', '好市場');"
        "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID) VALUES ('G1', "
        "'2026-12-01 00:00:00', 'C001');"
        "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) "
        "VALUES "
        "('G1', 1, 'P001', 5, 12.5), ('G1', 2, 'P002', 5, 2), ('G1', 3, 'P003', 10, 1);"
        "INSERT INTO BC_OrderItemNote (OrderItemNote, SortOrder) VALUES ('急件', 1);"));
    // The window reads these globals. Four-character codes match the P001 and S001 style used
    // throughout. The "/" separator is the one shown in quantities such as "12/8". The operator
    // name set here is what the new-mode panel and the stored IdUser* columns are checked against.
    modMain::FixedLengthProductID = 4;
    modMain::FixedLengthSupplierID = 4;
    modMain::SystemDefaultUnitID = 5;
    modMain::UnitSeparateString = QStringLiteral("/");
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
    modMain::NameUserLogin = QStringLiteral("系統管理");
}

// With no stored documents, the window opens in browse mode with nothing to act on, except adding.
void tst_InStock::emptyWindow()
{
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    QCOMPARE(window.windowTitle(),
             QStringLiteral("廠商入庫單：〔共 0 筆品項〕（瀏覽模式／共 0 張單據）"));
    for (const char *key : {"Modify", "Nullify", "Print", "Find"})
        QVERIFY2(!button(window, key)->isEnabled(), key);
    QVERIFY(button(window, "AddNew")->isEnabled());
    // The empty browse grid has two fixed header rows plus 39 blank rows. In new mode the grid
    // shrinks to its lines plus one empty row.
    QCOMPARE(grid(window)->rows(), 41);
    QCOMPARE(grid(window)->fixedRows(), 2);

    addNew(window, QString()); // the picker closed without a choice
    QVERIFY(window.isAddingNew());
    QCOMPARE(window.windowTitle(), QStringLiteral("廠商入庫單：（新增模式）"));
    QVERIFY(panel(window, "sspOrderID")->text().isEmpty());
    QCOMPARE(panel(window, "sspOperatorName")->text(), QStringLiteral("系統管理"));
    // A new document is dated GetNextDateText() by default. Other cases compare saved dates
    // against the same call.
    QCOMPARE(text(window, "txtOrderDate"), modMain::GetNextDateText());

    // Escape with no cell editor open leaves new mode. Nothing was stored, so the buttons stay as
    // they were.
    press(window, Qt::Key_Escape);
    QVERIFY(!window.isEditing());
    for (const char *key : {"Modify", "Nullify", "Print", "Find"})
        QVERIFY2(!button(window, key)->isEnabled(), key);
    // No box and no error report may come from simply opening and cancelling.
    QVERIFY(responders.boxes.isEmpty());
    QVERIFY(responders.reports.isEmpty());
}

// Checks the lines a new document for S001 starts with: the customer orders of G1 for that
// supplier's products, less the stock already taken in. P003 is in K0 too, but it belongs to S002,
// so it does not show here.
void tst_InStock::purchaseSuggestion()
{
    // K0 is an earlier stock-in, giving P002 12.5 catties in stock and P003 3 boxes.
    m_db->exec(QStringLiteral("INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID) VALUES "
                              "('K0', '2026-11-30 00:00:00', 'S001');"
                              "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, "
                              "MeasurementUnitID, Qty, Cost) VALUES "
                              "('K0', 1, 'P002', 5, 12.5, 25), ('K0', 2, 'P003', 10, 3, 400);"));
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("S001"));
    QCOMPARE(text(window, "txtSupplierID"), QStringLiteral("S001"));
    QCOMPARE(panel(window, "sspSupplierName")->text(), QStringLiteral("西螺菜農"));
    QVERIFY(panel(window, "sspOrderID")->text().startsWith(QStringLiteral("K")));
    // Columns: code, name, unit, unit id, cost, ordered, stock, quantity, amount.
    const std::initializer_list<int> cols = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    // P001 has no stock, so the quantity equals the ordered figure shown, 13. The amount is cost
    // times quantity: 20 × 13 = 260.
    QCOMPARE(cells(window, 2, cols),
             (QStringList{"P001", "高麗菜", "台斤", "5", "20", "13", "0", "13", "260"}));
    // P002: ordered 2, stock 12.5 shown as "12/8" (8 of 16 taels is half a catty). The suggested
    // quantity is negative, and the amount follows it: 25 × -10 = -250.
    QCOMPARE(cells(window, 3, cols),
             (QStringList{"P002", "菠菜", "台斤", "5", "25", "2", "12/8", "-10", "-250"}));
    // Two fixed rows, two suggested lines and one empty row give 5.
    QCOMPARE(grid(window)->rows(), 5); // the lines and one empty row
    QVERIFY(grid(window)->textMatrix(4, 0).isEmpty());

    // A supplier without open orders starts from one blank row.
    press(window, Qt::Key_Escape);
    // S003 has no products on G1, so its grid is the header rows and a single blank row.
    addNew(window, QStringLiteral("S003"));
    QCOMPARE(grid(window)->rows(), 3);
    QVERIFY(grid(window)->textMatrix(2, 0).isEmpty());
    QVERIFY(responders.reports.isEmpty());
}

// Walks the keys of the line grid on an S001 document, whose rows 2 and 3 hold the suggested lines
// and row 4 is empty.
void tst_InStock::editingKeys()
{
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("S001"));
    FlexGrid *flex = grid(window);
    QCOMPARE(flex->rows(), 5);

    // Enter on the empty last row's code column opens the code editor and also appends a row, so
    // the grid grows from 5 to 6.
    keyOnGrid(window, 4, 0, Qt::Key_Return); // each Enter in the code column adds a row
    QCOMPARE(flex->rows(), 6);
    QLineEdit *code = box(window, "txtBuffProductID");
    QVERIFY(code->isVisible());
    QVERIFY(window.isCellEditing());
    press(window, Qt::Key_Escape); // closes only the editor
    QVERIFY(!code->isVisible());
    QVERIFY(window.isEditing());

    keyOnGrid(window, 4, 0, Qt::Key_P); // a letter opens the editor with it
    QCOMPARE(code->text(), QStringLiteral("P"));
    QTest::keyClicks(code, QStringLiteral("999"));
    // The unknown code P999 raises one box and the editor stays open with its text, so the clerk
    // can correct it in place.
    QTest::keyClick(code, Qt::Key_Return); // an unknown code is refused in place
    QCOMPARE(responders.boxes.size(), 1);
    QVERIFY(code->isVisible());
    code->setText(QStringLiteral("P002"));
    QTest::keyClick(code, Qt::Key_Return);
    QVERIFY(!code->isVisible());
    // Accepting P002 fills name, unit, unit id and cost from the product. Column 6 (stock) stays
    // empty for a typed line.
    QCOMPARE(cells(window, 4, {0, 1, 2, 3, 4, 6}),
             (QStringList{"P002", "菠菜", "台斤", "5", "25", ""}));
    // After a code is taken in, the caret moves on to the quantity column.
    QCOMPARE(flex->col(), 7);

    QTest::keyClick(flex, Qt::Key_7); // a digit opens the quantity editor with it
    QLineEdit *qty = box(window, "txtBuffQty");
    QVERIFY(qty->isVisible());
    QTest::keyClicks(qty, QStringLiteral("/8"));
    QTest::keyClick(qty, Qt::Key_Return);
    // "7/8" is 7 catties 8 taels = 7.5 catties, and 25 × 7.5 = 187.5 is shown rounded as 188.
    QCOMPARE(cells(window, 4, {7, 8}), (QStringList{"7/8", "188"}));
    // Enter in the quantity editor moves down one row. Row 5 has no product, so the caret lands on
    // the name column rather than the quantity.
    QCOMPARE(flex->row(), 5);
    QCOMPARE(flex->col(), 1); // the next row has no product

    const int count = flex->rows();
    // Insert opens a blank row at the caret and pushes the P001 line from row 2 to row 3.
    keyOnGrid(window, 2, 0, Qt::Key_Insert);
    QCOMPARE(flex->rows(), count + 1);
    QVERIFY(flex->textMatrix(2, 0).isEmpty());
    QCOMPARE(flex->textMatrix(3, 0), QStringLiteral("P001"));
    // Delete asks first, under the title 刪除資料列. The row count does not drop, but the lines below
    // move up: P001 is back on row 2.
    keyOnGrid(window, 2, 0, Qt::Key_Delete);
    QCOMPARE(responders.boxes.last().title, QStringLiteral("刪除資料列"));
    QCOMPARE(flex->rows(), count + 1);
    QCOMPARE(flex->textMatrix(2, 0), QStringLiteral("P001"));

    press(window, Qt::Key_Escape); // no editor open: the edit is cancelled
    QVERIFY(!window.isEditing());
    QVERIFY(responders.reports.isEmpty());
}

// Each row puts one line into an S003 document and expects the single box the save raises. Only
// the last row is expected to save.
void tst_InStock::saveChecks_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("line"); // code, unit id, cost, quantity
    QTest::addColumn<QString>("message");
    // Prefix shared by the line-level messages: the heading, then the product's name, which
    // saveChecks writes into column 1 as 鳳梨.
    const QString bad =
        QStringLiteral("單據明細不正確") + CRLF2 + QStringLiteral("產品名稱：鳳梨\r\n");
    QTest::newRow("no date") << " " << QStringList{"P004", "10", "200", "1"}
                             << QStringLiteral("「單據日期」尚未輸入") + CRLF2 +
                                    QStringLiteral("請重新輸入");
    QTest::newRow("no such day") << "2026/13/45" << QStringList{"P004", "10", "200", "1"}
                                 << QStringLiteral("「單據日期：2026/13/45」不正確") + CRLF2 +
                                        QStringLiteral("請重新輸入");
    // Unit 10 is a box line and unit 5 a catty line. The same quantity text is judged differently
    // on each, as "1/2" against "1/2/3" shows.
    QTest::newRow("unit not a number") << "2026/12/13" << QStringList{"P004", "x", "200", "1"}
                                       << bad + QStringLiteral("「計量單位代碼：x」並非數值");
    QTest::newRow("cost not a number") << "2026/12/13" << QStringList{"P004", "10", "", "1"}
                                       << bad + QStringLiteral("「成本：」並非數值");
    QTest::newRow("no quantity") << "2026/12/13" << QStringList{"P004", "10", "200", ""}
                                 << bad + QStringLiteral("入庫量並未輸入");
    QTest::newRow("quantity not a number")
        << "2026/12/13" << QStringList{"P004", "10", "200", "1/2"}
        << bad + QStringLiteral("「入庫量：1/2」並非數值");
    QTest::newRow("zero") << "2026/12/13" << QStringList{"P004", "10", "200", "0"}
                          << bad + QStringLiteral("「入庫量：0」不得小於零");
    QTest::newRow("negative") << "2026/12/13" << QStringList{"P004", "10", "200", "-2"}
                              << bad + QStringLiteral("「入庫量：-2」不得小於零");
    QTest::newRow("catty text unreadable")
        << "2026/12/13" << QStringList{"P004", "5", "200", "1/2/3"}
        << bad + QStringLiteral("「入庫量： 1/2/3 」輸入不正確");
    // P999 matches no product, so the line is skipped rather than reported, and no valid line is
    // left.
    QTest::newRow("only unknown products")
        << "2026/12/13" << QStringList{"P999", "10", "200", "1"}
        << QStringLiteral("單據明細不正確") + CRLF2 + QStringLiteral("不存在任何有效的明細資料");
    QTest::newRow("catty zero") << "2026/12/13" << QStringList{"P004", "5", "200", "0"}
                                << bad + QStringLiteral("「入庫量：0」不得小於零");
    QTest::newRow("catty negative") << "2026/12/13" << QStringList{"P004", "5", "200", "-2/8"}
                                    << bad + QStringLiteral("「入庫量：-2/8」不得小於零");
    // "/8" on a catty line reads as 0 catties 8 taels, a positive quantity, so the save goes
    // through.
    QTest::newRow("catty taels only")
        << "2026/12/13" << QStringList{"P004", "5", "200", "/8"} << "儲存成功";
}

// Writes the line straight into the grid cells, bypassing the editors, so that the save's own
// checks are the only ones tested.
void tst_InStock::saveChecks()
{
    QFETCH(QString, date);
    QFETCH(QStringList, line);
    QFETCH(QString, message);
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("S003"));
    box(window, "txtOrderDate")->setText(date);
    FlexGrid *flex = grid(window);
    flex->setTextMatrix(2, 1, QStringLiteral("鳳梨"));
    // Maps the four fields of the row to grid columns 0 (code), 3 (unit id), 4 (cost) and 7
    // (quantity).
    for (int i = 0; i < 4; ++i)
        flex->setTextMatrix(2, QList<int>{0, 3, 4, 7}.at(i), line.at(i));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, message);
    // The success box is the marker for the one row expected to save. Every other row must leave
    // the window editing and store no head.
    const bool saved = message == QStringLiteral("儲存成功");
    QCOMPARE(window.isEditing(), !saved);
    if (!saved) {
        QCOMPARE(responders.boxes.at(0).title, QStringLiteral("儲存檢查"));
        // A refused save must leave the quantity the clerk typed exactly as typed.
        QCOMPARE(flex->textMatrix(2, 7), line.at(3)); // nothing typed is lost
    }
    // qint32(saved) is 1 when the row saved and 0 when it did not, which matches the stored head
    // count.
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [OR_HeadInStock]")),
             qint32(saved));
}

// Takes one document through new, save, modify, a cancelled nullify, a nullify, and Find of
// another document.
void tst_InStock::saveModifyAndNullify()
{
    // K0 gives P003 a stock of 3 boxes against the ordered 1 box of G1, so the suggestion is 1 - 3
    // = -2.
    m_db->exec(QStringLiteral("INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID) VALUES "
                              "('K0', '2026-11-30 00:00:00', 'S001');"
                              "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, "
                              "MeasurementUnitID, Qty, Cost) VALUES "
                              "('K0', 1, 'P003', 10, 3, 400);"));
    // The note row is inserted in init() without an ID, so its ID is read back here for the picker
    // to answer with.
    const QString noteId =
        modDB::GetString(QStringLiteral("SELECT OrderItemNoteID FROM [BC_OrderItemNote]"));
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("S002"));
    FlexGrid *flex = grid(window);
    QCOMPARE(cells(window, 2, {0, 5, 6, 7}), (QStringList{"P003", "1", "3", "-2"})); // suggested

    keyOnGrid(window, 2, 7, Qt::Key_5);
    QTest::keyClick(box(window, "txtBuffQty"), Qt::Key_Return);
    // 5 boxes at cost 400 give 2,000.
    QCOMPARE(flex->textMatrix(2, 8), QStringLiteral("2,000"));
    {
        // The block scopes the picker's answer to the Enter pressed inside it, which opens the
        // note picker on column 9. The note's text lands in column 9 and its ID in column 10.
        PickerAnswer answer({noteId});
        keyOnGrid(window, 2, 9, Qt::Key_Return);
    }
    QCOMPARE(cells(window, 2, {9, 10}), (QStringList{"急件", noteId}));
    keyOnGrid(window, 3, 0, Qt::Key_P);
    box(window, "txtBuffProductID")->setText(QStringLiteral("P004"));
    QTest::keyClick(box(window, "txtBuffProductID"), Qt::Key_Return);
    QTest::keyClick(flex, Qt::Key_3);
    QTest::keyClick(box(window, "txtBuffQty"), Qt::Key_Return);
    box(window, "txtNote")->setText(QStringLiteral("早上到貨"));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QVERIFY(!window.isEditing());

    const QString number = window.orderID();
    QCOMPARE(panel(window, "sspOrderID")->text(), number);
    const QString where = QStringLiteral(" WHERE OrderID = '") + number + QStringLiteral("'");
    // A new save stores the operator from init(), Active 1, the note and the default date.
    // TimeModifyFirst stays empty until a modify.
    QCOMPARE(StoredRows(QStringLiteral("SELECT SupplierID, Active, IdUserAddNew, Note, "
                                       "dbo.FORMAT(OrderDate, 'yyyy/mm/dd'), "
                                       "TimeModifyFirst FROM [OR_HeadInStock]") +
                        where),
             QStringList{"S002|1|SUPERVISOR|早上到貨|" + modMain::GetNextDateText() + "|"});
    // The suggested line stores the stock 3 and ordered 1 it showed. The typed P004 line stores
    // nulls there.
    const QString lines =
        QStringLiteral("SELECT ItemNo, ProductID, MeasurementUnitID, Cost, Qty, CurrentStockQty, "
                       "CurrentOrdQty, OrderItemNoteID FROM [OR_DetailInStock]") +
        where + QStringLiteral(" ORDER BY ItemNo");
    // A typed product has no stock or ordered figure and saves none.
    QCOMPARE(StoredRows(lines),
             (QStringList{"1|P003|10|400|5|3|1|" + noteId, "2|P004|10|200|3|||"}));

    // F2 opens the stored document for modify. The supplier can no longer be changed.
    press(window, Qt::Key_F2); // modify: the first line goes, the rest are numbered anew
    QVERIFY(window.isEditing() && !window.isAddingNew());
    QVERIFY(!box(window, "txtSupplierID")->isEnabled());
    keyOnGrid(window, 2, 0, Qt::Key_Delete);
    press(window, Qt::Key_S, Qt::ControlModifier);
    // The line kept was typed, with no stock figure: it still has none.
    QCOMPARE(StoredRows(lines), QStringList{"1|P004|10|200|3|||"});
    // After one modify, the first and last modifier are both the logged-in user, and the
    // first-modify time is set.
    QCOMPARE(
        StoredRows(QStringLiteral(
                       "SELECT IdUserModifyFirst, IdUserModifyLast, TimeModifyFirst IS NOT NULL "
                       "FROM [OR_HeadInStock]") +
                   where),
        QStringList{"SUPERVISOR|SUPERVISOR|1"});

    // The queued Cancel answers the nullify confirmation. The failure message must say the user
    // cancelled, and the document stays active.
    responders.boxAnswers = {modUI::AnswerCancel};
    button(window, "Nullify")->trigger();
    QCOMPARE(responders.boxes.last().prompt,
             QStringLiteral("刪除失敗") + CRLF2 + QStringLiteral("使用者已取消操作"));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT Active FROM [OR_HeadInStock]") + where), 1);

    // This time the confirmation goes through. It quotes number, supplier name and date, and it is
    // the second-to-last box, followed by the done message.
    button(window, "Nullify")->trigger();
    QCOMPARE(responders.boxes.at(responders.boxes.size() - 2).prompt,
             QStringLiteral("是否欲作廢以下單據") + CRLF2 + QStringLiteral("單據編號：") + number +
                 QStringLiteral("\r\n廠商名稱：旗山果園\r\n單據日期：") +
                 modMain::GetNextDateText());
    QCOMPARE(responders.boxes.last().prompt,
             QStringLiteral("已作廢單據編號 [") + number + QStringLiteral("] "));
    QCOMPARE(
        StoredRows(QStringLiteral("SELECT Active, IdUserNullify FROM [OR_HeadInStock]") + where),
        QStringList{"0|SUPERVISOR"});
    // A nullified document is marked three ways: the sspNullify label, struck-out grid text, and
    // 〔已作廢〕 in the title. The title still counts 2 documents, K0 and this one.
    QVERIFY(window.isNullified());
    QVERIFY(panel(window, "sspNullify")->isVisible());
    QVERIFY(flex->font().strikeOut());
    QCOMPARE(window.windowTitle(),
             QStringLiteral("廠商入庫單：") + number +
                 QStringLiteral("〔已作廢〕〔共 1 筆品項〕（瀏覽模式／共 2 張單據）"));
    for (const char *key : {"Modify", "Nullify", "Print"})
        QVERIFY2(!button(window, key)->isEnabled(), key);
    // F2 on a nullified document does not enter modify mode.
    press(window, Qt::Key_F2);
    QVERIFY(!window.isEditing());
    QVERIFY(currentEntry(window).endsWith(QStringLiteral("（作廢）")));

    // Loading K0 must clear every nullified mark left by the previous document and enable Modify
    // again.
    PickerAnswer answer({QStringLiteral("K0")}); // Find loads the document picked
    button(window, "Find")->trigger();
    QCOMPARE(window.orderID(), QStringLiteral("K0"));
    QVERIFY(!window.isNullified());
    QVERIFY(!flex->font().strikeOut());
    QVERIFY(button(window, "Modify")->isEnabled());
    QVERIFY(responders.reports.isEmpty());
}

// The test database refuses the insert of the P004 detail. The P001 line before it may already be
// written, so the checks prove the whole save is rolled back.
void tst_InStock::failedSaveStoresNothing()
{
    m_db->refuseWrites(QStringLiteral("INSERT"), QStringLiteral("OR_DetailInStock"),
                       QStringLiteral("NEW.ProductID = 'P004'"));
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("S003"));
    FlexGrid *flex = grid(window);
    // Columns 5 and 6 (ordered and stock) are empty, as on a typed line. Both lines are written
    // straight into the cells.
    const QStringList line = {"P001", "高麗菜", "台斤", "5", "20", "", "", "3"};
    const QStringList refused = {"P004", "鳳梨", "箱", "10", "200", "", "", "1"};
    // The S003 grid starts with 3 rows. Five rows give room for two lines and one empty row.
    flex->setRows(5);
    for (int c = 0; c < line.size(); ++c) {
        flex->setTextMatrix(2, c, line.at(c));
        flex->setTextMatrix(3, c, refused.at(c));
    }
    press(window, Qt::Key_S, Qt::ControlModifier); // the report is left: the save is undone
    QCOMPARE(responders.reports.size(), 1);
    // The error report names the save routine FormSave. The window stays in edit mode, with the
    // refused line still on screen.
    QVERIFY(responders.reports.at(0).contains(QStringLiteral("FormSave")));
    QVERIFY(window.isEditing());
    QCOMPARE(flex->textMatrix(3, 0), QStringLiteral("P004"));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [OR_HeadInStock]")), 0);
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [OR_DetailInStock]")), 0);
    // A nonzero depth would mean the failed save left a transaction open on the shared connection.
    QCOMPARE(modConn::TransactionDepth, 0);
}

// A suggestion saved as it came refuses its first line with nothing to receive.
void tst_InStock::unchangedSuggestionIsRefused()
{
    // Only P002 has stock from K0, so its suggested quantity is 2 - 12.5, shown as -10.
    m_db->exec(
        QStringLiteral("INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID) VALUES "
                       "('K0', '2026-11-30 00:00:00', 'S001');"
                       "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, "
                       "MeasurementUnitID, Qty, Cost) VALUES ('K0', 1, 'P002', 5, 12.5, 25);"));
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("S001"));
    QCOMPARE(cells(window, 3, {0, 7}), (QStringList{"P002", "-10"}));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt,
             QStringLiteral("單據明細不正確") + CRLF2 +
                 QStringLiteral("產品名稱：菠菜\r\n「入庫量：-10」不得小於零"));
    QVERIFY(window.isEditing());
    // The count of 1 is K0 alone. The new document was never written.
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [OR_HeadInStock]")), 1); // K0
}

// Three ways of leaving a quantity editor that has text in it but was never confirmed with Enter.
void tst_InStock::openEditorIsTakenIn_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Ctrl+S") << "ctrl+s";
    QTest::newRow("toolbar") << "toolbar";
    QTest::newRow("click elsewhere") << "click";
}

// A quantity typed without Enter is kept by whatever leaves its editor.
void tst_InStock::openEditorIsTakenIn()
{
    QFETCH(QString, action);
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("S003"));
    keyOnGrid(window, 2, 0, Qt::Key_P);
    QTest::keyClicks(box(window, "txtBuffProductID"), QStringLiteral("004"));
    QTest::keyClick(box(window, "txtBuffProductID"), Qt::Key_Return);
    // A digit on the grid opens the quantity editor with that digit, so "7" is in the editor but
    // not yet in the cell.
    QTest::keyClick(grid(window), Qt::Key_7);
    QVERIFY(box(window, "txtBuffQty")->isVisible());
    if (action == QLatin1String("ctrl+s")) {
        press(window, Qt::Key_S, Qt::ControlModifier);
    } else if (action == QLatin1String("toolbar")) {
        button(window, "Save")->trigger();
    } else {
        // Clicking another field moves focus there and takes in the open quantity: 7 × 200 = 1,400
        // before any save.
        QTest::mouseClick(box(window, "txtNote"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), box(window, "txtNote"));
        QCOMPARE(cells(window, 2, {7, 8}), (QStringList{"7", "1,400"}));
        press(window, Qt::Key_S, Qt::ControlModifier);
    }
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(StoredRows(QStringLiteral("SELECT ProductID, Qty FROM [OR_DetailInStock]")),
             QStringList{"P004|7"});
}

void tst_InStock::openEditorWithUnknownCodeStopsTheSave()
{
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("S003"));
    typeLine(window, 2, QStringLiteral("P004"), Qt::Key_1);
    keyOnGrid(window, 3, 0, Qt::Key_P);
    QTest::keyClicks(box(window, "txtBuffProductID"), QStringLiteral("999"));
    // Ctrl+S first takes in the open editor. The unknown code raises its box, so the save goes no
    // further and nothing is stored.
    press(window, Qt::Key_S, Qt::ControlModifier); // refused as Enter refuses it
    QCOMPARE(responders.boxes.size(), 1);
    QVERIFY(responders.boxes.at(0).prompt != QStringLiteral("儲存成功"));
    QVERIFY(box(window, "txtBuffProductID")->isVisible());
    QVERIFY(window.isEditing());
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [OR_HeadInStock]")), 0);
}

void tst_InStock::saveNeedsItsSupplier_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("empty") << "";
    QTest::newRow("unknown") << "S999";
}

// Runs with an empty supplier code and with an unknown one. The lines themselves are valid, so the
// supplier check alone decides.
void tst_InStock::saveNeedsItsSupplier()
{
    QFETCH(QString, code);
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    addNew(window, QString()); // no supplier chosen
    // typeLine fills row 2 with P004 and a quantity of 2, so only the supplier is wrong.
    typeLine(window, 2, QStringLiteral("P004"), Qt::Key_2);
    QLineEdit *supplier = box(window, "txtSupplierID");
    supplier->setFocus();
    QTest::keyClicks(supplier, code);
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, QStringLiteral("「廠商代碼：") + code +
                                                QStringLiteral("」不正確") + CRLF2 +
                                                QStringLiteral("請重新輸入"));
    QCOMPARE(responders.boxes.at(0).title, QStringLiteral("儲存檢查"));
    // After the box, focus goes back to the supplier field so the clerk can correct it.
    QCOMPARE(QApplication::focusWidget(), supplier);
    QVERIFY(window.isEditing());
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [OR_HeadInStock]")), 0);
}

// A product bought by the kilogram on a catty supplier's line is costed per catty.
void tst_InStock::weighedProductIsCostedPerLineUnit()
{
    // P005 is kept in unit 1 at cost 34 under supplier S003, whose unit is 5.
    m_db->exec(QStringLiteral("INSERT INTO BF_Product (ProductID, ProductName, SupplierID, "
                              "MeasurementUnitID, Price, Cost) VALUES "
                              "('P005', '香菇', 'S003', 1, 50, 34);"));
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("S003"));
    typeLine(window, 2, QStringLiteral("P005"), Qt::Key_5);
    // The line takes the supplier's unit 台斤. The cost is 34 × 0.6 = 20.4 per catty, and 5 catties
    // make 102.
    QCOMPARE(cells(window, 2, {2, 4, 7, 8}), (QStringList{"台斤", "20.4", "5", "102"}));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(StoredRows(QStringLiteral("SELECT MeasurementUnitID, Cost, Qty "
                                       "FROM [OR_DetailInStock]")),
             QStringList{"5|20.4|5"}); // as shown, not as single precision's 20.3999996
    // Row 1 of the fixed rows shows the total amount, here the single line's 102.
    QCOMPARE(grid(window)->textMatrix(1, 8), QStringLiteral("102"));
}

// While typing, the lines above stay in sight; after the save the stored document shows.
void tst_InStock::screenAfterSaveIsTheStoredDocument()
{
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("S003"));
    FlexGrid *flex = grid(window);
    // Thirty Inserts on row 2 leave thirty blank rows under the lines to be typed.
    for (int i = 0; i < 30; ++i) // empty rows below, as deleted lines leave them
        keyOnGrid(window, 2, 0, Qt::Key_Insert);
    const int lines = 24;
    // Each typed line, and the row the caret moves to, must be scrolled into view.
    for (int row = 2; row < 2 + lines; ++row) {
        typeLine(window, row, QStringLiteral("P004"), Qt::Key_1);
        QVERIFY2(flex->rowIsVisible(row), qPrintable(QString::number(row)));
        QVERIFY(flex->rowIsVisible(flex->row()));
    }
    QVERIFY(!flex->rowIsVisible(2)); // the grid did scroll
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QVERIFY(window.windowTitle().contains(QStringLiteral("〔共 24 筆品項〕")));
    // 24 lines of 1 box at 200 give a total of 4800 in row 1.
    QCOMPARE(flex->textMatrix(1, 8), QStringLiteral("4800"));
    QCOMPARE(cells(window, 2, {0, 1, 4, 7, 8}), (QStringList{"P004", "鳳梨", "200", "1", "200"}));
    // The reloaded document shows from its first line again, and it has no row between its lines
    // where the blank rows were.
    QVERIFY(flex->rowIsVisible(2));
    QVERIFY(flex->textMatrix(2 + lines, 0).isEmpty());
}

void tst_InStock::typingOnAnEmptyRowStartsTheCode_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::newRow("letter") << int(Qt::Key_P) << "P";
    QTest::newRow("digit") << int(Qt::Key_3) << "3";
}

// After a line is finished the caret sits on the name column, so a typed key must still open the
// code editor, carrying that first key.
void tst_InStock::typingOnAnEmptyRowStartsTheCode()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("S003"));
    typeLine(window, 2, QStringLiteral("P004"), Qt::Key_1);
    FlexGrid *flex = grid(window);
    QCOMPARE(flex->row(), 3);
    QCOMPARE(flex->col(), 1); // the caret waits on the next row's name
    QTest::keyClick(flex, Qt::Key(key));
    QLineEdit *code = box(window, "txtBuffProductID");
    QVERIFY(code->isVisible());
    QCOMPARE(code->text(), typed);
    code->setText(QStringLiteral("P001"));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(cells(window, 3, {0, 1}), (QStringList{"P001", "高麗菜"}));
    QCOMPARE(flex->col(), 7);
}

// Another workstation removed the document: the nullify says so instead of nothing.
void tst_InStock::nullifyOfAVanishedDocumentSaysSo()
{
    // K0 is the only stored document, so the window opens on it.
    m_db->exec(QStringLiteral("INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID) VALUES "
                              "('K0', '2026-11-30 00:00:00', 'S002');"
                              "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, "
                              "MeasurementUnitID, Qty, Cost) VALUES "
                              "('K0', 1, 'P003', 10, 3, 400);"));
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    QCOMPARE(window.orderID(), QStringLiteral("K0"));
    // The head row is removed behind the window's back, the way another workstation would remove
    // it.
    m_db->exec(QStringLiteral("DELETE FROM OR_HeadInStock WHERE OrderID = 'K0';"));
    button(window, "Nullify")->trigger();
    // Two boxes: the nullify confirmation, then the failure saying no document was nullified.
    QCOMPARE(responders.boxes.size(), 2);
    QCOMPARE(responders.boxes.at(1).prompt,
             QStringLiteral("作廢失敗") + CRLF2 +
                 QStringLiteral("單據編號 [K0] 已不存在，並未作廢任何單據"));
    QCOMPARE(responders.boxes.at(1).title, QStringLiteral("刪除程序"));
}

// A weighed product kept per kilogram is suggested on a catty line at its catty cost, as a
// typed line of it is.
void tst_InStock::suggestionIsCostedPerLineUnit()
{
    // The extra G1 line orders 5 catties of P005. That is S003's only open order, so it becomes
    // the first suggested line.
    m_db->exec(QStringLiteral("INSERT INTO BF_Product (ProductID, ProductName, SupplierID, "
                              "MeasurementUnitID, Price, Cost) VALUES "
                              "('P005', '香菇', 'S003', 1, 50, 34);"
                              "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, "
                              "MeasurementUnitID, Qty) VALUES ('G1', 4, 'P005', 5, 5);"));
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("S003"));
    // The suggestion converts the cost just as typing does: 34 × 0.6 = 20.4, and 5 × 20.4 = 102.
    QCOMPARE(cells(window, 2, {0, 2, 4, 7, 8}),
             (QStringList{"P005", "台斤", "20.4", "5", "102"}));
    // Row 3 types the same product by hand, so the two cost paths can be compared on one screen
    // and in the stored rows.
    typeLine(window, 3, QStringLiteral("P005"), Qt::Key_5);
    QCOMPARE(cells(window, 3, {2, 4}), (QStringList{"台斤", "20.4"}));
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(StoredRows(QStringLiteral("SELECT MeasurementUnitID, Cost FROM [OR_DetailInStock] "
                                       "ORDER BY ItemNo")),
             (QStringList{"5|20.4", "5|20.4"}));
}

// A modify-save writes every line again; a line left as it was keeps the stock and orders it
// recorded when it was entered, a changed line records the figures shown now.
void tst_InStock::modifyKeepsTheFiguresOfUnchangedLines()
{
    // P003 carries recorded stock 7 and orders 2. P004 carries stock 9 and no ordered figure.
    m_db->exec(QStringLiteral("INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID) VALUES "
                              "('K0', '2026-11-30 00:00:00', 'S002');"
                              "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, "
                              "MeasurementUnitID, Qty, Cost, CurrentStockQty, CurrentOrdQty) "
                              "VALUES ('K0', 1, 'P003', 10, 3, 400, 7, 2),"
                              "('K0', 2, 'P004', 10, 1, 200, 9, NULL);"));
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    QCOMPARE(window.orderID(), QStringLiteral("K0"));
    press(window, Qt::Key_F2);
    // Only the P004 line is changed, from 1 to 2. The P003 line is left as loaded.
    keyOnGrid(window, 3, 7, Qt::Key_2);
    QTest::keyClick(box(window, "txtBuffQty"), Qt::Key_Return);
    // The stock shown on the changed line is read before the save, so the stored value can be
    // compared with it rather than with a fixed number.
    const QString shownStock = grid(window)->textMatrix(3, 6);
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    // P003 keeps its recorded 7 and 2. P004 replaces its 9 with the stock shown now, and its
    // ordered figure stays null.
    QCOMPARE(
        StoredRows(QStringLiteral("SELECT ProductID, Qty, CurrentStockQty, CurrentOrdQty FROM "
                                  "[OR_DetailInStock] ORDER BY ItemNo")),
        (QStringList{"P003|3|7|2", "P004|2|" + shownStock + "|"}));
}

void tst_InStock::quantityTyping_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The tooltip is the sign that a key was refused. Rows marked false must type through without
    // it.
    QTest::addColumn<bool>("hinted"); // a key was refused, and the box said what it takes
    QTest::addColumn<QString>("stored");
    // 斤 and 兩 are turned into the separator, and taels count 16 to the catty: 4/16 = 0.25, so 3斤4兩
    // stores 3.25.
    QTest::newRow("catties and taels in words") << "P001" << "3斤4兩" << "3/4" << false << "3.25";
    // Taels alone get a zero catty part: "0/4" is 0.25.
    QTest::newRow("taels alone") << "P001" << "4兩" << "0/4" << false << "0.25";
    QTest::newRow("separator") << "P001" << "12/8" << "12/8" << false << "12.5";
    QTest::newRow("a letter in catties") << "P001" << "3x" << "3" << true << "3";
    QTest::newRow("no sign on a stock-in") << "P001" << "11--" << "11" << true << "11";
    // On a box line (unit 10) neither the point nor the separator is taken, so "1.5" becomes 15
    // and "6/8" becomes 68.
    QTest::newRow("point on a box line") << "P004" << "1.5" << "15" << true << "15";
    QTest::newRow("separator on a box line") << "P004" << "6/8" << "68" << true << "68";
}

// What a quantity box makes of the keys a clerk types, and what the save makes of it.
void tst_InStock::quantityTyping()
{
    QFETCH(QString, product);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, hinted);
    QFETCH(QString, stored);
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    // P001 is an S001 product and P004 an S002 product, so each line is entered under its own
    // supplier.
    addNew(window, product == QLatin1String("P001") ? QStringLiteral("S001") : QStringLiteral("S002"));
    keyOnGrid(window, 2, 0, Qt::Key_P);
    box(window, "txtBuffProductID")->setText(product);
    QTest::keyClick(box(window, "txtBuffProductID"), Qt::Key_Return);
    // Enter opens the quantity editor empty, so the text checked below is only what the loop
    // types.
    keyOnGrid(window, 2, 7, Qt::Key_Return);
    QLineEdit *editor = box(window, "txtBuffQty");
    // Any tooltip left over from earlier would make hintSeen true without a refused key.
    QToolTip::hideText();
    bool hintSeen = false;
    for (QChar c : typed) {
        // Sent as text with Key_unknown so that characters with no Qt key code, such as 斤 and 兩,
        // reach the editor.
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        hintSeen = hintSeen || QToolTip::isVisible();
    }
    QCOMPARE(editor->text(), shown);
    QCOMPARE(hintSeen, hinted);
    QTest::keyClick(editor, Qt::Key_Return);
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(StoredRows(QStringLiteral("SELECT Qty FROM [OR_DetailInStock] WHERE ProductID = '") +
                        product + QStringLiteral("'")),
             QStringList{stored});
}

void tst_InStock::editorKeepsItsCell_data()
{
    // Each of these keys would move the grid's caret if the grid handled it.
    QTest::addColumn<int>("key"); // pressed in the open editor before it is left
    QTest::newRow("up") << int(Qt::Key_Up);
    QTest::newRow("page down") << int(Qt::Key_PageDown);
    QTest::newRow("tab") << int(Qt::Key_Tab);
}

// An open editor writes into the cell it was opened on, whatever keys came in between, and Esc
// leaves the grid on that cell.
void tst_InStock::editorKeepsItsCell()
{
    QFETCH(int, key);
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("S001"));
    // Row 3 holds the suggested P002 line. Enter opens the code editor on it.
    keyOnGrid(window, 3, 0, Qt::Key_Return);
    QLineEdit *code = box(window, "txtBuffProductID");
    QVERIFY(code->isVisible());
    // The key goes to the open editor. The code accepted afterwards must still land on row 3.
    QTest::keyClick(code, Qt::Key(key));
    code->setText(QStringLiteral("P001"));
    QTest::keyClick(code, Qt::Key_Return);
    // Row 2 keeps P001, so nothing was written into a neighbouring row.
    QCOMPARE(cells(window, 2, {0}), QStringList{"P001"});
    QCOMPARE(cells(window, 3, {0, 1}), (QStringList{"P001", "高麗菜"}));
    keyOnGrid(window, 3, 7, Qt::Key_Return);
    QTest::keyClick(box(window, "txtBuffQty"), Qt::Key_Escape);
    // Escape from the quantity editor on row 3 leaves the caret on that same cell and gives focus
    // back to the grid.
    QCOMPARE(grid(window)->row(), 3);
    QCOMPARE(grid(window)->col(), 7);
    QCOMPARE(QApplication::focusWidget(), grid(window));
}

// Another product typed over a suggested line: the old product's ordered quantity and stock
// go, and the amount is the new cost's.
void tst_InStock::replacedProductTakesItsFiguresAlong()
{
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("S001"));
    // The suggested P001 line starts with ordered 13, quantity 13 and amount 20 × 13 = 260.
    QCOMPARE(cells(window, 2, {0, 5, 7, 8}), (QStringList{"P001", "13", "13", "260"}));
    keyOnGrid(window, 2, 0, Qt::Key_Return);
    box(window, "txtBuffProductID")->setText(QStringLiteral("P002"));
    QTest::keyClick(box(window, "txtBuffProductID"), Qt::Key_Return);
    // The ordered and stock cells belonged to P001 and are cleared. The quantity 13 stays and is
    // recosted: 25 × 13 = 325.
    QCOMPARE(cells(window, 2, {0, 4, 5, 6, 7, 8}),
             (QStringList{"P002", "25", "", "", "13", "325"}));
}

void tst_InStock::escapeDropsWhatWasTyped_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed"); // its first key opens the editor
    // One editor per column, opened by the first character of the typed text.
    QTest::newRow("product code") << 0 << "P002";
    QTest::newRow("cost") << 4 << "9";
    QTest::newRow("quantity") << 7 << "7";
}

// Esc closes a cell editor without taking in what was typed; the save keeps the line as it was.
void tst_InStock::escapeDropsWhatWasTyped()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("S001"));
    const QStringList before = cells(window, 2, {0, 1, 4, 7, 8});
    QCOMPARE(before, (QStringList{"P001", "高麗菜", "20", "13", "260"}));
    // Qt key codes for letters and digits equal their upper-case character codes, so toUpper turns
    // 'P' or '9' into the matching key.
    keyOnGrid(window, 2, col, Qt::Key(typed.at(0).toUpper().unicode()));
    // Which editor opens depends on the column, so it is found as the widget that has focus.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor && editor->isVisible());
    QTest::keyClicks(editor, typed.mid(1));
    QCOMPARE(editor->text(), typed);
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(!editor->isVisible());
    QVERIFY(window.isEditing());
    // After Escape, all five checked cells hold what they held before anything was typed.
    QCOMPARE(cells(window, 2, {0, 1, 4, 7, 8}), before);
    press(window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!window.isEditing());
    QCOMPARE(modDB::GetString(QStringLiteral(
                 "SELECT ProductID FROM OR_DetailInStock WHERE ItemNo = 1")),
             QStringLiteral("P001"));
    QCOMPARE(modDB::GetDouble(QStringLiteral("SELECT Qty FROM OR_DetailInStock WHERE ItemNo = 1")),
             13.0);
    QVERIFY(responders.reports.isEmpty());
}

// Enter goes from the date to the note and on to the lines, never through the calendar button.
void tst_InStock::enterGoesThroughTheHead()
{
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    addNew(window, QStringLiteral("S003"));
    // Focus is put on the date so that Enter starts from the first field of the head.
    QLineEdit *date = box(window, "txtOrderDate");
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), box(window, "txtNote"));
    QTest::keyClick(box(window, "txtNote"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), grid(window));
    // Passing through with Enter leaves the default date as it was.
    QCOMPARE(date->text(), modMain::GetNextDateText());
}

// QTEST_MAIN supplies main(), creating a QApplication as the widget tests need, and runs the cases
// of tst_InStock.
QTEST_MAIN(tst_InStock)
#include "tst_instock.moc"
