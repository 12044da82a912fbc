// Export of a grid to a workbook: which rows and columns go out, the layout, the page set-up.
#include "base/modMain.h"
#include "reports/SheetWriter.h"
#include "reports/modVBA_Excel.h"
#include "tests/reports/WorkbookText.h"
#include "tests/support/Responders.h"
#include "ui/FlexGrid.h"
#include "tests/support/ProgressKey.h"
#include "ui/ProgressWindow.h"

#include <QApplication>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Tests the export of a report grid to an .xlsx workbook, both through
// modVBA_Excel::subConverExcel and by driving SheetWriter directly. Each test fills a FlexGrid
// (usually a header row, a totals row, then data rows), runs the export, then reads the saved
// workbook back through WorkbookPart, WorkbookTexts and WorkbookCells to check which rows and
// columns went out, each cell's type and format, and the page set-up. Responders collects the
// message boxes shown, so a test can check what the user was told. init runs before every test and
// points the export folder at a fresh temporary directory, so checks such as "the folder is empty"
// or "two files" count only that test's output.
class tst_ExcelExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void pageLayout_data();
    void pageLayout();
    void nothingToExport_data();
    void nothingToExport();
    void rowsColumnsAndLayout();
    void cellTypes_data();
    void cellTypes();
    void printableSheet();
    void titleOnce();
    void unwritableFolder();
    void exportsOfOneSecond();
    void stoppedExportLeavesNoFile_data();
    void stoppedExportLeavesNoFile();
    void bigGrid_data();
    void bigGrid();
    void longBlockGoesOnOverSheets();

private:
    // Recreated for each test; the previous directory is removed, with its files, when this
    // pointer is reassigned.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// A report grid: a header row, a totals row, then data rows.
void fill(FlexGrid &grid, const QList<QStringList> &rows)
{
    // The column count comes from the first row, so every row passed in must be at least as long
    // as the header row.
    grid.setCols(int(rows.first().size()));
    grid.setRows(int(rows.size()));
    // Rows 0 and 1 are fixed: the header and the totals. Data starts at grid row 2.
    grid.setFixedRows(2);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            grid.setTextMatrix(r, c, rows.at(r).at(c));
}

} // namespace

void tst_ExcelExport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The export writes here, which is why tests can list this directory to find, or fail to find,
    // the workbook.
    qputenv("VERDALO_EXPORT_DIR", m_dir->path().toUtf8());
    qputenv("VERDALO_NO_OPEN", "1");
}

void tst_ExcelExport::pageLayout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("zoom");
    // The rows sit on either side of each switch. Portrait zoom drops from 100 at 550 to 85 at
    // 653. At 654 the layout turns landscape and resets to 100, then falls to 70 at 1141 and
    // returns to 100 at 1142.
    QTest::newRow("narrow") << 550 << false << 100;
    QTest::newRow("551") << 551 << false << 98;
    QTest::newRow("653") << 653 << false << 85;
    QTest::newRow("654") << 654 << true << 100;
    QTest::newRow("1141") << 1141 << true << 70;
    QTest::newRow("wider still") << 1142 << true << 100;
}

void tst_ExcelExport::pageLayout()
{
    QFETCH(int, width);
    QFETCH(bool, landscape);
    QFETCH(int, zoom);
    const modVBA_Excel::PageLayout layout = modVBA_Excel::PageLayoutFor(width);
    QCOMPARE(layout.landscape, landscape);
    QCOMPARE(layout.zoom, zoom);
}

void tst_ExcelExport::nothingToExport_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    // Header and totals only, or a first data row that is blank: both count as no data.
    QTest::newRow("fixed rows only") << QList<QStringList>{{"名稱", "代碼"}, {"", ""}};
    QTest::newRow("first data row empty")
        << QList<QStringList>{{"名稱", "代碼"}, {"", ""}, {"", ""}};
}

void tst_ExcelExport::nothingToExport()
{
    QFETCH(QList<QStringList>, rows);
    Responders responders;
    FlexGrid grid;
    fill(grid, rows);
    QVERIFY(modVBA_Excel::subConverExcel(
                &grid, {QStringLiteral("公司庫存表"), 0, {}, {}, false, {}, {}, {}})
                .isEmpty());
    // Exactly one box, the no-data notice, and no file may be written (checked at 111).
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.at(0).prompt, QStringLiteral("無資料，無法列印！"));
    QCOMPARE(responders.boxes.at(0).title, QStringLiteral("列印"));
    QVERIFY(QDir(m_dir->path()).isEmpty());
}

void tst_ExcelExport::rowsColumnsAndLayout()
{
    Responders responders;
    modMain::DefaultUnitIsCatty = true;
    FlexGrid grid;
    // The export keeps the header (sheet row 7), the totals (8) and 高麗菜 (9). It stops at the blank
    // row, so 芋頭 never goes out.
    fill(grid, {{"產品名稱", "隱藏", "庫存量"},
                {"", "", "1250"},
                {"高麗菜", "x", "12/8"},
                {"", "", ""}, // a blank row ends the export
                {"芋頭", "y", "3"}});
    // A zero width hides column 1, so 隱藏 and x are left out. The visible columns are packed
    // together, so grid column 2 (庫存量) lands in sheet column B, for example 12/8 at B9.
    grid.setColWidth(1, 0);
    const QString path = modVBA_Excel::subConverExcel(
        &grid, {QStringLiteral("公司庫存表"), 0b101, {1}, {}, false, {}, {}, {}});
    QVERIFY(!path.isEmpty());
    QCOMPARE(responders.boxes.last().prompt,
             QStringLiteral("Excel轉檔列印結束\n活頁簿已存於：") + QDir::toNativeSeparators(path));

    const QString strings = WorkbookTexts(path);
    const QString sheet = WorkbookPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString book = WorkbookPart(path, QStringLiteral("xl/workbook.xml"));
    QVERIFY(book.contains(QStringLiteral("name=\"公司庫存表\"")));
    for (const char *text : {"公司庫存表", "產品名稱", "庫存量", "1250", "高麗菜", "12/8"})
        QVERIFY2(strings.contains(QString::fromUtf8(text)), text);
    for (const char *text : {"隱藏", "芋頭"})
        QVERIFY2(!strings.contains(QString::fromUtf8(text)), text);
    // The title is merged across just the two exported columns, A and B.
    QVERIFY(sheet.contains(QStringLiteral("<mergeCell ref=\"A1:B1\"/>")));
    QVERIFY(sheet.contains(QStringLiteral("<c r=\"B9\"")));
    QVERIFY(!sheet.contains(QStringLiteral("r=\"10\""))); // rows 7 to 9 only
    QVERIFY(sheet.contains(QStringLiteral("orientation=\"portrait\"")));
    // Page-numbering text from the page footer.
    QVERIFY(sheet.contains(QStringLiteral("頁／共")));
    // A text format ("@") must exist for cells such as 12/8.
    QVERIFY(WorkbookPart(path, QStringLiteral("xl/styles.xml"))
                .contains(QStringLiteral("formatCode=\"@\"")));
}

namespace {

// A stock grid: name, unit code, quantity, amount, date-like text; sorted by its name.
QString exportStock(const modVBA_Excel::ExportSettings &settings)
{
    FlexGrid grid;
    fill(grid, {{"產品名稱△", "代碼", "庫存量", "庫存成本", "批號"},
                {"", "", "", "1450", ""},
                {"高麗菜", "0012", "12/8", "250", "17/7"},
                {"香蕉", "0098", "3", "1,200", "2026/12/5"}});
    return modVBA_Excel::subConverExcel(&grid, settings);
}

modVBA_Excel::ExportSettings stockSettings()
{
    modVBA_Excel::ExportSettings settings;
    settings.name = QStringLiteral("公司庫存表");
    settings.numberColumns = {2};
    settings.textColumns = {0, 1};
    return settings;
}

} // namespace

void tst_ExcelExport::cellTypes_data()
{
    QTest::addColumn<bool>("catty");
    QTest::addColumn<QString>("ref");
    QTest::addColumn<bool>("number");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("format");
    // Sheet rows: 7 header, 8 totals, 9 高麗菜, 10 香蕉. Grid columns 0 to 4 map to A to E.
    QTest::newRow("header without its sort mark") << true << "A7" << false << "產品名稱" << "General";
    QTest::newRow("code keeps its zeros") << true << "B9" << false << "0012" << "@";
    QTest::newRow("catty/tael text") << true << "C9" << false << "12/8" << "@";
    QTest::newRow("boxes in a catty column") << true << "C10" << false << "3" << "@";
    QTest::newRow("catty/tael text without the catty default")
        << false << "C10" << false << "3" << "@";
    // "1,200" loses its separator and becomes the number 1200 in a thousands format.
    QTest::newRow("amount with separators") << true << "D10" << true << "1200" << "#,##0";
    QTest::newRow("total of the amounts") << true << "D8" << true << "1450" << "#,##0";
    // Slash-separated text in column E is kept as plain text with no date conversion, even when it
    // looks like a day/month or a full date.
    QTest::newRow("no date from a slash") << true << "E9" << false << "17/7" << "General";
    QTest::newRow("date stays text") << true << "E10" << false << "2026/12/5" << "General";
}

void tst_ExcelExport::cellTypes()
{
    QFETCH(bool, catty);
    QFETCH(QString, ref);
    QFETCH(bool, number);
    QFETCH(QString, value);
    QFETCH(QString, format);
    Responders responders;
    modMain::DefaultUnitIsCatty = catty;
    const WorkbookCells cells(exportStock(stockSettings()));
    const SheetCell cell = cells.cell(ref);
    QCOMPARE(cell.number, number);
    QCOMPARE(cell.value, value);
    QCOMPARE(cell.format, format);
    // Checked on every data row: D9 + D10 = 250 + 1200 = 1450, the value of the totals cell D8.
    QCOMPARE(cells.sum('D', 9, 10), cells.cell(QStringLiteral("D8")).value.toDouble());
}

// A4, fitted to the page's width, margins with room for the page footer, title rows as high
// as their text, caption lines in the sheet's font.
void tst_ExcelExport::printableSheet()
{
    Responders responders;
    modVBA_Excel::ExportSettings settings = stockSettings();
    // Caption line i goes to sheet row i + 2. The empty first line leaves row 2 blank, and the
    // supplier line lands in A3.
    settings.captionLines = {QString(), QStringLiteral("供應商名稱：西螺菜農")};
    const QString path = exportStock(settings);
    const QString sheet = WorkbookPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    QVERIFY(sheet.contains(QStringLiteral("<pageSetUpPr fitToPage=\"1\"/>")));
    // paperSize 9 is A4 in the spreadsheet standard. fitToHeight 0 lets the sheet run over as many
    // pages tall as it needs.
    QVERIFY(sheet.contains(QStringLiteral("paperSize=\"9\"")));
    QVERIFY(sheet.contains(QStringLiteral("fitToHeight=\"0\"")));
    // Reads one attribute of <pageMargins> as a number. If the attribute is absent, the result is
    // 0, which fails the checks below.
    auto margin = [&sheet](const char *side) {
        const QRegularExpression form(QStringLiteral("<pageMargins[^>]* %1=\"([0-9.]+)\"")
                                          .arg(QLatin1String(side)));
        return form.match(sheet).captured(1).toDouble();
    };
    QVERIFY(margin("footer") >= 0.2);
    // The bottom margin must clear the footer by at least 0.3, so the footer does not overlap the
    // rows.
    QVERIFY(margin("bottom") >= margin("footer") + 0.3);
    QVERIFY(margin("left") >= 0.2);
    QVERIFY(sheet.contains(QRegularExpression(QStringLiteral("<row r=\"1\"[^>]* ht=\"27\""))));
    QVERIFY(sheet.contains(QRegularExpression(QStringLiteral("<row r=\"2\"[^>]* ht=\"24\""))));
    const WorkbookCells cells(path);
    QCOMPARE(cells.cell(QStringLiteral("A3")).value, QStringLiteral("供應商名稱：西螺菜農"));
    QCOMPARE(cells.cell(QStringLiteral("A3")).font, QStringLiteral("Arial"));
}

// A sheet without a title of its own is headed by its name once.
void tst_ExcelExport::titleOnce()
{
    Responders responders;
    modVBA_Excel::ExportSettings settings = stockSettings();
    // The first caption repeats the sheet's name, so it is not written again: A2 stays empty while
    // A1 keeps the title.
    settings.captionLines = {settings.name, QStringLiteral("付款方式：")};
    const WorkbookCells cells(exportStock(settings));
    QCOMPARE(cells.cell(QStringLiteral("A1")).value, QStringLiteral("公司庫存表"));
    QCOMPARE(cells.cell(QStringLiteral("A2")).value, QString());
    QCOMPARE(cells.cell(QStringLiteral("A3")).value, QStringLiteral("付款方式："));
}

// The export error box: what went wrong and where in Chinese, the procedure, the number.
void tst_ExcelExport::unwritableFolder()
{
    Responders responders;
    // A plain file named blocker means blocker/匯出 cannot be created as a folder, so the save must
    // fail.
    QFile blocker(m_dir->filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = m_dir->filePath(QStringLiteral("blocker/匯出"));
    qputenv("VERDALO_EXPORT_DIR", folder.toUtf8());
    QVERIFY(exportStock(stockSettings()).isEmpty());
    QCOMPARE(responders.boxes.size(), 1);
    const modUI::MsgBoxRecord box = responders.boxes.first();
    // The icon bits of the box style must mark it critical.
    QCOMPARE(box.style & 0xF0, int(modUI::Critical));
    QVERIFY(box.prompt.contains(QDir::toNativeSeparators(folder)));
    QVERIFY(box.prompt.contains(QStringLiteral("活頁簿")));
    QVERIFY(box.prompt.endsWith(QStringLiteral("\nmodExcel.GridToSheet")));
    bool number = false;
    // The title must be a positive whole number.
    QVERIFY(box.title.toInt(&number) > 0 && number);
}

void tst_ExcelExport::exportsOfOneSecond()
{
    Responders responders;
    // Two exports run back to back, likely within the same second, must still get different file
    // names, so neither overwrites the other.
    const QString first = exportStock(stockSettings());
    const QString second = exportStock(stockSettings());
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    QVERIFY(first != second);
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("*.xlsx")}).size(), 2);
}

void tst_ExcelExport::stoppedExportLeavesNoFile_data()
{
    QTest::addColumn<QString>("when");
    // An empty value means Esc arrives while rows are written. The other row waits until the
    // progress label shows that the workbook is being saved.
    QTest::newRow("writing rows") << QString();
    QTest::newRow("packing the workbook") << QStringLiteral("活頁簿存檔中…");
}

// Esc in the progress window stops a long export at any step: it says it is stopping until it
// has, no file is left and nothing else is said.
void tst_ExcelExport::stoppedExportLeavesNoFile()
{
    QFETCH(QString, when);
    Responders responders;
    FlexGrid grid;
    grid.setCols(2);
    // One row past the threshold at which bigGrid expects a progress window, so there is a window
    // to press Esc in.
    grid.setRows(ProgressWindow::WorthShowing + 1);
    grid.setFixedRows(1);
    for (int r = 0; r < grid.rows(); ++r) {
        grid.setTextMatrix(r, 0, QStringLiteral("產品%1").arg(r));
        grid.setTextMatrix(r, 1, QString::number(r));
    }
    // Counts this process's open descriptors whose target has been unlinked, read from /proc, so
    // this check works only where /proc/self/fd exists.
    const auto openTemporaryFiles = [] { // open, but no longer in any folder
        int files = 0;
        for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System))
            files += fd.symLinkTarget().endsWith(QLatin1String(" (deleted)"));
        return files;
    };
    const int filesBefore = openTemporaryFiles();
    ProgressKey esc(Qt::Key_Escape, when);
    // Records whether any progress dialog was shown with the stopping label. Returning false lets
    // every event go on to its target.
    struct Stopping : QObject // shown saying so while what can't end at once winds down
    {
        bool said = false;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            auto *dialog = qobject_cast<QProgressDialog *>(watched);
            said |= dialog && event->type() == QEvent::Show &&
                    dialog->labelText() == QStringLiteral("停止中……");
            return false;
        }
    } stopping;
    // Installed on the application, so it sees Show events for every widget, including dialogs
    // created inside the export.
    qApp->installEventFilter(&stopping);
    const QString path = modVBA_Excel::subConverExcel(
        &grid, {QStringLiteral("公司庫存表"), 0, {1}, {}, false, {}, {}, {}});
    // Removed before stopping goes out of scope at the end of the test.
    qApp->removeEventFilter(&stopping);
    QCOMPARE(esc.pressedIn, QStringLiteral("frmProgress"));
    QVERIFY(stopping.said);
    QVERIFY(path.isEmpty());
    QVERIFY(responders.boxes.isEmpty());
    // Hidden files count too, so a half-written workbook left under a hidden name would fail this.
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QCOMPARE(openTemporaryFiles(), filesBefore); // the rows' temporary file closed too
}

void tst_ExcelExport::bigGrid_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("progress");
    // WorthShowing is the first row count that gets a progress window. One row fewer gets none.
    QTest::newRow("quick") << ProgressWindow::WorthShowing - 1 << false;
    QTest::newRow("worth a progress window") << ProgressWindow::WorthShowing << true;
}

// A big grid goes out row by row, its texts inside the cells, while a progress window that
// repaints advances to the last row; the window is gone when the user is told it is done.
void tst_ExcelExport::bigGrid()
{
    QFETCH(int, rows);
    QFETCH(bool, progress);
    Responders responders;
    modMain::DefaultUnitIsCatty = true;
    FlexGrid grid;
    grid.setCols(3);
    grid.setRows(rows);
    grid.setFixedRows(2);
    for (int c = 0; c < 3; ++c)
        grid.setTextMatrix(0, c, QStringList{"產品名稱", "庫存量", "庫存成本"}.at(c));
    qint64 total = 0;
    for (int r = 2; r < rows; ++r) {
        // With rows = 5, data rows 2 to 4 give 20 + 30 + 40 = 90 for the totals cell.
        total += r * 10;
        grid.setTextMatrix(r, 0, QStringLiteral("產品%1").arg(r));
        grid.setTextMatrix(r, 1, QStringLiteral("%1/8").arg(r % 16));
        // English grouping writes 1200 as "1,200", which the export must turn back into a number.
        grid.setTextMatrix(r, 2, QLocale(QLocale::English).toString(r * 10));
    }
    grid.setTextMatrix(1, 2, QLocale(QLocale::English).toString(total));
    QList<int> shown;
    QTimer poll;
    // A zero interval fires whenever the event loop is idle, which here means whenever the export
    // lets events run.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QProgressDialog *>(window);
                dialog && dialog->isVisible() && dialog->maximum() > 0) // not yet packing
                shown << dialog->value();
    });
    poll.start();
    const QString path = modVBA_Excel::subConverExcel(
        &grid, {QStringLiteral("公司庫存表"), 0, {1}, {}, false, {}, {}, {}});
    poll.stop();
    QVERIFY(!path.isEmpty());
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(!shown.isEmpty(), progress);
    if (progress) {
        // The shown values must never go back, must start before the end, and must finish exactly
        // at the row count.
        QVERIFY(std::is_sorted(shown.begin(), shown.end()));
        QVERIFY(shown.first() < rows);
        QCOMPARE(shown.last(), rows);
    }
    // No progress dialog may still be visible once the export has returned and the final box has
    // been shown.
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QProgressDialog *>(window) || !window->isVisible());

    // No shared-strings content: every text is written inside its own cell.
    QVERIFY(WorkbookPart(path, QStringLiteral("xl/sharedStrings.xml")).isEmpty());
    const WorkbookCells cells(path);
    // Grid row r lands on sheet row 7 + r, so the last grid row, rows − 1, lands on 6 + rows. For
    // example, 100 rows end on sheet row 106.
    const QString last = QString::number(6 + rows);
    QCOMPARE(cells.cell(QStringLiteral("A1")).value, QStringLiteral("公司庫存表"));
    QCOMPARE(cells.cell(QStringLiteral("B7")).value, QStringLiteral("庫存量"));
    QCOMPARE(cells.cell(QStringLiteral("A") + last).value, QStringLiteral("產品%1").arg(rows - 1));
    QCOMPARE(cells.cell(QStringLiteral("B") + last).value,
             QStringLiteral("%1/8").arg((rows - 1) % 16));
    const SheetCell amount = cells.cell(QStringLiteral("C") + last);
    QVERIFY(amount.number);
    QCOMPARE(amount.value.toInt(), (rows - 1) * 10);
    QCOMPARE(amount.format, QStringLiteral("#,##0"));
    QCOMPARE(cells.cell(QStringLiteral("C8")).value.toLongLong(), total);
    // The row after the last must be empty.
    QVERIFY(cells.cell(QStringLiteral("A") + QString::number(7 + rows)).value.isEmpty());
}

// A block longer than a sheet holds goes on over further sheets, each with the titles and the
// headers again: every line once, in order, none past a sheet's last row.
void tst_ExcelExport::longBlockGoesOnOverSheets()
{
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("long.xlsx"));
    modVBA_Excel::ExportSettings settings;
    settings.name = QStringLiteral("客戶對帳單");
    SheetWriter writer(path, settings, 12); // 6 title rows, the header, 5 lines a sheet
    // Row 0 is the header, and rows 1 to 11 are lines named L<row>x<col>. At 5 lines a sheet, the
    // 11 lines fill three sheets with 5, 5 and 1.
    writer.write({12, 2, 1, [](int row, int col) {
                      return row == 0 ? QStringLiteral("欄%1").arg(col)
                                      : QStringLiteral("L%1x%2").arg(row).arg(col);
                  }});
    // Closing must report 0 before the file is read back.
    QCOMPARE(writer.close(), 0);
    const QString book = WorkbookPart(path, QStringLiteral("xl/workbook.xml"));
    for (const char *name : {"客戶對帳單", "客戶對帳單 (2)", "客戶對帳單 (3)"})
        QVERIFY2(book.contains(QStringLiteral("name=\"%1\"").arg(QString::fromUtf8(name))), name);
    // A fourth sheet would mean lines were split wrongly.
    QVERIFY(!book.contains(QStringLiteral("(4)")));
    QList<int> lines;
    // Takes the line number from each column-0 cell, in the order it appears in the sheet's XML.
    static const QRegularExpression line(QStringLiteral("L(\\d+)x0"));
    for (int sheet = 1; sheet <= 3; ++sheet) {
        const QString xml =
            WorkbookPart(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet));
        QVERIFY(xml.contains(QStringLiteral("欄1")));
        QVERIFY(xml.contains(QStringLiteral("客戶對帳單")));
        // No sheet may go past its 12th row.
        QVERIFY(!xml.contains(QStringLiteral("r=\"13\"")));
        for (const QRegularExpressionMatch &m : line.globalMatch(xml))
            lines << m.captured(1).toInt();
    }
    QList<int> expected;
    for (int i = 1; i <= 11; ++i)
        expected << i;
    QCOMPARE(lines, expected);
}

// Creates the QApplication that FlexGrid and the progress dialogs need, then runs every slot
// above.
QTEST_MAIN(tst_ExcelExport)
#include "tst_excelexport.moc"
