// Printing: a 300-line delivery note from its command to a preview with every page laid out,
// and a set of 240 labels painted as the preview paints them; also each written as a PDF.
// bench_printing
#include "base/modMain.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/StoredDateTime.h"
#include "data/modConn.h"
#include "documents/DocumentReports.h"
#include "print/LabelSheet.h"
#include "print/ReportPreview.h"
#include "units/ServerQuantityFunctions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// The script adds one company, one customer, two products and one order header, then 300 detail
// lines from a recursive CTE: odd i gets P001 with unit 5, even i gets P003 with unit 10, Qty is
// 1.5 + i and Price is 10 * i, so i = 3 gives P001, 4.5 and 30.
constexpr char Lines300[] =
    "INSERT INTO BF_SelfCompanyTitle (SelfCompanyID, CompanyName) VALUES (1, '綠鮮蔬果行');"
    "INSERT INTO BF_Customer (CustomerID, CustomerName, SelfCompanyTitleID) "
    "VALUES ('C001', '好市場', 1);"
    "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID) VALUES "
    "('P001', '高麗菜', 5), ('P003', '香蕉', 10);"
    "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID) "
    "VALUES ('Q1', '2026-12-04 00:00:00', 'C001');"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
    "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, Price) "
    "SELECT 'Q1', i, CASE i % 2 WHEN 1 THEN 'P001' ELSE 'P003' END, "
    "CASE i % 2 WHEN 1 THEN 5 ELSE 10 END, 1.5 + i, 10 * i FROM n;";

// The best of five runs, in milliseconds.
double best(const std::function<void()> &run)
{
    // Starting at 1e9 ms lets the first run always replace it, and the smallest of the five runs
    // is returned.
    double fastest = 1e9;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        run();
        fastest = qMin(fastest, timer.nsecsElapsed() / 1e6);
    }
    return fastest;
}

// Each preview() overwrites this, so it must be read right after the best() whose page count is
// wanted.
int previewPages = 0;

// What the preview dialog does before it shows: every page painted once.
void preview(const PagedDocument &document)
{
    QPrinter printer(QPrinter::HighResolution);
    // The preview printer takes the document's own page layout, so the pages are laid out as they
    // would print.
    printer.setPageLayout(document.pageLayout());
    QPrintPreviewWidget widget(&printer);
    // The preview asks for its pages through paintRequested, and the lambda paints the whole
    // document onto the printer it is given; the reference capture holds because the widget dies
    // before the function returns.
    QObject::connect(&widget, &QPrintPreviewWidget::paintRequested, &widget,
                     [&document](QPrinter *target) { modPrint::PrintTo(document, *target); });
    // updatePreview lays out every page at once, so the timing includes one painting of each page.
    widget.updatePreview();
    previewPages = widget.pageCount();
}

} // namespace

int main(int argc, char *argv[])
{
    StoredDateTime::UseFixedLocalZone();
    QApplication app(argc, argv);
    modSystem_TORVO::RegisterServerFunctions();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("print.db"));
    modSchema::CreateSqliteDatabase(path);
    {
        // The test order is written through a plain Connection and closed before the program's
        // shared connection is pointed at the same file.
        Connection connection;
        connection.open(QStringLiteral("Data Source=") + path);
        connection.executeScript(QString::fromUtf8(Lines300));
        connection.close();
    }
    modMain::SetFixedValues();
    // modMain's server and connect string now name the file, and resetting the shared connection
    // makes Fill read from it.
    modMain::ServerIP = path;
    modMain::ConnectString = modMain::ComposeConnectString();
    modConn::ResetSharedConnection();

    const DocumentReports::HeadValues head{QStringLiteral("綠鮮蔬果行"),
                                           QStringLiteral("2026/12/04"), QStringLiteral("好市場"), {}, {}, {}};
    // Fill is inside the timed lambda, so each run includes the command and the layout as well as
    // the preview.
    const double note = best([&] {
        preview(DocumentReports::Fill(DocumentReports::Kind::OutOrder, QStringLiteral("Q1"), head));
    });
    // Taken now because the label preview later overwrites previewPages.
    const int notePages = previewPages;
    // Filled once outside the timing, so the PDF measurement covers only the writing.
    const BandedReport filled =
        DocumentReports::Fill(DocumentReports::Kind::OutOrder, QStringLiteral("Q1"), head);
    const double notePdf =
        best([&] { modPrint::SavePdf(filled, dir.filePath(QStringLiteral("note.pdf"))); });

    LabelSheet sheet;
    // Codes run P000 to P039 six times: arg(i % 40, 3, 10, '0') pads to three digits, e.g. i = 45
    // gives P005.
    for (int i = 0; i < 240; ++i)
        sheet.labels << LabelSheet::Label{QStringLiteral("P%1").arg(i % 40, 3, 10, QLatin1Char('0')),
                                          QStringLiteral("高麗菜"), QStringLiteral("12/8 台斤")};
    const double labels = best([&] { preview(sheet); });
    const double labelsPdf =
        best([&] { modPrint::SavePdf(sheet, dir.filePath(QStringLiteral("labels.pdf"))); });

    std::printf("preview of a 300-line delivery note (command, layout, %d pages): %.1f ms "
                "(target <= 300)\n", notePages, note);
    std::printf("the same note written as a PDF: %.1f ms\n", notePdf);
    // SavePdf does not touch previewPages, so here it still holds the sheet count from the last
    // label preview.
    std::printf("preview of 240 labels on %d sheets: %.1f ms (target <= 300)\n", previewPages,
                labels);
    std::printf("the same labels written as a PDF: %.1f ms\n", labelsPdf);
    return 0;
}
