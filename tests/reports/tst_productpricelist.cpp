// The product price list: the grid as loaded, new prices and costs typed into the floating
// editors, the save of the changed products in one transaction, Esc, sorting and the export.
#include "app/WindowCatalog.h"
#include "data/SqlTrace.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "reports/frmBF_ProductPriceList.h"
#include "tests/reports/ReportTest.h"
#include "tests/reports/WorkbookText.h"
#include "tests/support/Paste.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolBar>

using namespace MasterDataTest;
using namespace ReportTest;

namespace {

// Drives the product price list window through its grid and two floating line editors, one for the
// new price and one for the new cost, using real key presses, pastes and toolbar actions. A value
// written into the saved-price or saved-cost column (5 or 7) that differs from the original turns
// the cell Blue and sets the hidden column 10 to "1". Ctrl+S or Save then sends one UPDATE per
// flagged row inside a transaction, and the grid is reloaded after a save that isn't rolled back.
// startTrace and tracedUpdates capture the exact statement text sent, and stored reads values back
// from BF_Product. Responders records message boxes and error reports and supplies the answers
// given to them. cleanup turns tracing off before dropping the database.
const QColor Blue(0, 0, 255);

// Keys into whatever has the focus: digits and '-' typed, '\r' for Enter.
void keys(QWidget &window, const QString &typed)
{
    // Each character goes to whichever widget has focus at that moment. The first digit reaches
    // the grid, which opens an editor, and the later digits reach that editor. Enter goes through
    // press on the window instead.
    for (QChar c : typed) {
        if (c == QLatin1Char('\r'))
            press(window, Qt::Key_Return);
        else
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
}

// Goes to a cell with the grid focused and types there.
void edit(QWidget &window, int row, int col, const QString &typed)
{
    // Focus comes first, so the keys reach the grid rather than whatever held focus before.
    grid(window)->setFocus();
    grid(window)->setCurrentCell(row, col);
    keys(window, typed);
}

QLineEdit *editor(QWidget &window, const char *name)
{
    return window.findChild<QLineEdit *>(QLatin1String(name));
}

double stored(const char *code, const char *column)
{
    // The code and column are pasted straight into the SQL text, so only the fixed test codes are
    // passed here.
    return modDB::GetDouble(QStringLiteral("SELECT %1 FROM BF_Product WHERE ProductID = '%2'")
                                .arg(QLatin1String(column), QLatin1String(code)));
}

// A fresh trace of the statements sent from now on.
QString startTrace(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("trace.txt"));
    // Removing the old file keeps statements from earlier steps out of the next read.
    QFile::remove(path);
    SqlTrace::setPath(path);
    return path;
}

QStringList tracedUpdates(const QString &path)
{
    QFile file(path);
    // A missing trace file, as when nothing was sent, gives an empty list.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList updates;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        // A statement line has three tab-separated fields with "SQL" second. Other lines and
        // statements that aren't UPDATEs are skipped, so only the writes are compared.
        if (parts.size() == 3 && parts.at(1) == QLatin1String("SQL") &&
            parts.at(2).startsWith(QLatin1String("UPDATE")))
            updates << parts.at(2);
    }
    return updates;
}

} // namespace

class tst_ProductPriceList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensFromTheMenuCatalogue();
    void layout();
    void entry_data();
    void entry();
    void editing_data();
    void editing();
    void editorMovesDownAndStaysOnTheLastRow();
    void pasteKeepsTheDigits();
    void leavingTheEditorWritesNothing();
    void updateTexts_data();
    void updateTexts();
    void saveWritesFlaggedRowsAndReloads();
    void failingStatementStoresNothing_data();
    void failingStatementStoresNothing();
    void deletedProductIsNamed();
    void escape_data();
    void escape();
    void reloadDropsEdits();
    void sortingCarriesEdits();
    void noActiveProduct();
    void exportsNineColumns();

private:
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_dir;
};

void tst_ProductPriceList::init()
{
    m_db = std::make_unique<TestDatabase>();
    // Six active products in SortOrder; P004 is inactive, P002 has no supplier nor category.
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '西螺菜農');"
        "INSERT INTO BC_ProductCategory (ProductCategoryName) VALUES ('葉菜');"
        "INSERT INTO BF_Product (ProductID, ProductName, SupplierID, ProductCategoryID, "
        "MeasurementUnitID, Price, Cost, SortOrder, InActive) VALUES "
        "('P001', '高麗菜', 'S001', 1, 5, 30, 20, 1, 0),"
        "('P002', '香蕉', NULL, NULL, 10, 500, 400, 2, NULL),"
        "('A1B', '小白菜', 'S001', 1, 5, 25, 15, 3, 0),"
        "('P004', '停售品', 'S001', 1, 5, 10, 5, 4, 1),"
        "('P005', '青蔥', 'S001', 1, 5, 80, 60, 5, 0),"
        "('P006', '芹菜', 'S001', 1, 5, 40, 30, 6, 0),"
        "('P007', '菠菜', 'S001', 1, 5, 35, 25, 7, 0);"));
    // Exports go to a subdirectory of the temporary directory, which the tests check for a file or
    // for emptiness.
    qputenv("VERDALO_EXPORT_DIR", m_dir.filePath(QStringLiteral("exports")).toUtf8());
}

void tst_ProductPriceList::cleanup()
{
    // An empty path turns the trace off, so the next test's statements aren't appended to this
    // file.
    SqlTrace::setPath({});
    m_db.reset();
}

void tst_ProductPriceList::opensFromTheMenuCatalogue()
{
    // The window sets its own title, which differs from the caption passed in here.
    std::unique_ptr<QWidget> window(modMain::CreateWindow(
        QStringLiteral("frmBF_ProductPriceList"), QStringLiteral("產品價格一覽表")));
    QVERIFY(qobject_cast<frmBF_ProductPriceList *>(window.get()));
    QCOMPARE(window->windowTitle(), QStringLiteral("產品售價一覽"));
}

void tst_ProductPriceList::layout()
{
    Responders responders;
    frmBF_ProductPriceList window;
    QVERIFY(showActive(window));
    FlexGrid *g = grid(window);
    // P004 is inactive and left out, while P002's NULL InActive still counts as active.
    QCOMPARE(window.recordCount(), 6);
    QCOMPARE(window.windowTitle(), QStringLiteral("產品售價一覽：P001 - 高麗菜（共 6 筆紀錄）"));
    // Seven rows: the fixed header row plus six products.
    QCOMPARE(g->rows(), 7);
    QCOMPARE(g->fixedRows(), 1);
    const QStringList headers{"產品代碼", "產品名稱",   "單位名稱",   "MeasurementUnitID",
                              "原始售價", "儲存後售價", "原始成本",   "儲存後成本",
                              "供應商名稱", "產品類別", "ItemActive"};
    // A width of 0 hides the MeasurementUnitID column and the ItemActive flag column.
    const QList<int> widths{1100, 1500, 1300, 0, 1100, 1300, 1100, 1300, 2200, 2200, 0};
    QCOMPARE(g->cols(), 11);
    for (int col = 0; col < 11; ++col) {
        QCOMPARE(g->textMatrix(0, col), headers.at(col));
        QCOMPARE(g->colWidth(col), widths.at(col));
        QCOMPARE(int(g->cellAlignment(0, col) & Qt::AlignHorizontal_Mask), int(Qt::AlignHCenter));
    }
    QCOMPARE(int(g->cellAlignment(1, 2) & Qt::AlignHorizontal_Mask), int(Qt::AlignHCenter));
    for (int col : {4, 5, 6, 7})
        QCOMPARE(int(g->cellAlignment(1, col) & Qt::AlignHorizontal_Mask), int(Qt::AlignRight));
    QCOMPARE(column(window, 0), (QStringList{"P001", "P002", "A1B", "P005", "P006", "P007"}));
    // Row 2 is P002. Unit 10 reads as its name, and columns 5 and 7 stay empty until edited. The
    // NULL supplier and category read as empty text.
    QCOMPARE(cells(window, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
             (QStringList{"P002", "香蕉", "箱", "10", "500", "", "400", "", "", "", ""}));
    QCOMPARE(cells(window, 1, {2, 8, 9}), (QStringList{"台斤", "西螺菜農", "葉菜"}));
    // Row 5 still has the first band's base colour, and row 6 starts the second band.
    QCOMPARE(g->cellBackColor(5, 0), g->palette().color(QPalette::Base));
    QCOMPARE(g->cellBackColor(6, 0), g->palette().color(QPalette::ToolTipBase));

    // The title follows the product of the current row.
    g->setCurrentCell(2, 4);
    QCOMPARE(window.windowTitle(), QStringLiteral("產品售價一覽：P002 - 香蕉（共 6 筆紀錄）"));

    const QList<QAction *> actions = window.findChild<QToolBar *>("tlbMain")->actions();
    QStringList captions, tips;
    for (QAction *action : actions) {
        captions << action->objectName() + QLatin1Char('=') + action->text();
        tips << action->toolTip();
    }
    // Five actions in this order, with Print among them.
    QCOMPARE(captions, (QStringList{"Refresh=重新整理", "Export=匯出", "Save=儲存", "Print=列印",
                                    "Quit=離開"}));
    QCOMPARE(tips.at(0), QStringLiteral("重新載入產品價格一覽資料（快速鍵：F5）"));
    QCOMPARE(tips.at(2), QStringLiteral("儲存目前的編輯作業（快速鍵：Ctrl + S）"));
    // Print is on the toolbar but both hidden and disabled.
    QVERIFY(!button(window, "Print")->isVisible() && !button(window, "Print")->isEnabled());
    QVERIFY(button(window, "Save")->isEnabled());
    QVERIFY(responders.reports.isEmpty());
}

void tst_ProductPriceList::entry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // An entry with no number in it becomes 0, and a minus sign followed only by zeros is written
    // as plain 0.
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("sign alone") << "-" << "0";
    QTest::newRow("negative") << "-5" << "-5";
    QTest::newRow("leading zeros") << "0045" << "45";
    QTest::newRow("negative zero") << "-00" << "0";
    // Everything from an inner minus onwards is dropped.
    QTest::newRow("minus inside ends the number") << "12-3" << "12";
    QTest::newRow("more digits than a single float holds") << "12345678" << "12345678";
    QTest::newRow("large negative") << "-987654321" << "-987654321";
}

// What an editor's text becomes in the grid: digits and sign as typed, never a rounded float.
void tst_ProductPriceList::entry()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QCOMPARE(PriceListEntry(typed), written);
}

void tst_ProductPriceList::editing_data()
{
    QTest::addColumn<int>("col");
    // A leading Enter opens an empty editor over the cell, while a first digit typed on the grid
    // opens the editor already holding that digit.
    QTest::addColumn<QString>("typed"); // from the grid on P001 (price 30, cost 20)
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("blue");

    QTest::newRow("equal price stays black") << 5 << "30\r" << "30" << false;
    QTest::newRow("new price") << 5 << "45\r" << "45" << true;
    // The first Enter opens an empty editor and the second writes it as 0. That differs from 30,
    // so the row is flagged.
    QTest::newRow("empty editor writes 0") << 5 << "\r\r" << "0" << true;
    // The minus is typed after Enter, into the opened editor.
    QTest::newRow("negative price") << 5 << "\r-5\r" << "-5" << true;
    // The editor refuses the point, so 12.5 becomes 125.
    QTest::newRow("no decimal point") << 5 << "12.5\r" << "125" << true;
    // The seventh digit is refused.
    QTest::newRow("six characters at most") << 5 << "1234567\r" << "123456" << true;
    QTest::newRow("equal cost stays black") << 7 << "20\r" << "20" << false;
    QTest::newRow("new cost") << 7 << "25\r" << "25" << true;
    // Column 4 holds the original price. A digit there opens no editor, and the cell keeps 30.
    QTest::newRow("other columns take no digit") << 4 << "9\r" << "30" << false;
}

void tst_ProductPriceList::editing()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, cell);
    QFETCH(bool, blue);
    Responders responders;
    frmBF_ProductPriceList window;
    QVERIFY(showActive(window));
    edit(window, 1, col, typed);
    // The cell keeps what was typed even when it equals the original. Only a differing value turns
    // blue, sets column 10 and marks the window dirty.
    QCOMPARE(grid(window)->textMatrix(1, col), cell);
    QCOMPARE(grid(window)->cellForeColor(1, col) == Blue, blue);
    QCOMPARE(grid(window)->textMatrix(1, 10), blue ? QStringLiteral("1") : QString());
    QCOMPARE(window.isDirty(), blue);
    QVERIFY(!editor(window, "txtBuffPrice")->isVisible());
    QVERIFY(!editor(window, "txtBuffCost")->isVisible());
    QVERIFY(responders.boxes.isEmpty());
}

void tst_ProductPriceList::pasteKeepsTheDigits()
{
    Responders responders;
    frmBF_ProductPriceList window;
    QVERIFY(showActive(window));
    // Enter opens an empty price editor to paste into.
    edit(window, 1, 5, QStringLiteral("\r"));
    // Longer than the editor takes: the refused characters go before the length counts.
    PasteInto(editor(window, "txtBuffPrice"), QStringLiteral("NT$4.2元#7"));
    QCOMPARE(editor(window, "txtBuffPrice")->text(), QStringLiteral("427"));
    keys(window, QStringLiteral("\r"));
    QCOMPARE(grid(window)->textMatrix(1, 5), QStringLiteral("427"));
    // The reopened editor holds 427 fully selected, so a paste with no digit replaces it with
    // nothing.
    edit(window, 1, 5, QStringLiteral("\r"));
    PasteInto(editor(window, "txtBuffPrice"), QStringLiteral("abc"));
    QCOMPARE(editor(window, "txtBuffPrice")->text(), QString());
}

void tst_ProductPriceList::editorMovesDownAndStaysOnTheLastRow()
{
    Responders responders;
    frmBF_ProductPriceList window;
    QVERIFY(showActive(window));
    grid(window)->setFocus();
    grid(window)->setCurrentCell(1, 7);
    // A keypad digit opens the cost editor just as a main-row digit does.
    QTest::keyClick(grid(window), Qt::Key_4, Qt::KeypadModifier); // the keypad's digit
    QCOMPARE(editor(window, "txtBuffCost")->text(), QStringLiteral("4"));
    // Enter writes the cost, moves down one row in the same column and hands focus back to the
    // grid.
    keys(window, "\r");
    QCOMPARE(grid(window)->row(), 2);
    QCOMPARE(grid(window)->col(), 7);
    QVERIFY(grid(window)->hasFocus());

    edit(window, 6, 5, "\r77\r"); // Enter opens the editor over the cell
    QCOMPARE(grid(window)->textMatrix(6, 5), QStringLiteral("77"));
    // On the last row Enter still writes, but the current row stays 6.
    QCOMPARE(grid(window)->row(), 6);
    edit(window, 6, 5, "\r");
    // A reopened editor starts with the cell's value fully selected, so typing replaces it.
    QCOMPARE(editor(window, "txtBuffPrice")->text(), QStringLiteral("77"));
    QCOMPARE(editor(window, "txtBuffPrice")->selectedText(), QStringLiteral("77"));
}

void tst_ProductPriceList::leavingTheEditorWritesNothing()
{
    Responders responders;
    frmBF_ProductPriceList window;
    QVERIFY(showActive(window));
    edit(window, 1, 5, "45");
    QVERIFY(editor(window, "txtBuffPrice")->isVisible());
    // A mouse-focus move back to the grid closes the editor without writing the 45 typed.
    grid(window)->setFocus(Qt::MouseFocusReason);
    QVERIFY(!editor(window, "txtBuffPrice")->isVisible());
    QCOMPARE(grid(window)->textMatrix(1, 5), QString());
    QVERIFY(!window.isDirty());
}

void tst_ProductPriceList::updateTexts_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("price"); // typed into the price editor, unless empty
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("statement");

    // Statements are compared as exact text. A SET with only the price has one space before WHERE,
    // while one that includes Cost has two.
    QTest::newRow("price only") << 1 << "120" << ""
                                << "UPDATE [BF_Product] SET Price = 120 WHERE ProductID = 'P001'";
    QTest::newRow("cost only") << 1 << "" << "80"
                               << "UPDATE [BF_Product] SET Cost = 80  WHERE ProductID = 'P001'";
    QTest::newRow("both") << 1 << "120" << "80"
                          << "UPDATE [BF_Product] SET Price = 120,Cost = 80  WHERE ProductID = "
                             "'P001'";
    // Once the price flags the row, a typed cost equal to the original 20 is still written with
    // it.
    QTest::newRow("changed price, unchanged cost typed")
        << 1 << "120" << "20" << "UPDATE [BF_Product] SET Price = 120,Cost = 20  WHERE ProductID = "
                                 "'P001'";
    QTest::newRow("code with letters") << 3 << "26" << ""
                                       << "UPDATE [BF_Product] SET Price = 26 WHERE ProductID = "
                                          "'A1B'";
    QTest::newRow("negative") << 2 << "-5" << ""
                              << "UPDATE [BF_Product] SET Price = -5 WHERE ProductID = 'P002'";
}

void tst_ProductPriceList::updateTexts()
{
    QFETCH(int, row);
    QFETCH(QString, price);
    QFETCH(QString, cost);
    QFETCH(QString, statement);
    Responders responders;
    frmBF_ProductPriceList window;
    QVERIFY(showActive(window));
    if (!price.isEmpty())
        edit(window, row, 5, QLatin1Char('\r') + price + QLatin1Char('\r'));
    if (!cost.isEmpty())
        edit(window, row, 7, QLatin1Char('\r') + cost + QLatin1Char('\r'));
    // Tracing starts after the edits, so only the save's statements are read.
    const QString trace = startTrace(m_dir);
    press(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(tracedUpdates(trace), QStringList{statement});
    // The one box is the save's own message.
    QCOMPARE(responders.boxes.size(), 1);
    QVERIFY(responders.reports.isEmpty());
}

void tst_ProductPriceList::saveWritesFlaggedRowsAndReloads()
{
    Responders responders;
    frmBF_ProductPriceList window;
    QVERIFY(showActive(window));
    edit(window, 1, 5, "45\r");
    edit(window, 1, 7, "20\r"); // unchanged, written with the changed price
    edit(window, 2, 7, "450\r");
    edit(window, 3, 5, "25\r"); // equal: the row is not flagged
    const QString trace = startTrace(m_dir);
    button(window, "Save")->trigger();

    // Two statements are sent, one per flagged row: P001 with both columns and P002 with the cost
    // alone. A1B's equal price writes nothing.
    QCOMPARE(tracedUpdates(trace),
             (QStringList{"UPDATE [BF_Product] SET Price = 45,Cost = 20  WHERE ProductID = 'P001'",
                          "UPDATE [BF_Product] SET Cost = 450  WHERE ProductID = 'P002'"}));
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.first().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(responders.boxes.first().title, QStringLiteral("儲存"));
    QCOMPARE(responders.boxes.first().style, int(modUI::Information));
    QCOMPARE(stored("P001", "Price"), 45.0);
    QCOMPARE(stored("P001", "Cost"), 20.0);
    QCOMPARE(stored("P002", "Price"), 500.0);
    QCOMPARE(stored("P002", "Cost"), 450.0);
    QCOMPARE(stored("A1B", "Price"), 25.0);
    // Reloaded: the new values are the stored ones, nothing is pending.
    QCOMPARE(cells(window, 1, {4, 5, 6, 7, 10}), (QStringList{"45", "", "20", "", ""}));
    QCOMPARE(cells(window, 2, {6, 7}), (QStringList{"450", ""}));
    QVERIFY(grid(window)->cellForeColor(1, 5) != Blue);
    QVERIFY(!window.isDirty());
    // The save's transaction is closed.
    QCOMPARE(modConn::TransactionDepth, qint16(0));
}

void tst_ProductPriceList::failingStatementStoresNothing_data()
{
    QTest::addColumn<QList<qint16>>("answers");
    // Each list holds the answers given to successive error reports. A retry runs the refused
    // statement again, which fails again and brings another report.
    QTest::newRow("leave") << QList<qint16>{3};
    QTest::newRow("ignore") << QList<qint16>{5};
    QTest::newRow("retry, then leave") << QList<qint16>{4, 3};
    QTest::newRow("retry, then ignore") << QList<qint16>{4, 5};
}

void tst_ProductPriceList::failingStatementStoresNothing()
{
    QFETCH(QList<qint16>, answers);
    // Another workstation's rule refuses the second of three changed products.
    m_db->refuseWrites(QStringLiteral("UPDATE"), QStringLiteral("BF_Product"),
                       QStringLiteral("OLD.ProductID = 'P002'"));
    Responders responders;
    responders.reportAnswers = answers;
    frmBF_ProductPriceList window;
    QVERIFY(showActive(window));
    edit(window, 1, 5, "45\r");
    edit(window, 2, 5, "450\r");
    edit(window, 3, 5, "26\r");
    press(window, Qt::Key_S, Qt::ControlModifier);

    // One report per answer.
    QCOMPARE(responders.reports.size(), answers.size());
    QVERIFY(responders.reports.first().contains(QStringLiteral("FormSave")));
    QVERIFY(responders.reports.first().contains(QStringLiteral("WHERE ProductID = 'P002'")));
    QVERIFY(responders.boxes.isEmpty()); // no success
    // Every row is rolled back, P001 before the refused row and A1B after it, whether the answer
    // was to leave or to ignore.
    QCOMPARE(stored("P001", "Price"), 30.0);
    QCOMPARE(stored("A1B", "Price"), 25.0);
    // The edits stay in the grid with their flags and colour, ready for another save.
    QCOMPARE(cells(window, 1, {5, 10}), (QStringList{"45", "1"}));
    QCOMPARE(cells(window, 3, {5, 10}), (QStringList{"26", "1"}));
    QCOMPARE(grid(window)->cellForeColor(3, 5), Blue);
    QVERIFY(window.isDirty());
    QCOMPARE(modConn::TransactionDepth, qint16(0));

    m_db->allowWrites(QStringLiteral("BF_Product"));
    press(window, Qt::Key_S, Qt::ControlModifier); // the edits are still there to save
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("儲存成功"));
    QCOMPARE(stored("P001", "Price"), 45.0);
    QCOMPARE(stored("P002", "Price"), 450.0);
    QCOMPARE(stored("A1B", "Price"), 26.0);
}

void tst_ProductPriceList::deletedProductIsNamed()
{
    Responders responders;
    frmBF_ProductPriceList window;
    QVERIFY(showActive(window));
    edit(window, 1, 5, "45\r");
    edit(window, 2, 5, "450\r");
    // P002 is deleted behind the window after it has been edited.
    m_db->exec(QStringLiteral("DELETE FROM BF_Product WHERE ProductID = 'P002';"));
    press(window, Qt::Key_S, Qt::ControlModifier);

    // A missing product doesn't undo the others. The single exclamation box names only P002,
    // P001's new price is stored, and the reload leaves P002 out.
    QCOMPARE(responders.boxes.size(), 1);
    const modUI::MsgBoxRecord &box = responders.boxes.first();
    QVERIFY2(box.prompt.contains(QStringLiteral("P002")), qPrintable(box.prompt));
    QVERIFY(!box.prompt.contains(QStringLiteral("P001")));
    QVERIFY(!box.prompt.contains(QStringLiteral("儲存成功")));
    QCOMPARE(box.style, int(modUI::Exclamation));
    QCOMPARE(stored("P001", "Price"), 45.0);
    QCOMPARE(window.recordCount(), 5); // reloaded without it
}

void tst_ProductPriceList::escape_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("editorOpen");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");

    // Escape asks only after a change has been written. An editor still open with an unwritten
    // digit counts as no change.
    QTest::newRow("no change") << false << false << 0 << true;
    QTest::newRow("no change, from an open editor") << false << true << 0 << true;
    // The box's default is its second button. Here the answer No keeps the window open.
    QTest::newRow("changed, stay") << true << false << int(modUI::AnswerNo) << false;
    QTest::newRow("changed, stay, editor closes") << true << true << int(modUI::AnswerNo) << false;
    QTest::newRow("changed, leave") << true << false << int(modUI::AnswerYes) << true;
    QTest::newRow("changed, leave from an editor") << true << true << int(modUI::AnswerYes) << true;
}

void tst_ProductPriceList::escape()
{
    QFETCH(bool, changed);
    QFETCH(bool, editorOpen);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    Responders responders;
    responders.boxAnswers = {answer};
    frmBF_ProductPriceList window;
    QVERIFY(showActive(window));
    if (changed)
        edit(window, 1, 5, "45\r");
    // Leaves an editor open over row 2 with a 7 that hasn't been written yet.
    if (editorOpen)
        edit(window, 2, 5, "7");
    press(window, Qt::Key_Escape);

    QCOMPARE(window.isVisible(), !closes);
    QCOMPARE(responders.boxes.size(), changed ? 1 : 0);
    if (changed) {
        const modUI::MsgBoxRecord &box = responders.boxes.first();
        QCOMPARE(box.prompt,
                 QStringLiteral("是否離開目前產品售價調整作業，且不需儲存目前的編輯？\r\n\r\n"));
        QCOMPARE(box.title, QStringLiteral("確認離開？"));
        QCOMPARE(box.style, modUI::YesNo | modUI::Question | modUI::DefaultButton2);
    }
    if (!closes) {
        // Staying closes the editor and drops its 7. It keeps row 1's 45 and gives focus back to
        // the grid.
        QVERIFY(!editor(window, "txtBuffPrice")->isVisible());
        QVERIFY(grid(window)->hasFocus());
        QCOMPARE(grid(window)->textMatrix(2, 5), QString());
        QCOMPARE(grid(window)->textMatrix(1, 5), QStringLiteral("45"));
        if (editorOpen) // the next digit goes where the clerk was
            QCOMPARE(QPoint(grid(window)->row(), grid(window)->col()), QPoint(2, 5));
    }
}

void tst_ProductPriceList::reloadDropsEdits()
{
    Responders responders;
    frmBF_ProductPriceList window;
    QVERIFY(showActive(window));
    edit(window, 1, 5, "45\r");
    // F5 reloads without asking, even with a change pending.
    press(window, Qt::Key_F5);
    QVERIFY(responders.boxes.isEmpty());
    QCOMPARE(cells(window, 1, {4, 5, 10}), (QStringList{"30", "", ""}));
    QVERIFY(grid(window)->cellForeColor(1, 5) != Blue);
    QVERIFY(!window.isDirty());
    press(window, Qt::Key_Escape); // nothing left to ask about
    QVERIFY(!window.isVisible());
}

void tst_ProductPriceList::sortingCarriesEdits()
{
    Responders responders;
    frmBF_ProductPriceList window;
    QVERIFY(showActive(window));
    FlexGrid *g = grid(window);
    edit(window, 1, 5, "45\r"); // P001, first by SortOrder
    edit(window, 6, 7, "99\r"); // P007, in the second band
    edit(window, 2, 5, "7"); // an editor left open over P002
    Q_EMIT g->mouseUp(Qt::LeftButton, Qt::NoModifier, 0, 0); // by code: A1B first, P007 last
    QCOMPARE(g->textMatrix(0, 0), QStringLiteral("產品代碼△"));
    QCOMPARE(column(window, 0), (QStringList{"A1B", "P001", "P002", "P005", "P006", "P007"}));
    // Sorting closes the open editor and drops its 7, which the stored P002 price of 500 after the
    // save confirms.
    QVERIFY(!editor(window, "txtBuffPrice")->isVisible());
    // Edits and flags travel with their products: P001, now on row 2, keeps 45, its flag and its
    // blue.
    QCOMPARE(cells(window, 2, {0, 5, 10}), (QStringList{"P001", "45", "1"}));
    QCOMPARE(g->cellForeColor(2, 5), Blue);
    QCOMPARE(cells(window, 6, {0, 7, 10}), (QStringList{"P007", "99", "1"}));
    QCOMPARE(cells(window, 1, {0, 5, 10}), (QStringList{"A1B", "", ""}));
    // Band colours follow the new row positions, not the products: row 2 has the base colour, and
    // P007 on row 6 is in the second band.
    QCOMPARE(g->cellBackColor(2, 5), g->palette().color(QPalette::Base));
    QCOMPARE(g->cellBackColor(6, 7), g->palette().color(QPalette::ToolTipBase));

    Q_EMIT g->mouseUp(Qt::LeftButton, Qt::NoModifier, 0, 0); // descending
    QCOMPARE(cells(window, 1, {0, 7, 10}), (QStringList{"P007", "99", "1"}));
    QCOMPARE(g->cellForeColor(1, 7), Blue);
    // P007, now on row 1, takes the first band's base colour.
    QCOMPARE(g->cellBackColor(1, 7), g->palette().color(QPalette::Base));

    press(window, Qt::Key_S, Qt::ControlModifier); // the values go to their own products
    QCOMPARE(stored("P001", "Price"), 45.0);
    QCOMPARE(stored("P007", "Cost"), 99.0);
    QCOMPARE(stored("P002", "Price"), 500.0);
}

void tst_ProductPriceList::noActiveProduct()
{
    // Every product is made inactive, P004 included.
    m_db->exec(QStringLiteral("UPDATE BF_Product SET InActive = 1;"));
    Responders responders;
    frmBF_ProductPriceList window;
    QVERIFY(showActive(window));
    QCOMPARE(window.recordCount(), 0);
    QCOMPARE(window.windowTitle(), QStringLiteral("產品售價一覽"));
    QCOMPARE(grid(window)->rows(), 1);
    QCOMPARE(grid(window)->textMatrix(0, 5), QStringLiteral("儲存後售價"));
    QVERIFY(!button(window, "Save")->isEnabled());
    // With Save disabled, the shortcut does nothing and shows no box.
    press(window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(responders.boxes.isEmpty());

    button(window, "Export")->trigger();
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.first().prompt, QStringLiteral("無資料，無法列印！"));
    QCOMPARE(responders.boxes.first().title, QStringLiteral("列印"));
    // The refused export writes no file.
    QVERIFY(QDir(m_dir.filePath(QStringLiteral("exports"))).isEmpty());
    QVERIFY(window.isAncestorOf(QApplication::focusWidget())); // F5 reaches the window again

    m_db->exec(QStringLiteral("UPDATE BF_Product SET InActive = 0;"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5); // Save stays off while the window is open
    // All seven products are active now, P004 included.
    QCOMPARE(window.recordCount(), 7);
    QVERIFY(!button(window, "Save")->isEnabled());
    QVERIFY(responders.reports.isEmpty());
}

void tst_ProductPriceList::exportsNineColumns()
{
    Responders responders;
    frmBF_ProductPriceList window;
    QVERIFY(showActive(window));
    // The pending edit doesn't stop the export.
    edit(window, 1, 5, "45\r");
    button(window, "Export")->trigger();
    QVERIFY(responders.boxes.last().prompt.startsWith(QStringLiteral("Excel轉檔列印結束")));
    const QDir exports(m_dir.filePath(QStringLiteral("exports")));
    // The file name starts with the window's caption and an underscore.
    const QStringList files = exports.entryList({QStringLiteral("產品售價一覽_*.xlsx")});
    QCOMPARE(files.size(), 1);
    const QString path = exports.filePath(files.first());
    const QString strings = WorkbookTexts(path);
    for (const char *text : {"產品售價一覽", "產品代碼", "產品名稱", "單位名稱", "原始售價",
                             "儲存後售價", "原始成本", "儲存後成本", "供應商名稱", "產品類別",
                             "高麗菜", "西螺菜農"})
        QVERIFY2(strings.contains(QString::fromUtf8(text)), text);
    // The two hidden columns are left out of the export.
    QVERIFY(!strings.contains(QStringLiteral("MeasurementUnitID")));
    QVERIFY(!strings.contains(QStringLiteral("ItemActive")));
    const QString sheet = WorkbookPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    QVERIFY(sheet.contains(QStringLiteral("r=\"I7\"")));
    QVERIFY(!sheet.contains(QStringLiteral("r=\"J7\"")));
    QVERIFY(responders.reports.isEmpty());
}

QTEST_MAIN(tst_ProductPriceList)
#include "tst_productpricelist.moc"
