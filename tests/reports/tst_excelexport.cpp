// Export of a grid to a workbook: which rows and columns go out, the layout, the page set-up.
#include "base/modMain.h"
#include "reports/modVBA_Excel.h"
#include "tests/reports/WorkbookText.h"
#include "tests/support/Responders.h"
#include "ui/FlexGrid.h"

#include <QTemporaryDir>
#include <QTest>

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

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// A report grid: a header row, a totals row, then data rows.
void fill(FlexGrid &grid, const QList<QStringList> &rows)
{
    grid.setCols(int(rows.first().size()));
    grid.setRows(int(rows.size()));
    grid.setFixedRows(2);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            grid.setTextMatrix(r, c, rows.at(r).at(c));
}

} // namespace

void tst_ExcelExport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("VERDALO_EXPORT_DIR", m_dir->path().toUtf8());
    qputenv("VERDALO_NO_OPEN", "1");
}

void tst_ExcelExport::pageLayout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("zoom");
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
    fill(grid, {{"產品名稱", "隱藏", "庫存量"},
                {"", "", "1250"},
                {"高麗菜", "x", "12/8"},
                {"", "", ""}, // a blank row ends the export
                {"芋頭", "y", "3"}});
    grid.setColWidth(1, 0);
    const QString path = modVBA_Excel::subConverExcel(
        &grid, {QStringLiteral("公司庫存表"), 0b101, {1}, {}, false, {}, {}, {}});
    QVERIFY(!path.isEmpty());
    QCOMPARE(responders.boxes.last().prompt, QStringLiteral("Excel轉檔列印結束"));

    const QString strings = WorkbookPart(path, QStringLiteral("xl/sharedStrings.xml"));
    const QString sheet = WorkbookPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString book = WorkbookPart(path, QStringLiteral("xl/workbook.xml"));
    QVERIFY(book.contains(QStringLiteral("name=\"公司庫存表\"")));
    for (const char *text : {"公司庫存表", "產品名稱", "庫存量", "1250", "高麗菜", "12/8"})
        QVERIFY2(strings.contains(QString::fromUtf8(text)), text);
    for (const char *text : {"隱藏", "芋頭"})
        QVERIFY2(!strings.contains(QString::fromUtf8(text)), text);
    QVERIFY(sheet.contains(QStringLiteral("<mergeCell ref=\"A1:B1\"/>")));
    QVERIFY(sheet.contains(QStringLiteral("<c r=\"B9\"")));
    QVERIFY(!sheet.contains(QStringLiteral("r=\"10\""))); // rows 7 to 9 only
    QVERIFY(sheet.contains(QStringLiteral("orientation=\"portrait\"")));
    QVERIFY(sheet.contains(QStringLiteral("頁／共")));
    QVERIFY(WorkbookPart(path, QStringLiteral("xl/styles.xml"))
                .contains(QStringLiteral("formatCode=\"@\"")));
}

QTEST_MAIN(tst_ExcelExport)
#include "tst_excelexport.moc"
