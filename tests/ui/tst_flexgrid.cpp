/*
 * Checks FlexGrid: filling it from a Recordset, from a SQL statement or from a flat row-major list
 * of texts; how it shows numbers, dates, flags and NULL as text; how header clicks sort it through
 * modUI::GridMouseUP; how merged runs, colours, widths and bands follow the rows; and how its
 * memory is held and given back through FreeLater. Most tests build a SortingForm, which puts the
 * grid in a window and routes its mouseUp signal to GridMouseUP at the clicked cell's centre, as
 * the program's windows connect it. Tests that read the database open the shared modConn
 * connection around the reads. The long-grid tests use hundreds of thousands of rows to check
 * progress, scrolling and memory under load.
 */
#include "base/FreeLater.h"
#include "base/WaitPointer.h"
#include "data/Recordset.h"
#include "data/modConn.h"
#include "tests/support/TestDatabase.h"
#include "ui/FlexGrid.h"
#include "ui/FlexGridModel.h"
#include "ui/FlexGridText.h"
#include "ui/GridSort.h"
#include "ui/ProgressWindow.h"

#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

class tst_FlexGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fillFromRecordset();
    void statementShowsWhatARecordsetShows();
    void numbersShowAsTheGeneralFormat();
    void fixedRowsStayWhenScrolled();
    void headerClicksCycleMarksAndWidths();
    void oneDataRowDoesNotSort();
    void sortKinds_data();
    void sortKinds();
    void mergesAndAttributesFollowTheRows();
    void longGridMergesWhatItShows();
    void mergedTextShowsWhenItsRunStartsAboveTheTop();
    void widthsInTwips_data();
    void widthsInTwips();
    void bandsOfFive();
    void bigGridsAreDroppedAtOnce();
    void longGridSortsWithProgressShown();
    void gridHoldsLittleBeyondItsTexts();
    void bigValueBlocksAreFreedWhenIdle();
};

namespace {

// A window holding a grid, sorting on header clicks the way windows connect it.
struct SortingForm
{
    // sortKinds, when given, holds one sort kind per column; null leaves every column to the
    // generic sort. The lambda keeps the pointer, so the list must outlive the form.
    explicit SortingForm(const QVariantList *sortKinds = nullptr)
    {
        grid = new FlexGrid(&form);
        grid->setObjectName(QStringLiteral("flxMain"));
        (new QVBoxLayout(&form))->addWidget(grid);
        form.resize(640, 360);
        // Passes the centre of the clicked cell, so GridMouseUP gets the same coordinates wherever
        // in the cell the click was.
        QObject::connect(grid, &FlexGrid::mouseUp, grid,
                         [this, sortKinds](Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                           int row, int col) {
                             const QPoint at = grid->cellRect(row, col).center();
                             modUI::GridMouseUP(&form, grid, button, shift, at.x(), at.y(),
                                                sortKinds, 0);
                         });
    }

    void show()
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

    // Row 0 takes the header and the rows go from row 1 on, so n rows make n + 1 in all.
    void fill(const QStringList &header, const QList<QStringList> &rows)
    {
        grid->setCols(int(header.size()));
        grid->setRows(1 + int(rows.size()));
        for (int c = 0; c < header.size(); ++c)
            grid->setTextMatrix(0, c, header.at(c));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows.at(r).size(); ++c)
                grid->setTextMatrix(r + 1, c, rows.at(r).at(c));
    }

    void clickHeader(int col)
    {
        // Clicks the child widget under the header cell's centre, with the point mapped into it,
        // so the click takes the real mouse path.
        const QPoint at = grid->cellRect(0, col).center();
        QWidget *target = grid->childAt(at);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, at));
    }

    // Texts of one column below the fixed rows, top to bottom, for comparing sorted orders.
    QStringList column(int col) const
    {
        QStringList texts;
        for (int r = grid->fixedRows(); r < grid->rows(); ++r)
            texts << grid->textMatrix(r, col);
        return texts;
    }

    QWidget form;
    FlexGrid *grid;
};

// Header captions kept as constants so tests can compare them with a sort mark appended.
const QString Code = QStringLiteral("代碼");
const QString Name = QStringLiteral("名稱");

} // namespace

void tst_FlexGrid::fillFromRecordset()
{
    TestDatabase db;
    // A01's TimeModifyFirst is at midnight and A02's has a time, so both date forms are checked.
    db.exec(QStringLiteral(
        "INSERT INTO BF_Product (ProductID, ProductName, Price, InActive, Note, TimeModifyFirst) "
        "VALUES ('A01', '高麗菜', 12.5, 1, NULL, '2024-03-05 00:00:00'), "
        "('A02', '空心菜', 8, 0, 'x', '2024-03-05 14:30:09');"));
    const QString select = QStringLiteral(
        "SELECT ProductID, ProductName, Price, InActive, Note, TimeModifyFirst "
        "FROM [BF_Product] ");
    QVERIFY(modConn::OpenConnection());
    FlexGrid grid;
    Recordset rs;
    rs.open(select + QStringLiteral("ORDER BY ProductID"), modConn::SharedConnection());
    grid.fillFromRecordset(rs);

    // One header row plus two data rows; six columns, headed by the field names.
    QCOMPARE(grid.rows(), 3);
    QCOMPARE(grid.cols(), 6);
    QCOMPARE(grid.textMatrix(0, 1), QStringLiteral("ProductName"));
    QCOMPARE(grid.textMatrix(0, 5), QStringLiteral("TimeModifyFirst"));
    // A midnight time shows as the date alone, a flag as True or False, NULL as empty, and 12.5
    // and 8 with no trailing zeros.
    const QStringList first{"A01", "高麗菜", "12.5", "True", "", "2024/03/05"};
    const QStringList second{"A02", "空心菜", "8", "False", "x", "2024/03/05 14:30:09"};
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(grid.textMatrix(1, c), first.at(c));
        QCOMPARE(grid.textMatrix(2, c), second.at(c));
    }

    // A query with no rows leaves only the fixed rows, with the field names still written as
    // headers.
    rs.open(select + QStringLiteral("WHERE 1 = 0"), modConn::SharedConnection());
    grid.fillFromRecordset(rs);
    QCOMPARE(grid.rows(), grid.fixedRows());
    QCOMPARE(grid.textMatrix(0, 0), QStringLiteral("ProductID"));
    rs.close();
    modConn::CloseConnection();
}

// Rows read straight from the engine show the texts a recordset's rows show, value for value.
void tst_FlexGrid::statementShowsWhatARecordsetShows()
{
    TestDatabase db;
    // The file takes any value in any column; the server's columns hold their own type only,
    // and no bytes, which no table of the program's holds.
    if (db.onServer())
        db.exec(QStringLiteral(
            "CREATE TABLE Mixed (\"Code\" citext, \"Amount\" double precision, \"Items\" bigint, "
            "\"Done\" flag, \"Moment\" timestamp, \"Data\" citext);"
            "INSERT INTO Mixed VALUES ('Q1', 12.5, 3, 1, '2024-03-05 00:00:00', 'A'), "
            "('Q1', 0.1, -7, 0, '2024-03-05 14:30:09', NULL), "
            "('Q2', 1e20, NULL, NULL, NULL, NULL), "
            "(NULL, 2, 5, 0, '2023-03-15 00:00:00', NULL), "
            "('高麗菜', -0.000012, 0, 1, NULL, NULL), "
            "('Q3', 3, 9007199254740993, 1, NULL, NULL), "
            "('Q3', 3, -9223372036854775808, 1, NULL, NULL);"));
    else
        db.exec(QStringLiteral(
            "CREATE TABLE Mixed (Code NVARCHAR(10), Amount REAL, Items INT, Done BIT, "
            "Moment DATETIME, Data BLOB);"
            "INSERT INTO Mixed VALUES ('Q1', 12.5, 3, 1, '2024-03-05 00:00:00', x'41'), "
            "('Q1', 0.1, -7, 0, '2024-03-05 14:30:09', NULL), "
            "('Q2', 1e20, NULL, NULL, 'no date', NULL), "
            "(NULL, 2, 5, 2, 45000, NULL), "
            "('高麗菜', -0.000012, 0, 'x', NULL, NULL), "
            "('Q3', 3, 9007199254740993, 1, NULL, NULL), "
            "('Q3', 3, -9223372036854775808, 1, NULL, NULL);"));
    // Rows in the order they were written: the file's row numbers, the server's row places.
    const QString select = QStringLiteral("SELECT * FROM [Mixed] ORDER BY ") +
                           (db.onServer() ? QStringLiteral("ctid") : QStringLiteral("rowid"));
    // Both grids get two fixed rows and one fixed column, so data start at row 2 and column 1
    // while field names sit in row 0 from column 1.
    QVERIFY(modConn::OpenConnection());
    FlexGrid byRecordset, byStatement;
    for (FlexGrid *grid : {&byRecordset, &byStatement}) {
        grid->setFixedRows(2);
        grid->setFixedCols(1);
    }
    Recordset rs;
    rs.open(select, modConn::SharedConnection());
    byRecordset.fillFromRecordset(rs);
    rs.close();
    // fillFromStatement returns the count of data rows read: 7.
    QCOMPARE(byStatement.fillFromStatement(select, modConn::SharedConnection()), 7);
    modConn::CloseConnection();

    // 7 data rows plus 2 fixed make 9 rows; 6 fields plus the fixed column make 7 columns.
    QCOMPARE(byStatement.rows(), 9);
    QCOMPARE(byStatement.cols(), 7);
    QCOMPARE(byRecordset.rows(), byStatement.rows());
    QCOMPARE(byRecordset.cols(), byStatement.cols());
    // Every cell, fixed ones included, must match between the two fills.
    for (int r = 0; r < byStatement.rows(); ++r)
        for (int c = 0; c < byStatement.cols(); ++c)
            QCOMPARE(byStatement.textMatrix(r, c), byRecordset.textMatrix(r, c));
    QCOMPARE(byStatement.textMatrix(0, 1), QStringLiteral("Code"));
    // First data row: an empty fixed cell, then the values, with the midnight Moment shown as the
    // date alone.
    const QStringList first{"", "Q1", "12.5", "3", "True", "2024/03/05", "A"};
    for (int c = 0; c < 7; ++c)
        QCOMPARE(byStatement.textMatrix(2, c), first.at(c));
    // Row 6 holds the fifth record, the one with a non-ASCII code.
    QCOMPARE(byStatement.textMatrix(6, 1), QStringLiteral("高麗菜"));
    // Row 4 holds the third record, whose Items is NULL: an empty text.
    QCOMPARE(byStatement.textMatrix(4, 3), QString());
    // Integers beyond a double's 53 bits show every digit.
    QCOMPARE(byStatement.textMatrix(7, 3), QStringLiteral("9007199254740993"));
    // The smallest 64-bit integer, shown in full.
    QCOMPARE(byStatement.textMatrix(8, 3), QStringLiteral("-9223372036854775808"));
}

void tst_FlexGrid::numbersShowAsTheGeneralFormat()
{
    // The fill writes common decimals itself; it must agree with the general conversion.
    QList<double> values{0.1 + 0.2, -0.5, 8, 1e-4, 0.00012345, 2.5e-7, 99999999999999.9,
                         123456789012345.6, 1e15, -1234.5678901, 1.0 / 3, 1e300};
    // A fixed seed and linear congruential step make the 20000 random values the same on every
    // run.
    quint32 seed = 7;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 20000; ++i) {
        const double scale = std::pow(10.0, int(next() % 9));
        // Integers up to a million in magnitude times up to 99999, divided by a power of ten from
        // 1 to 10^8, give decimals of many lengths.
        values << (int(next() % 2000001) - 1000000) * double(next() % 100000) / scale;
    }
    for (double value : values)
        QCOMPARE(flexCellText(value), QString::number(value, 'g', 15));
}

void tst_FlexGrid::fixedRowsStayWhenScrolled()
{
    SortingForm form;
    QList<QStringList> rows;
    for (int i = 1; i <= 300; ++i)
        rows << QStringList{QString::number(i), QStringLiteral("第%1列").arg(i)};
    form.fill({Code, Name}, rows);
    form.show();
    FlexGrid *grid = form.grid;
    QSignalSpy entered(grid, &FlexGrid::cellEntered);
    grid->setFocus();
    grid->setCurrentCell(1, 1);
    QTest::keyClick(grid, Qt::Key_Up); // the header row is not a cell to stand on
    QCOMPARE(grid->row(), 1);
    QTest::keyClick(grid, Qt::Key_Down);
    // cellEntered carries row and column: moving down from row 1 enters (2, 1).
    QCOMPARE(entered.last(), (QVariantList{2, 1}));

    const QRect headerBefore = grid->cellRect(0, 1);
    // Ctrl+End goes to the last data row, scrolling so row 300 shows and row 1 does not.
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid->row(), 300);
    QVERIFY(grid->topRow() > 250);
    QVERIFY(grid->rowIsVisible(300));
    QVERIFY(!grid->rowIsVisible(1));
    // The header row stays on screen at the same place and still answers as row 0 to a point
    // inside it.
    QVERIFY(grid->rowIsVisible(0));
    const QRect header = grid->cellRect(0, 1);
    QCOMPARE(grid->rowAtPoint(header.center()), 0);
    QCOMPARE(header, headerBefore);
    QCOMPARE(grid->textMatrix(0, 1), Name);

    // setTopRow puts row 1 back at the top.
    grid->setTopRow(1);
    QCOMPARE(grid->topRow(), 1);
}

void tst_FlexGrid::headerClicksCycleMarksAndWidths()
{
    SortingForm form;
    form.fill({Code, Name}, {{"2", "乙"}, {"3", "丙"}, {"1", "甲"}});
    // Starting widths in twips; the sorted column gains 240 for its mark.
    form.grid->setColWidth(0, 1200);
    form.grid->setColWidth(1, 1500);
    form.show();
    FlexGrid *grid = form.grid;

    // First click sorts ascending with mark △ and width 1200 + 240 = 1440, and the name column
    // moves with the codes.
    form.clickHeader(0);
    QCOMPARE(grid->textMatrix(0, 0), Code + QStringLiteral("△"));
    QCOMPARE(grid->colWidth(0), 1440);
    QCOMPARE(form.column(0), (QStringList{"1", "2", "3"}));
    QCOMPARE(form.column(1), (QStringList{"甲", "乙", "丙"}));
    // The clicked column becomes current, and the grid is visible with redraw back on after the
    // sort.
    QCOMPARE(grid->col(), 0);
    QVERIFY(grid->isVisible());
    QVERIFY(grid->redraw());

    // A second click on the same column sorts descending, keeping the width.
    form.clickHeader(0);
    QCOMPARE(grid->textMatrix(0, 0), Code + QStringLiteral("▽"));
    QCOMPARE(grid->colWidth(0), 1440);
    QCOMPARE(form.column(0), (QStringList{"3", "2", "1"}));

    // A click on another column takes the mark and the extra 240 twips from the old column, back
    // to 1200, and gives them to the new one: 1500 + 240 = 1740.
    form.clickHeader(1);
    QCOMPARE(grid->textMatrix(0, 0), Code);
    QCOMPARE(grid->colWidth(0), 1200);
    QCOMPARE(grid->textMatrix(0, 1), Name + QStringLiteral("△"));
    QCOMPARE(grid->colWidth(1), 1740);
    QCOMPARE(grid->col(), 1);

    form.clickHeader(1);
    form.clickHeader(1); // past "▽" the cycle starts over, the width still unchanged
    QCOMPARE(grid->textMatrix(0, 1), Name + QStringLiteral("△"));
    QCOMPARE(grid->colWidth(1), 1740);
}

void tst_FlexGrid::oneDataRowDoesNotSort()
{
    SortingForm form;
    form.fill({Code, Name}, {{"1", "甲"}});
    form.grid->setColWidth(0, 1200);
    form.show();
    // With a single data row the click sorts nothing: no mark is added and the width is kept.
    form.clickHeader(0);
    QCOMPARE(form.grid->textMatrix(0, 0), Code);
    QCOMPARE(form.grid->colWidth(0), 1200);
}

void tst_FlexGrid::sortKinds_data()
{
    QTest::addColumn<QVariant>("kind");
    QTest::addColumn<QStringList>("ascending");
    const QStringList generic{"9", "10", "100", "a", "B"};
    // The row name gives the kind used for column 1, which holds 10, 9, 100, a and B.
    QTest::newRow("none: generic") << QVariant() << generic;
    // Numeric: a and B come first, in their original order, then 9, 10 and 100 by value.
    QTest::newRow("numeric") << QVariant(2) << QStringList{"a", "B", "9", "10", "100"};
    // Text kinds compare strings, so 10 and 100 come before 9; with case, B comes before a.
    QTest::newRow("text ignoring case") << QVariant(4) << QStringList{"10", "100", "9", "a", "B"};
    QTest::newRow("text with case") << QVariant(6) << QStringList{"10", "100", "9", "B", "a"};
    // A kind not listed, or one that is not a number, falls back to the generic order.
    QTest::newRow("odd kind: generic") << QVariant(3) << generic;
    QTest::newRow("not a number: generic") << QVariant(QStringLiteral("x")) << generic;
}

void tst_FlexGrid::sortKinds()
{
    QFETCH(QVariant, kind);
    QFETCH(QStringList, ascending);
    // One kind per column: 0 for the code column, the row's kind for the sorted column.
    const QVariantList kinds{0, kind};
    SortingForm form(&kinds);
    form.fill({Code, Name}, {{"1", "10"}, {"2", "9"}, {"3", "100"}, {"4", "a"}, {"5", "B"}});
    form.show();
    form.clickHeader(1);
    QCOMPARE(form.column(1), ascending);
    form.clickHeader(1);
    std::reverse(ascending.begin(), ascending.end());
    // Under the numeric kind a and B are equal keys: reversed ascending gives 100, 10, 9, B, a,
    // but a stable descending sort keeps a before B, so the two are swapped back.
    if (kind == QVariant(2)) // equal keys keep their order in both directions
        std::swap(ascending[3], ascending[4]);
    QCOMPARE(form.column(1), ascending);
}

void tst_FlexGrid::mergesAndAttributesFollowTheRows()
{
    SortingForm form;
    // Column 0 holds runs of A three times, B twice and C once.
    form.fill({QStringLiteral("供應商"), Name},
              {{"A", "1"}, {"A", "2"}, {"A", "3"}, {"B", "4"}, {"B", "5"}, {"C", "6"}});
    FlexGrid *grid = form.grid;
    // Merging column 0 makes each run one cell spanning its rows; column 1 is not merged, so its
    // spans stay 1.
    grid->setMergeCol(0, true);
    grid->setCellForeColor(6, 1, Qt::red);
    grid->setCellStrikeThrough(6, 1, true);
    form.show();
    QCOMPARE(grid->rowSpan(1, 0), 3);
    QCOMPARE(grid->rowSpan(4, 0), 2);
    QCOMPARE(grid->rowSpan(6, 0), 1);
    QCOMPARE(grid->rowSpan(1, 1), 1);

    // Descending on column 0 gives C, B, B, A, A, A, so the names read 6, 4, 5, 1, 2, 3 and the
    // spans are 1, 2 and 3 from rows 1, 2 and 4.
    grid->sortRows(0, FlexGrid::SortStringDescending);
    QCOMPARE(form.column(1), (QStringList{"6", "4", "5", "1", "2", "3"}));
    QCOMPARE(grid->rowSpan(1, 0), 1);
    QCOMPARE(grid->rowSpan(2, 0), 2);
    QCOMPARE(grid->rowSpan(4, 0), 3);
    // The red, struck-through cell on row 6 held name 6; it moves with its row to row 1, and row 6
    // loses the strike.
    QCOMPARE(grid->cellForeColor(1, 1), QColor(Qt::red));
    QVERIFY(grid->cellStrikeThrough(1, 1));
    QVERIFY(!grid->cellStrikeThrough(6, 1));
    QCOMPARE(grid->textMatrix(0, 0), QStringLiteral("供應商"));

    // Row 4 changed from A to B joins rows 2 and 3 in a run of 3 and leaves A on rows 5 and 6;
    // QTRY_COMPARE retries until the span agrees.
    grid->setTextMatrix(4, 0, QStringLiteral("B"));
    QTRY_COMPARE(grid->rowSpan(2, 0), 3);
    QCOMPARE(grid->rowSpan(5, 0), 2);
}

// A long grid: every run on screen shows merged wherever it is scrolled, a run that starts
// above the screen too, and a sort merges the new runs shown.
void tst_FlexGrid::longGridMergesWhatItShows()
{
    SortingForm form;
    QVector<QString> texts;
    // Row i + 1 holds Q and i / 3 padded to five digits, then i, so rows 1 to 3 share Q00000, rows
    // 4 to 6 Q00001, and so on.
    for (int i = 0; i < 30000; ++i) // documents of three lines each
        texts << QStringLiteral("Q%1").arg(i / 3, 5, 10, QLatin1Char('0')) << QString::number(i);
    // Only the header is filled here; the 30000 rows are appended below as one flat list, two
    // texts per row.
    form.fill({Code, Name}, {});
    FlexGrid *grid = form.grid;
    grid->setMergeCol(0, true);
    grid->appendTexts(texts);
    form.show();
    QTRY_COMPARE(grid->rowSpan(1, 0), 3);
    QCOMPARE(grid->rowSpan(2, 0), 3);
    // Scrolls a row to the top, lets the view paint, and checks that it lies in a run of 3 whose
    // cell covers the run's first row too.
    auto runShownAt = [grid](int row) {
        grid->scrollTo(grid->model()->index(row, 0), QAbstractItemView::PositionAtTop);
        QTest::qWait(0);
        // The run's first row: row 30000 gives 30000 - 29999 % 3 = 29998.
        const int first = row - (row - 1) % 3;
        return grid->rowSpan(row, 0) == 3 && grid->visualRect(grid->model()->index(row, 0)) ==
                                                 grid->visualRect(grid->model()->index(first, 0));
    };
    // The rows sit at different places within their runs.
    for (const int row : {30000, 15001, 20002, 29999})
        QVERIFY2(runShownAt(row), qPrintable(QString::number(row)));
    grid->sortRows(0, FlexGrid::SortStringDescending);
    // Descending, the last code Q09999 now opens the grid.
    QCOMPARE(grid->textMatrix(1, 0), QStringLiteral("Q09999"));
    QVERIFY(runShownAt(1));
    QVERIFY(runShownAt(25000));

    // Scrolled far while a change went on unseen, as a sort brings the current row into view.
    grid->setRedraw(false);
    grid->scrollTo(grid->model()->index(9002, 0), QAbstractItemView::PositionAtTop);
    grid->setRedraw(true);
    QCOMPARE(grid->rowSpan(9001, 0), 3);
}

void tst_FlexGrid::mergedTextShowsWhenItsRunStartsAboveTheTop()
{
    SortingForm form;
    QList<QStringList> rows;
    // Rows 1 to 12 share one code, making a single run of 12; the rest are distinct.
    for (int i = 0; i < 60; ++i)
        rows << QStringList{i < 12 ? QStringLiteral("甲甲甲甲") : QString::number(i), QString::number(i)};
    form.fill({Code, Name}, rows);
    FlexGrid *grid = form.grid;
    grid->setMergeCol(0, true);
    form.show();
    QTRY_COMPARE(grid->rowSpan(1, 0), 12);
    // Rows 1 to 9 above the top: the middle of the run is off screen, rows 10 to 12 on it.
    grid->scrollTo(grid->model()->index(10, 1), QAbstractItemView::PositionAtTop);
    QTest::qWait(0);
    // Row 10 is the first row on screen, so nine rows of the run lie above it.
    QCOMPARE(grid->rowAt(0), 10);
    // The merged cell clipped to the viewport covers rows 10 to 12, taller than two rows.
    const QRect shown = grid->visualRect(grid->model()->index(10, 0)).intersected(grid->viewport()->rect());
    QVERIFY(shown.height() > 2 * grid->rowHeight(10));
    const QImage image = grid->viewport()->grab().toImage();
    // Shrunk by a few pixels so the cell's border lines are not counted.
    const QRect inside = shown.adjusted(2, 2, -3, -3);
    int ink = 0; // dark pixels: the text, not a light background or selection
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 100;
    // More than 20 dark pixels means the run's text was drawn in the part on screen.
    QVERIFY2(ink > 20, qPrintable(QString::number(ink)));

    // Scrolled a row at a time, the screen shows what a fresh drawing shows: the text moved
    // with the run is drawn anew, not left where it was.
    QWidget *viewport = grid->viewport();
    for (int step = 0; step < 2; ++step) {
        // Scrolls down one step each pass; the wait lets the paint happen.
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->value() + 1);
        QTest::qWait(20);
        const QPoint at = viewport->mapTo(&form.form, QPoint(0, 0));
        // What is on the screen is compared with a fresh render of the viewport; text left behind
        // by the scroll would make them differ.
        const QImage screen = form.form.screen()
                                  ->grabWindow(form.form.winId(), at.x(), at.y(),
                                               viewport->width(), viewport->height())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(screen, viewport->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

void tst_FlexGrid::widthsInTwips_data()
{
    QTest::addColumn<int>("twips");
    // 1500 twips is 100 pixels at 96 dpi, 240 is 16 pixels, and 0 hides the column.
    QTest::newRow("1500") << 1500;
    QTest::newRow("mark room") << 240;
    QTest::newRow("hidden") << 0;
}

void tst_FlexGrid::widthsInTwips()
{
    QFETCH(int, twips);
    // 15 twips per pixel holds only at 96 dpi, so other screens skip.
    if (QGuiApplication::primaryScreen()->logicalDotsPerInchX() != 96)
        QSKIP("pixel widths below are those of a 96 dpi screen");
    SortingForm form;
    form.fill({Code, Name, QStringLiteral("MeasurementUnitID")}, {{"1", "甲", "5"}});
    form.show();
    FlexGrid *grid = form.grid;
    grid->setColWidth(2, twips);
    QCOMPARE(grid->colWidth(2), twips);
    // The width reads back in twips as set, and the column's pixel width is twips / 15.
    QCOMPARE(grid->isColumnHidden(2), twips == 0);
    QCOMPARE(grid->columnWidth(2), twips / 15);
    // Setting a width again shows a hidden column: 900 twips is 60 pixels.
    grid->setColWidth(2, 900);
    QVERIFY(!grid->isColumnHidden(2));
    QCOMPARE(grid->columnWidth(2), 60);
}

void tst_FlexGrid::bandsOfFive()
{
    SortingForm form;
    QList<QStringList> rows;
    for (int i = 1; i <= 12; ++i)
        rows << QStringList{QString::number(i), QString()};
    form.fill({Code, Name}, rows);
    FlexGrid *grid = form.grid;
    // With two fixed rows the data are rows 2 to 12: 11 rows.
    grid->setFixedRows(2); // the first data row is row 2, the first band rows 2 to 6
    // A colour set on a header cell must survive the banding.
    grid->setCellBackColor(0, 1, Qt::yellow);
    grid->paintBandsOfFive();
    const QColor window = grid->palette().color(QPalette::Base);
    const QColor info = grid->palette().color(QPalette::ToolTipBase);
    QVERIFY(window != info);
    // Bands change every five data rows: rows 2 to 6 take the palette's base colour, 7 to 11 the
    // tooltip base colour, and row 12 starts a base band again.
    const QList<QColor> expected{window, window, window, window, window,
                                 info, info, info, info, info, window};
    for (int r = 2; r < grid->rows(); ++r) {
        QCOMPARE(grid->cellBackColor(r, 0), expected.at(r - 2));
        QCOMPARE(grid->cellBackColor(r, 1), expected.at(r - 2));
    }
    QCOMPARE(grid->cellBackColor(0, 1), QColor(Qt::yellow));
    // The banding leaves redraw on.
    QVERIFY(grid->redraw());
}

// A year's grid goes at once, in a few large blocks, under the busy pointer too: emptying it
// for the next run or closing its window leaves nothing to free afterwards. The memory goes
// back to the system once the program is idle.
// Millions of cells sort aside with a progress window, every row kept whole, and the window's
// other controls keep their places while the grid is out of sight.
void tst_FlexGrid::longGridSortsWithProgressShown()
{
    // 520000 rows of 8 columns: over four million cells.
    constexpr int Rows = 520000, Cols = 8;
    SortingForm form;
    // A label above the grid, to check that the window's other controls keep their places while
    // the sort runs.
    auto *caption = new QLabel(QStringLiteral("客戶名稱"), &form.form);
    static_cast<QVBoxLayout *>(form.form.layout())->insertWidget(0, caption);
    form.fill({Code, Name, "c", "d", "e", "f", "g", "Row"}, {});
    QVector<QString> texts;
    texts.reserve(qsizetype(Rows) * Cols);
    const QString filler = QStringLiteral("高麗菜");
    for (int i = 0; i < Rows; ++i) {
        // 7919 shares no factor with 520000 (2^6 · 5^4 · 13), so i · 7919 mod 520000 takes every
        // key from 0 to 519999 once, in scrambled order; the last column keeps i to tell which key
        // each row had.
        texts << QString::number(qint64(i) * 7919 % Rows);
        for (int c = 1; c < Cols - 1; ++c)
            texts << filler;
        texts << QString::number(i);
    }
    // appendTexts takes the texts row by row, eight per row; the list is emptied after.
    form.grid->appendTexts(texts);
    texts.clear();
    form.show();
    const QRect captionPlace = caption->geometry();
    // Counts Show events of any object named frmProgress while installed on the application,
    // passing every event on.
    struct ShownProgress : QObject
    {
        int shown = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            shown += event->type() == QEvent::Show && watched->objectName() == "frmProgress";
            return false;
        }
    } progress;
    QRect moved;
    QTimer watch;
    // Polls the label every 5 ms during the sort and keeps any place it was seen at other than its
    // first.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (caption->geometry() != captionPlace)
            moved = caption->geometry();
    });
    watch.start(5);
    qApp->installEventFilter(&progress);
    // The first click sorts ascending with exactly one progress window shown, and the label never
    // moves.
    form.clickHeader(0);
    qApp->removeEventFilter(&progress);
    watch.stop();
    QCOMPARE(progress.shown, 1);
    QCOMPARE(moved, QRect());
    // A window that shows the progress of all it does after a click keeps the one window.
    qApp->installEventFilter(&progress);
    {
        // With an outer progress window around the click, this block adds one Show in all, the
        // outer window and the sort together.
        const ProgressWindow whole(QStringLiteral("客戶應收帳款"), QStringLiteral("排序……"), Rows,
                                   FlexGrid::LongSortRows);
        form.clickHeader(0);
    }
    qApp->removeEventFilter(&progress);
    QCOMPARE(progress.shown, 2);
    FlexGrid *grid = form.grid;
    // The second click descends, so row r holds key Rows - r, e.g. 519999 on row 1; the last
    // column's i maps back to that same key, so each row moved whole.
    for (int r = 1; r <= Rows; r += 997) { // both halves, each row whole; the second click descends
        QCOMPARE(grid->textMatrix(r, 0), QString::number(Rows - r));
        QCOMPARE(grid->textMatrix(r, Cols - 1).toLongLong() * 7919 % Rows, Rows - r);
        QCOMPARE(grid->textMatrix(r, 3), filler);
    }
}

void tst_FlexGrid::bigGridsAreDroppedAtOnce()
{
    auto grid = std::make_unique<SortingForm>();
    const auto *model = static_cast<const FlexGridModel *>(grid->grid->model());
    QVector<QString> texts;
    // 120000 rows of a code and a decimal text.
    for (int i = 0; i < 120000; ++i)
        texts << QStringLiteral("Q%1").arg(i) << QStringLiteral("%1.5").arg(i);
    grid->fill({Code, Name}, {});
    grid->grid->setColWidth(1, 3000);
    grid->grid->appendTexts(texts);
    // 4 << 20 is 4 MiB: the texts are held by the model before clearing.
    QVERIFY(model->heldBytes() > 4 << 20);
    {
        // Under the busy pointer the clear must give memory up at once: under 64 KiB held, nothing
        // queued in FreeLater, and the return to the system under way.
        const modUI::BusyPointer busy;
        grid->grid->clearToShape(3, 2);
        QVERIFY(model->heldBytes() < 64 << 10);
        QCOMPARE(FreeLater::Pending(), 0);
        QVERIFY(FreeLater::GivingBack());
    }
    // The return to the system ends once the busy pointer is gone.
    QTRY_VERIFY(!FreeLater::GivingBack());
    // clearToShape(3, 2) leaves three rows, one of them fixed, with empty data cells and the
    // column widths kept.
    QCOMPARE(grid->grid->rows(), 3);
    QCOMPARE(grid->grid->fixedRows(), 1);
    QCOMPARE(grid->column(0), (QStringList{"", ""}));
    QCOMPARE(grid->grid->colWidth(1), 3000);
}

// Lines of a bill: codes, dates, names and figures that repeat from line to line. The grid
// keeps each distinct text once, within 1.5 times the bytes of the texts it shows, and shows
// every one of them as read.
void tst_FlexGrid::gridHoldsLittleBeyondItsTexts()
{
    TestDatabase db;
    // A recursive query makes 40000 bill lines whose codes, dates, names and figures repeat from
    // row to row.
    const QString lines = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39999) "
        "SELECT 'Q26C' || substr(CAST(1000 + i / 800 AS TEXT), 2) || '12' || "
        "substr(CAST(1000 + i / 8 % 100 AS TEXT), 2) AS OrderID, "
        "'2026/12/' || (i / 1500 + 1) AS OrderDate, '高麗菜' || (i * 7 % 300) AS ProductName, "
        "'P' || substr(CAST(10000 + i * 7 % 300 AS TEXT), 2) AS ProductID, CASE i % 3 WHEN 0 THEN '斤' ELSE '箱' END "
        "AS Unit, 5 - i % 3 AS UnitID, 10 + i * 7 % 300 * 0.5 AS Price, 1 + i % 40 AS Qty, "
        "(10 + i * 7 % 300 * 0.5) * (1 + i % 40) AS Amount FROM n");
    QVERIFY(modConn::OpenConnection());
    FlexGrid grid;
    // statementTexts reads the same query as a flat row-major list with its column and row counts,
    // to compare cell by cell.
    QCOMPARE(grid.fillFromStatement(lines, modConn::SharedConnection()), 40000);
    int cols = 0, rows = 0;
    const QVector<QString> texts =
        FlexGrid::statementTexts(lines, modConn::SharedConnection(), cols, rows);
    modConn::CloseConnection();
    qint64 textBytes = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const QString &text = texts.at(qsizetype(r) * cols + c);
            QCOMPARE(grid.textMatrix(r + 1, c), text);
            // Text bytes are counted in UTF-16, two bytes per QChar.
            textBytes += text.size() * qint64(sizeof(QChar));
        }
    const auto *model = static_cast<const FlexGridModel *>(grid.model());
    // The model may hold at most 1.5 times the bytes of all the texts it shows.
    QVERIFY2(model->heldBytes() <= textBytes * 3 / 2,
             qPrintable(QStringLiteral("%1 bytes held for %2 bytes of text")
                            .arg(model->heldBytes()).arg(textBytes)));
}

// A year's report read into a recordset is let go while the program is idle, never under the
// busy pointer.
void tst_FlexGrid::bigValueBlocksAreFreedWhenIdle()
{
    // Frees anything queued by earlier tests, so the count starts at 0.
    FreeLater::FreeAll();
    {
        const modUI::BusyPointer busy;
        // One block of 80000 values is handed over, counted as one pending item.
        FreeLater::Values(QVector<QVariant>(80000, QStringLiteral("Q1")));
        QCOMPARE(FreeLater::Pending(), 1);
        QTest::qWait(120); // events go on under the busy pointer: the values wait
        QCOMPARE(FreeLater::Pending(), 1);
    }
    // Once the busy pointer is gone, the idle program frees the block.
    QTRY_COMPARE(FreeLater::Pending(), 0);
}

QTEST_MAIN(tst_FlexGrid)
#include "tst_flexgrid.moc"
