/*
 * Qt Test cases for the list picker, the record grid picker, the message box and the calendar,
 * each run against a fresh TestDatabase that init builds and cleanup drops. Each test arms
 * whenShown before a blocking exec, ShowSelect or PickDate call, so a timer's lambda drives the
 * modal dialog by keys and clicks, stores what it saw in locals captured by reference, and closes
 * it; the checks run after the call returns. The long-list tests insert 450 or 650 rows so the
 * grid reads them in pages, walk the pages, and compare the rows shown with statementRows, which
 * reads the same statement directly through the shared connection. Some tests cut the database off
 * with setReachable, or open a second sqlite3 connection to change the file outside the program's
 * connection.
 */
#include "data/SqlTrace.h"
#include "data/modConn.h"
#include "tests/support/PickerAnswer.h"
#include "tests/support/Responders.h"
#include "ui/Pickers.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TopLevelWindows.h"
#include "ui/FlexGrid.h"
#include "ui/frmAP_ModCalendar.h"
#include "ui/frmAP_ModSelectItem.h"
#include "ui/frmAP_ModSelectRecord.h"
#include "ui/MsgBoxWindow.h"
#include "base/WaitPointer.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

#include <sqlite3.h>

// QTest runs each private slot as a test, calling init before and cleanup after each one, and runs
// a slot that has a _data twin once per row that twin adds.
class tst_Pickers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void messageShowsThePlainPointer();
    void cleanup() { m_db.reset(); }
    void showSelectWithoutShowing_data();
    void showSelectWithoutShowing();
    void cancelEmptiesTheChoice();
    void itemTextsAndHeaderOrder();
    void orderColumnNumbersTheClicks();
    void recordPickerCaption();
    void sortedCaptionNamesTheCurrentRow();
    void longListReadsOnAsTheUserGoes_data();
    void longListReadsOnAsTheUserGoes();
    void longListSortsInTheDatabase_data();
    void longListSortsInTheDatabase();
    void sortAfterCtrlEndReadsFromTheEnd_data();
    void sortAfterCtrlEndReadsFromTheEnd();
    void failedSortLeavesTheListAsItWas();
    void countRememberedWhileUnchanged();
    void countForgottenWhenTheFileIsReplaced();
    void noPickerWithoutTheDatabase();
    void ctrlKeysMoveTheHighlight();
    void typedTextMovesNoHighlight();
    void openedWithCtrlHeldHighlightsTheFirstRow();
    void calendarPresetAndCloseBox();

private:
    // Created by init and reset by cleanup, so every test starts from the same thirteen products.
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// Code, name and note columns; the trailing space lets a WHERE or ORDER BY clause be appended
// directly.
const QString Fruit = QStringLiteral("SELECT ProductID AS 代碼, ProductName AS 名稱, Note AS 備註 FROM [BF_Product] ");

// Runs act on the modal dialog once it is shown.
void whenShown(const std::function<void(QWidget *)> &act)
{
    // The 50 ms delay lets the caller reach its blocking call first, so activeModalWidget is then
    // the dialog, or null if none opened, which showSelectWithoutShowing relies on.
    QTimer::singleShot(50, [act] { act(QApplication::activeModalWidget()); });
}

// Presses a key on the grid until the current row no longer moves (Page Down to the last
// record, Page Up to the first); the rows it then holds, their cells joined by |.
QStringList walk(FlexGrid *grid, Qt::Key key)
{
    // row starts at -1 so the key is pressed at least once; the loop ends on the first press that
    // leaves the current row where it was.
    for (int row = -1; row != grid->row();) {
        row = grid->row();
        QTest::keyClick(grid, key);
    }
    QStringList rows;
    // Starting at fixedRows leaves out the header row; each row is joined with |, the same form
    // statementRows gives, so the two lists compare directly.
    for (int row = grid->fixedRows(); row < grid->rows(); ++row) {
        QStringList cells;
        for (int c = 0; c < grid->cols(); ++c)
            cells << grid->textMatrix(row, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The rows of a statement, their cells joined by |.
QStringList statementRows(const QString &sql)
{
    // Both are out parameters that statementTexts fills.
    int cols = 0;
    int rows = 0;
    // If the connection cannot open, the result is an empty list.
    if (!modConn::OpenConnection())
        return {};
    // texts is flat and row-major, so cell (r, c) is at r * cols + c; with 5 columns, row 2 spans
    // indices 10 to 14.
    const QVector<QString> texts =
        FlexGrid::statementTexts(sql, modConn::SharedConnection(), cols, rows);
    modConn::CloseConnection();
    QStringList joined;
    for (int row = 0; row < rows; ++row)
        joined << QStringList(texts.begin() + row * cols, texts.begin() + (row + 1) * cols)
                      .join(QLatin1Char('|'));
    return joined;
}

// 650 customer orders whose dates, customers and notes repeat, nulls and empty notes among
// them, in the order of their numbers' reverse; the Find statement over them, less its order.
QString insertManyOrders(TestDatabase &db)
{
    // Picked by i % 4: three of every four rows get a null, an empty text or a date-like text, and
    // every fourth gets 'n' and i % 7, so note sorts meet nulls, empties and repeats.
    static const char *const notes[] = {"NULL", "''", "'2021/1/5'"};
    db.exec(QStringLiteral(
                "INSERT INTO BF_Customer (CustomerID, CustomerName) VALUES ('C1', '乙'), ('C2', '甲'), "
                "('C3', '甲');"
                "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active, Note) VALUES ")
            + ValuesRows(650, [](int i) {
                  // Order numbers count down: i = 0 gives G0649 and i = 649 gives G0000. Day and
                  // customer are both i % 3 + 1, and Active is 0 when i % 11 is 0. For example, i
                  // = 3 gives G0646, day 1, C1, active, note 'n3'.
                  return QStringLiteral("'G%1', '2021-01-0%2 00:00:00', 'C%3', %4, %5")
                      .arg(649 - i, 4, 10, QLatin1Char('0'))
                      .arg(i % 3 + 1)
                      .arg(i % 3 + 1)
                      .arg(i % 11 > 0 ? 1 : 0)
                      .arg(i % 4 < 3 ? QLatin1String(notes[i % 4]) : QStringLiteral("'n%1'").arg(i % 7));
              }));
    // The statement ends in "ORDER BY " so callers append the order: H.OrderID for the picker, and
    // each data row's order for statementRows.
    return QStringLiteral(
        "SELECT H.OrderID AS 單據代碼, dbo.FORMAT(H.OrderDate, 'yyyy/mm/dd') AS 單據日期, "
        "C.CustomerName AS 客戶名稱, CASE H.Active WHEN 0 THEN '作廢' ELSE '' END AS 作廢, "
        "H.Note AS 單據備註 FROM [BF_Customer] AS C INNER JOIN [OR_HeadCustomerOrder] AS H "
        "ON C.CustomerID = H.CustomerID ORDER BY ");
}

// The column to click, the number of clicks, and the ORDER BY the shown rows must then match. Each
// order ends in OrderID, so ties among equal dates, names or notes fall in one fixed order. Two
// clicks expect the descending order.
void sortOrders()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("order");
    QTest::newRow("date") << 1 << 1 << "H.OrderDate, H.OrderID";
    QTest::newRow("date descending") << 1 << 2 << "H.OrderDate DESC, H.OrderID DESC";
    // C2 and C3 are both named 甲, so orders of either customer tie on name and fall back to
    // OrderID.
    QTest::newRow("name, two customers of one name") << 2 << 1 << "C.CustomerName, H.OrderID";
    QTest::newRow("note: null, empty, a text like a date") << 4 << 1 << "H.Note, H.OrderID";
    QTest::newRow("note descending") << 4 << 2 << "H.Note DESC, H.OrderID DESC";
}

void clickHeader(FlexGrid *grid, int column, int clicks)
{
    // The center of header cell (0, column), in grid coordinates; the click goes to the child
    // widget there, with the point mapped into that child's coordinates.
    const QPoint at = grid->cellRect(0, column).center();
    QWidget *headerCell = grid->childAt(at);
    for (int click = 0; click < clicks; ++click)
        QTest::mouseClick(headerCell, Qt::LeftButton, {}, headerCell->mapFrom(grid, at));
}

} // namespace

// A message box over long work shows the plain pointer; the work's busy pointer comes back after.
void tst_Pickers::messageShowsThePlainPointer()
{
    // Sets the busy state that the message box is expected to suspend and then restore.
    modUI::SetHourglass(true);
    Qt::CursorShape shown = Qt::WaitCursor;
    // The lambda runs inside the box's modal loop before ShowMsgBoxWindow returns, so shown is
    // already set when it is compared.
    whenShown([&](QWidget *w) {
        shown = QApplication::overrideCursor()->shape();
        QTest::keyClick(w, Qt::Key_Return);
    });
    modUI::ShowMsgBoxWindow({QStringLiteral("Excel轉檔列印結束"), modUI::Information, QStringLiteral("列印")});
    QCOMPARE(shown, Qt::ArrowCursor);
    // Once the box is closed, the busy state is expected to still be on.
    QVERIFY(modUI::IsHourglass());
    // Turned off so the busy pointer does not carry into the next test.
    modUI::SetHourglass(false);
}

void tst_Pickers::init()
{
    m_db = std::make_unique<TestDatabase>();
    QString values;
    const QStringList names = {"Apples", "Bananas", "Cherries", "Dates", "Figs", "Grapes",
                               "Kiwis", "Lemons", "Limes", "Mangos", "Pears", "Plums"};
    for (int i = 0; i < names.size(); ++i)
        values += QStringLiteral("%1('A%2', '%3', NULL)").arg(i ? "," : "").arg(i + 1, 2, 10, QLatin1Char('0')).arg(names.at(i));
    // The padded '  B01 ' makes the thirteenth row, used to check trimming.
    m_db->exec(QStringLiteral("INSERT INTO BF_Product (ProductID, ProductName, Note) VALUES ") + values
               + QStringLiteral(", ('  B01 ', '空白', NULL);"));
}

void tst_Pickers::showSelectWithoutShowing_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("count");
    // With zero or one matching row, ShowSelect is expected to return without opening a dialog.
    QTest::newRow("no row") << "WHERE ProductID = 'none'" << 0;
    QTest::newRow("one row") << "WHERE ProductID = 'A05'" << 1;
}

void tst_Pickers::showSelectWithoutShowing()
{
    QFETCH(QString, where);
    QFETCH(int, count);
    frmAP_ModSelectItem picker;
    bool shown = false;
    // If a dialog does open, the timer closes it so the test still ends, and shown records that it
    // opened.
    whenShown([&](QWidget *w) { shown = w != nullptr; if (w) w->close(); });
    picker.ShowSelect(Fruit + where, QStringLiteral("選擇產品"));
    // Waits past the timer's 50 ms so its lambda has run before shown is read.
    QTest::qWait(80);
    QVERIFY(!shown);
    QCOMPARE(int(picker.SelectedCount()), count);
    if (count) {
        QCOMPARE(picker.SelectedValue(), QStringList{QStringLiteral("A05")});
        QCOMPARE(picker.SelectedName(), QStringList{QStringLiteral("Figs")});
    }
}

void tst_Pickers::cancelEmptiesTheChoice()
{
    frmAP_ModSelectItem picker;
    whenShown([](QWidget *w) {
        auto *list = w->findChild<QTreeWidget *>(QStringLiteral("lstvMain"));
        // A row is selected before Cancel, so the empty result shows that Cancel clears a choice
        // that was made.
        list->topLevelItem(2)->setSelected(true);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    });
    picker.ShowSelect(Fruit, QStringLiteral("選擇產品"));
    QCOMPARE(picker.windowTitle(), QStringLiteral("選擇產品"));
    QCOMPARE(int(picker.SelectedCount()), 0);
    QVERIFY(picker.SelectedValue().isEmpty() && picker.SelectedName().isEmpty());
    // The count still reports all 13 rows read, even though the choice was cancelled.
    QCOMPARE(picker.RecordCount(), 13);
}

void tst_Pickers::itemTextsAndHeaderOrder()
{
    frmAP_ModSelectItem picker;
    picker.setSelectCommandText(Fruit);
    // Filled without exec, so the list can be checked before any dialog is shown.
    picker.FormRefresh();
    auto *list = picker.findChild<QTreeWidget *>(QStringLiteral("lstvMain"));
    QCOMPARE(list->headerItem()->text(1), QStringLiteral("名稱"));
    // The padded B01 comes back trimmed, at index 12 after the twelve A rows.
    QCOMPARE(list->topLevelItem(12)->text(0), QStringLiteral("B01")); // trimmed
    QCOMPARE(list->topLevelItem(0)->text(2), QString());               // Null
    picker.show();
    QHeaderView *header = list->header();
    // Five pixels into section 1 of the header viewport, which lands on the name column's header.
    const QPoint nameHeader(header->sectionViewportPosition(1) + 5, 5);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameHeader);
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("Apples"));
    // The second click on the same header reverses the order.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameHeader);
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("空白"));
}

void tst_Pickers::orderColumnNumbersTheClicks()
{
    frmAP_ModSelectItem picker;
    picker.setSelectOrderIndex(2);
    whenShown([](QWidget *w) {
        auto *list = w->findChild<QTreeWidget *>(QStringLiteral("lstvMain"));
        // Ctrl-clicks A05 (index 4) and then A02 (index 1); the expected values follow the click
        // order, not the list order.
        for (int row : {4, 1}) {
            const QRect r = list->visualItemRect(list->topLevelItem(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, r.center());
        }
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    picker.ShowSelect(Fruit, QString(), true);
    QCOMPARE(picker.SelectedValue(), (QStringList{QStringLiteral("A05"), QStringLiteral("A02")}));
}

void tst_Pickers::recordPickerCaption()
{
    frmAP_ModSelectRecord picker;
    // Twelve A rows ordered by code; the caption shows the current row's code, its name and the
    // total count.
    picker.setSelectCommandText(QStringLiteral("SELECT ProductID, ProductName FROM [BF_Product] WHERE ProductID LIKE 'A%' ORDER BY ProductID"));
    whenShown([](QWidget *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("選擇資料列：A01 - Apples （共 12 筆記錄）"));
        auto *grid = w->findChild<FlexGrid *>(QStringLiteral("flxMain"));
        // Grid row 3 is the third record below the header row, Cherries, and the caption must
        // follow it.
        grid->setCurrentCell(3, 0);
        QCOMPARE(w->windowTitle(), QStringLiteral("選擇資料列：A03 - Cherries （共 12 筆記錄）"));
        QTest::keyClick(w, Qt::Key_Return);
    });
    picker.exec();
    QVERIFY(picker.Selected());
    QCOMPARE(picker.SelectValue(), QStringLiteral("A03"));
    QCOMPARE(picker.SelectName(), QStringLiteral("Cherries"));
}

// A header click moves other records under the current row: the caption names the record now
// there, and Enter takes it.
void tst_Pickers::sortedCaptionNamesTheCurrentRow()
{
    frmAP_ModSelectRecord picker;
    picker.setSelectCommandText(QStringLiteral("SELECT ProductID, ProductName FROM [BF_Product] WHERE ProductID LIKE 'A%' ORDER BY ProductID"));
    QString current;
    whenShown([&](QWidget *w) {
        auto *grid = w->findChild<FlexGrid *>(QStringLiteral("flxMain"));
        // Grid row 3 holds A03 before the sort.
        grid->setCurrentCell(3, 0);
        const QPoint at = grid->cellRect(0, 1).center();
        QWidget *header = grid->childAt(at);
        for (int click = 0; click < 2; ++click) // ascending, then descending
            QTest::mouseClick(header, Qt::LeftButton, {}, header->mapFrom(grid, at));
        // After sorting by name descending, grid row 3 holds the third name from the end, Mangos
        // (A10).
        current = grid->textMatrix(grid->row(), 0);
        QCOMPARE(w->windowTitle(), QStringLiteral("選擇資料列：") + current + QStringLiteral(" - ") +
                                       grid->textMatrix(grid->row(), 1) +
                                       QStringLiteral(" （共 12 筆記錄）"));
        QTest::keyClick(w, Qt::Key_Return);
    });
    picker.exec();
    QCOMPARE(current, QStringLiteral("A10")); // the third row still current, now Mangos
    QCOMPARE(picker.SelectValue(), current);
}

void tst_Pickers::longListReadsOnAsTheUserGoes_data()
{
    // Rows 0 to 649 get key i / perKey: with 7, L0013 gets N0001; with 450, rows 0 to 449 share
    // N0000, which is more than the 200 rows of the first read.
    QTest::addColumn<int>("perKey"); // rows that share one key
    QTest::newRow("a key a row") << 1;
    QTest::newRow("seven rows a key, pages end among them") << 7;
    QTest::newRow("one key for more than a page") << 450;
}

void tst_Pickers::longListReadsOnAsTheUserGoes()
{
    QFETCH(int, perKey);
    m_db->exec(QStringLiteral("INSERT INTO BF_Product (ProductID, ProductName, Note) VALUES ")
               + ValuesRows(650, [perKey](int i) {
                     return QStringLiteral("'L%1', 'x', 'N%2'")
                         .arg(i, 4, 10, QLatin1Char('0'))
                         .arg(i / perKey, 4, 10, QLatin1Char('0'));
                 }));
    // Sorted by Note only, so rows that share a key have no fixed order among themselves.
    const QString sql = QStringLiteral(
        "SELECT Note AS 類, ProductID AS 代碼 FROM [BF_Product] WHERE Note LIKE 'N%' ORDER BY Note ");
    QStringList expected;
    for (int i = 0; i < 650; ++i)
        expected << QStringLiteral("N%1|L%2").arg(i / perKey, 4, 10, QLatin1Char('0')).arg(i, 4, 10, QLatin1Char('0'));
    // The keys must run in non-decreasing order as shown, but within one key any order passes,
    // because the rows are sorted before they are compared with expected.
    auto sameRows = [&](QStringList shown) {
        QStringList keys;
        for (const QString &row : shown)
            keys << row.section(QLatin1Char('|'), 0, 0);
        shown.sort();
        return std::is_sorted(keys.begin(), keys.end()) && shown == expected; // every row once
    };
    // Down from the first page to the last record.
    frmAP_ModSelectRecord picker;
    picker.setSelectCommandText(sql);
    QString title;
    int firstRead = 0;
    QStringList down;
    whenShown([&](QWidget *w) {
        auto *grid = w->findChild<FlexGrid *>(QStringLiteral("flxMain"));
        title = w->windowTitle();
        // Rows the grid holds before any key is pressed; 200 of the 650 are expected.
        firstRead = grid->rows() - grid->fixedRows();
        down = walk(grid, Qt::Key_PageDown);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    picker.exec();
    // The caption counts all 650 rows even though only the first page has been read.
    QVERIFY(title.endsWith(QStringLiteral("（共 650 筆記錄）")));
    QCOMPARE(firstRead, 200);
    QVERIFY(sameRows(down));
    // Ctrl+End: the last record at once, a page read from the end; up from there to the first.
    frmAP_ModSelectRecord fromEnd;
    fromEnd.setSelectCommandText(sql);
    QString lastRow, endTitle, firstRow;
    int endRead = 0, homeRead = 0;
    QStringList up;
    whenShown([&](QWidget *w) {
        auto *grid = w->findChild<FlexGrid *>(QStringLiteral("flxMain"));
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        // Kept only if the current cell is on the grid's last row, in column 0, and that row is
        // selected; otherwise it stays empty and the comparison below fails.
        lastRow = grid->row() == grid->rows() - 1 && grid->col() == 0 &&
                          grid->selectionModel()->isSelected(grid->model()->index(grid->row(), 0))
                      ? grid->textMatrix(grid->row(), 1)
                      : QString();
        endRead = grid->rows() - grid->fixedRows();
        endTitle = w->windowTitle();
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier); // the first page again
        // Kept only if Ctrl+Home put the current row on the first record row.
        firstRow = grid->row() == grid->fixedRows() ? grid->textMatrix(grid->row(), 1) : QString();
        homeRead = grid->rows() - grid->fixedRows();
        // Back to the end, so the PageUp walk starts from a page read from the end.
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        up = walk(grid, Qt::Key_PageUp);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    fromEnd.exec();
    QCOMPARE(lastRow, QStringLiteral("L0649"));
    QVERIFY(endRead >= 200 && endRead < 200 + perKey); // a page, and the rest of its first key
    QVERIFY(endTitle.endsWith(QStringLiteral(" - L0649 （共 650 筆記錄）")));
    // Rows of one key come in the engine's own order: the file's is the order they were written.
    if (m_db->onServer())
        QVERIFY2(firstRow.mid(1).toInt() < perKey, qPrintable(firstRow)); // one of the first key's
    else
        QCOMPARE(firstRow, QStringLiteral("L0000"));
    // After Ctrl+Home, the grid holds one page of 200 rows again.
    QCOMPARE(homeRead, 200);
    QVERIFY(sameRows(up));
}

void tst_Pickers::longListSortsInTheDatabase_data() { sortOrders(); }

// A header click on a list longer than a page has the database order it: the first page shows
// at once, and reading on gives every document once, in that order.
void tst_Pickers::longListSortsInTheDatabase()
{
    QFETCH(int, column);
    QFETCH(int, clicks);
    QFETCH(QString, order);
    const QString find = insertManyOrders(*m_db);
    frmAP_ModSelectRecord picker;
    picker.setSelectCommandText(find + QStringLiteral("H.OrderID "));
    int currentRow = 0;
    int firstRead = 0;
    QString header;
    QString title;
    QStringList shown;
    whenShown([&](QWidget *w) {
        auto *grid = w->findChild<FlexGrid *>(QStringLiteral("flxMain"));
        while (grid->row() < 230) // beyond the first page, as the grid keeps the row number
            QTest::keyClick(grid, Qt::Key_PageDown);
        // The sort must keep this grid row number current.
        currentRow = grid->row();
        clickHeader(grid, column, clicks);
        // Rows held after the sort: at least up to the current row, and fewer than all 650.
        firstRead = grid->rows() - grid->fixedRows();
        header = grid->textMatrix(0, column);
        // The caption text between the full-width colon and the first space, which is the current
        // record's code.
        title = w->windowTitle().section(QStringLiteral("："), 1).section(QLatin1Char(' '), 0, 0);
        // Title stays a bare code only if the current row did not move and holds that code;
        // otherwise it becomes a message naming the row, and the last check fails showing it.
        if (grid->row() != currentRow || grid->textMatrix(currentRow, 0) != title)
            title = QStringLiteral("row %1 is current, its title %2").arg(grid->row()).arg(title);
        shown = walk(grid, Qt::Key_PageDown);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    picker.exec();
    QVERIFY(firstRead >= currentRow && firstRead < 650); // as far as the current row and on
    // One click must mark the header with △ and two clicks with ▽.
    QVERIFY(header.endsWith(clicks == 1 ? QStringLiteral("△") : QStringLiteral("▽")));
    const QStringList expected = statementRows(find + order);
    QCOMPARE(expected.size(), 650);
    QCOMPARE(shown, expected);
    // expected has no header row and starts at 0, so grid row currentRow matches expected index
    // currentRow - 1.
    QCOMPARE(title, expected.at(currentRow - 1).section(QLatin1Char('|'), 0, 0));
}

void tst_Pickers::sortAfterCtrlEndReadsFromTheEnd_data() { sortOrders(); }

// After Ctrl+End a header click reads a page from the end of the new order: the last record
// stays current, the count is the database's, and reading back gives every document once.
void tst_Pickers::sortAfterCtrlEndReadsFromTheEnd()
{
    QFETCH(int, column);
    QFETCH(int, clicks);
    QFETCH(QString, order);
    const QString find = insertManyOrders(*m_db);
    frmAP_ModSelectRecord picker;
    picker.setSelectCommandText(find + QStringLiteral("H.OrderID "));
    int read = 0;
    bool lastCurrent = false;
    QString title;
    QStringList shown;
    whenShown([&](QWidget *w) {
        auto *grid = w->findChild<FlexGrid *>(QStringLiteral("flxMain"));
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Up); // the next to last record
        // The sort happens with the next to last record current, so it must be read from the end
        // of the new order.
        clickHeader(grid, column, clicks);
        read = grid->rows() - grid->fixedRows();
        // Grid row rows() - 2 is the next to last record.
        lastCurrent = grid->row() == grid->rows() - 2;
        title = w->windowTitle();
        shown = walk(grid, Qt::Key_PageUp);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    picker.exec();
    const QStringList expected = statementRows(find + order);
    // The sort reads only one page of 200 rows from the end, not all 650.
    QCOMPARE(read, 200);
    QVERIFY(lastCurrent);
    // Index 648 is the next to last of 650 rows; its code and name, with the full count, must end
    // the caption.
    QVERIFY2(title.endsWith(expected.at(648).section(QLatin1Char('|'), 0, 0) +
                            QStringLiteral(" - ") +
                            expected.at(648).section(QLatin1Char('|'), 1, 1) +
                            QStringLiteral(" （共 650 筆記錄）")),
             qPrintable(title));
    QCOMPARE(shown, expected);
}

// A sort or a read the database can't give leaves the rows, marks, widths and current cell
// as they were, with one message each; the settings window that then opens can be used over
// the picker. Read again, the list counts the documents others added meanwhile.
// Sorting a long list again counts nothing again while the database is unchanged; a document
// another connection saved meanwhile is counted.
void tst_Pickers::countRememberedWhileUnchanged()
{
    const QString find = insertManyOrders(*m_db);
    const QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));
    // Statements are written to this file, and the test later counts the count statements in it.
    SqlTrace::setPath(trace);
    // Each call opens a new picker, keeps its caption as first shown, then sorts by date and by
    // customer name before closing with Escape.
    auto pickWithSorts = [&] {
        QString title;
        frmAP_ModSelectRecord picker;
        picker.setSelectCommandText(find + QStringLiteral("H.OrderID "));
        whenShown([&](QWidget *w) {
            title = w->windowTitle();
            auto *grid = w->findChild<FlexGrid *>(QStringLiteral("flxMain"));
            clickHeader(grid, 1, 1);
            clickHeader(grid, 2, 1);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        picker.exec();
        return title;
    };
    QVERIFY(pickWithSorts().contains(QStringLiteral("共 650 筆記錄")));
    const char *saved = "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID, Active) "
                        "VALUES ('G9999', '2021-01-01 00:00:00', 'C1', 1)";
    if (m_db->onServer()) {
        m_db->exec(QString::fromLatin1(saved));
    } else {
        // A connection of its own: the program's kept file handle would see its own change.
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(m_db->path().toUtf8().constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, saved, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }
    // The order saved by the other connection is counted: 651.
    QVERIFY(pickWithSorts().contains(QStringLiteral("共 651 筆記錄")));
    // An empty path stops the tracing.
    SqlTrace::setPath(QString());
    if (m_db->onServer())
        QSKIP("the server tells no mark of change: a sort there counts its rows again");
    QFile file(trace);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString sent = QString::fromUtf8(file.readAll());
    // Exactly two paged count statements across both pickers and their four header clicks; the
    // sorts on an unchanged file send none.
    QCOMPARE(sent.count(QStringLiteral("\tSQL\tSELECT COUNT(*) FROM (SELECT H.OrderID AS PagedKey")), 2);
}

// A file put in the database's place (a copy taken back) is counted anew, whatever marks of
// change the connection opened on it starts from.
void tst_Pickers::countForgottenWhenTheFileIsReplaced()
{
    if (m_db->onServer())
        QSKIP("a server database is not a file to replace");
    const QString find = insertManyOrders(*m_db);
    // Opens a picker and returns its caption as first shown, with the count.
    auto shownCount = [&] {
        QString title;
        frmAP_ModSelectRecord picker;
        picker.setSelectCommandText(find + QStringLiteral("H.OrderID "));
        whenShown([&](QWidget *w) {
            title = w->windowTitle();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        picker.exec();
        return title;
    };
    QVERIFY(shownCount().contains(QStringLiteral("共 650 筆記錄")));
    modConn::ResetSharedConnection(); // the file let go, its journal written back
    const QString copy = m_db->path() + QStringLiteral(".copy");
    // The copy is changed through its own sqlite3 connection, deleting G0100, and then put in
    // place of the database file, so the next picker opens a different file with one order fewer.
    QVERIFY(QFile::copy(m_db->path(), copy));
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(copy.toUtf8().constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "DELETE FROM OR_HeadCustomerOrder WHERE OrderID = 'G0100'",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(other);
    QVERIFY(QFile::remove(m_db->path()));
    QVERIFY(QFile::rename(copy, m_db->path()));
    // The swapped file's 649 orders are counted, not the 650 counted before.
    QVERIFY(shownCount().contains(QStringLiteral("共 649 筆記錄")));
}

void tst_Pickers::failedSortLeavesTheListAsItWas()
{
    // Notes run opposite to codes: L0000 gets N0449, so Note order is the reverse of code order.
    m_db->exec(QStringLiteral("INSERT INTO BF_Product (ProductID, ProductName, Note) VALUES ")
               + ValuesRows(450, [](int i) {
                     return QStringLiteral("'L%1', 'x', 'N%2'")
                         .arg(i, 4, 10, QLatin1Char('0'))
                         .arg(449 - i, 4, 10, QLatin1Char('0'));
                 }));
    // Its boxes list gains one entry for each message box shown, which the checks count.
    Responders responders;
    frmAP_ModSelectRecord picker;
    picker.setSelectCommandText(QStringLiteral(
        "SELECT Note AS 類, ProductID AS 代碼 FROM [BF_Product] WHERE Note LIKE 'N%' ORDER BY Note "));
    // Current row and column, then each column's header text, width and first record text, so any
    // change to the sort marks, widths or current cell shows up.
    auto shape = [](FlexGrid *grid) {
        QStringList cells{QString::number(grid->row()), QString::number(grid->col())};
        for (int c = 0; c < grid->cols(); ++c)
            cells << grid->textMatrix(0, c) << QString::number(grid->colWidth(c))
                  << grid->textMatrix(1, c);
        return cells.join(QLatin1Char('|'));
    };
    QString before, afterFailure, afterEnd, over, afterwards, title;
    qsizetype boxes = 0;
    qsizetype gone = 0;
    int readOn = 0;
    whenShown([&](QWidget *w) {
        auto *grid = w->findChild<FlexGrid *>(QStringLiteral("flxMain"));
        const QPoint at = grid->cellRect(0, 1).center();
        QWidget *header = grid->childAt(at);
        before = shape(grid);
        // From here on the database cannot be reached, so the header click below fails.
        m_db->setReachable(false);
        QTest::mouseClick(header, Qt::LeftButton, {}, header->mapFrom(grid, at));
        afterFailure = shape(grid);
        // The settings window opened by the failure is expected to be the active modal widget; its
        // object name is kept and the window is closed.
        if (QWidget *settings = QApplication::activeModalWidget()) {
            over = settings->objectName();
            settings->close();
        }
        // Ctrl+End needs rows from the end, so it fails too and must also leave the grid shape
        // unchanged.
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        afterEnd = shape(grid);
        boxes = responders.boxes.size();
        // Closes any modal window that is not the picker itself.
        if (QWidget *settings = QApplication::activeModalWidget(); settings != w)
            settings->close();
        QCoreApplication::processEvents();
        grid->setCurrentCell(grid->rows() - 1, 0); // the next action tries again: one message
        // Only the boxes shown since the count above.
        gone = responders.boxes.size() - boxes;
        if (QWidget *settings = QApplication::activeModalWidget(); settings != w)
            settings->close();
        m_db->setReachable(true);
        QCoreApplication::processEvents();
        grid->setCurrentCell(grid->rows() - 2, 0);
        // Stepping off the last row and back onto it makes the grid try again now that the
        // database is back.
        grid->setCurrentCell(grid->rows() - 1, 0); // and reads on once the database is back
        readOn = grid->rows() - grid->fixedRows();
        // A row added now must be counted by the next sort: 451 in the caption.
        m_db->exec(QStringLiteral("INSERT INTO BF_Product (ProductID, ProductName, Note) "
                                  "VALUES ('L9999', 'x', 'N9999');"));
        QTest::mouseClick(header, Qt::LeftButton, {}, header->mapFrom(grid, at));
        afterwards = grid->textMatrix(0, 1) + QLatin1Char('|') + grid->textMatrix(1, 1);
        title = w->windowTitle();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    picker.exec();
    QCOMPARE(afterFailure, before);
    QCOMPARE(over, QStringLiteral("frmST_SettingClient"));
    QCOMPARE(afterEnd, before);
    QCOMPARE(boxes, 2); // one for the click, one for Ctrl+End
    QCOMPARE(gone, 1);
    QVERIFY(readOn > 200);
    QCOMPARE(afterwards, QStringLiteral("代碼△|L0000")); // the first click on it, ascending
    QVERIFY(title.endsWith(QStringLiteral("（共 451 筆記錄）")));
}

// A picker of rows with its database out of reach: one message and no empty picker over the
// settings window.
void tst_Pickers::noPickerWithoutTheDatabase()
{
    Responders responders;
    m_db->setReachable(false);
    // Its shown list stays empty if no picker was opened.
    PickerAnswer answers;
    QString value, name;
    // PickRecord returns false, and value and name are left to the test to ignore.
    QVERIFY(!modUI::PickRecord(Fruit + QStringLiteral("ORDER BY ProductID"), value, name));
    QVERIFY(answers.shown.isEmpty());
    QCOMPARE(responders.boxes.size(), 1);
    QWidget *settings = visibleTopLevel("frmST_SettingClient");
    QVERIFY(settings);
    // The settings window stays open without being modal, so it can be used; it is closed so the
    // next test starts without it.
    QVERIFY(!settings->isModal());
    settings->close();
}

// Keys held with Ctrl move the highlight with the current row, so Enter takes the row shown.
void tst_Pickers::ctrlKeysMoveTheHighlight()
{
    frmAP_ModSelectRecord picker;
    picker.setSelectCommandText(QStringLiteral(
        "SELECT ProductID, ProductName FROM [BF_Product] WHERE ProductID LIKE 'A%' ORDER BY ProductID"));
    QList<int> highlighted;
    whenShown([&](QWidget *w) {
        auto *grid = w->findChild<FlexGrid *>(QStringLiteral("flxMain"));
        // Five Downs move to grid row 6 (A06); Ctrl+Home then returns to grid row 1, and the
        // selection must follow it there.
        for (int down = 0; down < 5; ++down)
            QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        for (const QModelIndex &row : grid->selectionModel()->selectedRows())
            highlighted << row.row();
        QTest::keyClick(w, Qt::Key_Return);
    });
    picker.exec();
    QCOMPARE(highlighted, QList<int>{1});
    QCOMPARE(picker.SelectValue(), QStringLiteral("A01"));
}

// Letters typed into the list pick nothing: the row confirmed is the one the arrows chose,
// never a near match among the rows read so far.
void tst_Pickers::typedTextMovesNoHighlight()
{
    frmAP_ModSelectRecord picker;
    picker.setSelectCommandText(QStringLiteral(
        "SELECT ProductID, ProductName FROM [BF_Product] WHERE ProductID LIKE 'A%' ORDER BY ProductID"));
    whenShown([&](QWidget *w) {
        auto *grid = w->findChild<FlexGrid *>(QStringLiteral("flxMain"));
        QTest::keyClick(grid, Qt::Key_Down);
        // Typed after one Down moved to A02; the text must not change the current row, so Enter
        // takes A02.
        QTest::keyClicks(grid, QStringLiteral("A05"));
        QTest::keyClick(w, Qt::Key_Return);
    });
    picker.exec();
    QCOMPARE(picker.SelectValue(), QStringLiteral("A02"));
}

// A picker opened by Ctrl+N (a new delivery) comes up with Ctrl still down: its first row is
// highlighted all the same.
void tst_Pickers::openedWithCtrlHeldHighlightsTheFirstRow()
{
    QWidget owner;
    owner.show();
    // Ctrl is pressed on another window and held while the picker opens.
    QTest::keyPress(&owner, Qt::Key_Control, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::keyboardModifiers(), Qt::ControlModifier);
    frmAP_ModSelectRecord picker;
    picker.setSelectCommandText(QStringLiteral(
        "SELECT ProductID, ProductName FROM [BF_Product] WHERE ProductID LIKE 'A%' ORDER BY ProductID"));
    QList<int> highlighted;
    whenShown([&](QWidget *w) {
        auto *grid = w->findChild<FlexGrid *>(QStringLiteral("flxMain"));
        for (const QModelIndex &row : grid->selectionModel()->selectedRows())
            highlighted << row.row();
        // Released before Enter, so the key sent is a plain Return.
        QTest::keyRelease(&owner, Qt::Key_Control);
        QTest::keyClick(w, Qt::Key_Return);
    });
    picker.exec();
    QCOMPARE(highlighted, QList<int>{1});
    QCOMPARE(picker.SelectValue(), QStringLiteral("A01"));
}

void tst_Pickers::calendarPresetAndCloseBox()
{
    QString text = QStringLiteral("unchanged");
    QDate shownOn;
    {
        // Scoped, so the first calendar is destroyed before the second one is built.
        frmAP_ModCalendar calendar;
        whenShown([&](QWidget *w) {
            shownOn = w->findChild<QCalendarWidget *>(QStringLiteral("mvw"))->selectedDate();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // 2024/02/30 is not a date, so today is shown; Escape makes PickDate return false and
        // leaves text as it was.
        QVERIFY(!calendar.PickDate(text, QStringLiteral("2024/02/30")));
    }
    QCOMPARE(shownOn, QDate::currentDate());
    QCOMPARE(text, QStringLiteral("unchanged"));
    frmAP_ModCalendar calendar;
    whenShown([&](QWidget *w) {
        shownOn = w->findChild<QCalendarWidget *>(QStringLiteral("mvw"))->selectedDate();
        w->close();
    });
    // 2024/2/29 is a valid date and is shown preselected; closing through the window's close box
    // makes PickDate return true.
    QVERIFY(calendar.PickDate(text, QStringLiteral("2024/2/29")));
    QCOMPARE(shownOn, QDate(2024, 2, 29));
    QCOMPARE(text, QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"))); // the close box takes today
}

// QTEST_MAIN supplies main, which creates the application and runs the slots; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_Pickers)
#include "tst_pickers.moc"
