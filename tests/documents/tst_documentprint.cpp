// Printing from the document windows: each report filled from its command and the window,
// read back from its PDF; failures reported as the toolbar's; the barcode window's labels scan.
#include "app/Screens.h"
#include "base/SettingsStore.h"
#include "base/modMain.h"
#include "documents/DocumentReports.h"
#include "documents/frmAP_BarcodePrint.h"
#include "documents/frmOR_CustomerOrder.h"
#include "documents/frmOR_CustomerQuote.h"
#include "documents/frmOR_InStock.h"
#include "documents/frmOR_OutOrder.h"
#include "print/PrintSettings.h"
#include "print/ReportPreview.h"
#include "tests/documents/DocumentTest.h"
#include "tests/support/PrintedPages.h"
#include "tests/support/Responders.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QDir>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

using namespace DocumentTest;
using namespace MasterDataTest;

// Each test gets a new fixture database from init and records every preview as a title and its
// text in m_previews instead of showing it; tests that need the real preview dialog clear that
// responder themselves.
class tst_DocumentPrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void printsFromTheWindow_data();
    void printsFromTheWindow();
    void printingTwiceShowsCurrentData();
    void deliveryNoteRepeatsItsHeading();
    void everyDocumentCarriesItsNumber_data();
    void everyDocumentCarriesItsNumber();
    void deliveryNoteNamesWhereAndWhoSigns_data();
    void deliveryNoteNamesWhereAndWhoSigns();
    void documentWithoutLinesPrintsHeaders();
    void failureIsReportedAsTheToolbars_data();
    void failureIsReportedAsTheToolbars();
    void previewSavesPdf();
    void pdfIsOfferedUnderTheNumber_data();
    void pdfIsOfferedUnderTheNumber();
    void nothingPrintsWithoutTheDatabase_data();
    void nothingPrintsWithoutTheDatabase();
    void headWithoutLinesStaysShown();
    void failedLoadLeavesTheGridShownAndPrintsNothing();
    void barcodeLabelsScan();
    void barcodeCodesNotCarriedAreNamed_data();
    void barcodeCodesNotCarriedAreNamed();
    void barcodeListWithoutMarkedProducts();

private:
    // Recreated by init for each test function and each data row, so a dropped view or an updated
    // row in one test does not reach the next.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_exports; // where a saved PDF is offered
    // Appended in pairs by the responder set in init, so a size of 2 means one preview and 4 means
    // two, and index 1 or 3 holds the printed text.
    QStringList m_previews; // the title and the PDF text of each preview shown
};

namespace {

// The windows by name, each showing its one fixture document.
std::unique_ptr<QWidget> makeWindow(const QString &name)
{
    // Names other than quote, order and instock, including delivery, fall through to the
    // delivery-note window.
    if (name == QLatin1String("quote"))
        return std::make_unique<frmOR_CustomerQuote>();
    if (name == QLatin1String("order"))
        return std::make_unique<frmOR_CustomerOrder>();
    if (name == QLatin1String("instock"))
        return std::make_unique<frmOR_InStock>();
    return std::make_unique<frmOR_OutOrder>();
}

// Ctrl+P goes through press to the window; any other value triggers the toolbar action found by
// its name, so the data rows cover both ways a clerk can print.
void print(QWidget &window, const QString &how)
{
    if (how == QLatin1String("ctrl"))
        press(window, Qt::Key_P, Qt::ControlModifier);
    else
        button(window, "Print")->trigger();
}

// The text after a caption on its line.
QString numberAfter(const QString &page, const QString &caption)
{
    // The caption is escaped so its full-width colon matches literally; [ \t]* stays on the
    // caption's line, so a caption followed by a line break yields an empty capture, and \S* stops
    // at the first blank, so "單據代碼： G1" gives G1.
    const QRegularExpression re(QRegularExpression::escape(caption) + QStringLiteral("[ \\t]*(\\S*)"));
    // With no match, captured(1) is a null string, which compares equal to an empty one, so a
    // missing caption and a caption with nothing after it both read as empty.
    return re.match(page).captured(1);
}

// The pages of a preview's text, without the empty one after the last form feed.
QStringList pagesOf(const QString &text)
{
    // For example "a\fb\f" splits into a, b and an empty string.
    QStringList pages = text.split(QLatin1Char('\f'));
    // removeAll drops every empty piece, not only the trailing one, so an empty page anywhere
    // would also go uncounted.
    pages.removeAll(QString());
    return pages;
}

// Closes the modal preview once it shows, after its PDF action has been triggered.
void savePdfFromPreview(QTimer &timer)
{
    // The timer is also the connection's context, so the connection ends with the caller's timer;
    // polling is needed because the modal preview blocks the print call until it closes, while the
    // timer keeps firing inside the dialog's own event loop.
    QObject::connect(&timer, &QTimer::timeout, &timer, [] {
        // Ticks before the preview opens, or after it closes, find no such modal widget and do
        // nothing.
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        if (!preview)
            return;
        // The save action is looked up on the dialog by its object name; the caller's PDF path
        // responder decides where, or whether, the file is written, and the close ends the modal
        // loop so the print call returns.
        preview->findChild<QAction *>(QStringLiteral("actSavePdf"))->trigger();
        preview->close();
    });
    // Polls every 20 ms and keeps running after the preview closes, so a later preview in the same
    // test is handled the same way.
    timer.start(20);
}

int amount(const QString &text)
{
    // For example NT$1,250 becomes 1250; text that is not a number, such as the empty string
    // numberAfter gives for a missing caption, becomes 0 through toInt.
    return QString(text).remove(QStringLiteral("NT$")).remove(QLatin1Char(',')).toInt();
}

} // namespace

void tst_DocumentPrint::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_SelfCompanyTitle (SelfCompanyID, CompanyName) VALUES (1, '綠鮮蔬果行');"
        "INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID, "
        "SelfCompanyTitleID) VALUES ('C001', '好市場', 5, 1), ('O''K1', '歐記', 5, 1);"
        "INSERT INTO BF_Supplier (SupplierID, SupplierName, MeasurementUnitID, "
        "SelfCompanyTitleID) VALUES ('S001', '西螺菜農', 5, 1);"
        "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID, Price, Cost, "
        "IsPrintBarCode) VALUES ('P001', '高麗菜', 5, 30, 20, 1), ('P003', '香蕉', 10, 1250, 400, 1),"
        "('P004', '鳳梨', 10, 300, 200, 0);"
        "INSERT INTO BC_OrderItemNote (OrderItemNoteID, OrderItemNote, SortOrder) "
        "VALUES (1, '急件', 1);"
        "INSERT INTO OR_HeadCustomerQuote (OrderID, OrderDate, CustomerID) "
        "VALUES ('A1', '2026-12-01 00:00:00', 'C001');"
        "INSERT INTO OR_DetailCustomerQuote (OrderID, ItemNo, ProductID, MeasurementUnitID, Price) "
        "VALUES ('A1', 1, 'P001', 5, 30), ('A1', 2, 'P003', 10, 1250);"
        "INSERT INTO OR_HeadCustomerOrder (OrderID, OrderDate, CustomerID) "
        "VALUES ('G1', '2026-12-02 00:00:00', 'C001');"
        "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
        "ItemActive) VALUES ('G1', 1, 'P001', 5, 12.5, 1), ('G1', 2, 'P003', 10, 2, 1),"
        "('G1', 3, 'P004', 10, 3, 1), ('G1', 4, 'P003', 10, 9, 0);"
        "INSERT INTO OR_HeadInStock (OrderID, OrderDate, SupplierID) "
        "VALUES ('K1', '2026-12-03 00:00:00', 'S001');"
        "INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, Cost, "
        "OrderItemNoteID) VALUES ('K1', 1, 'P001', 5, 12.5, 20, NULL), "
        "('K1', 2, 'P003', 10, 3, 400, 1);"
        "INSERT INTO OR_HeadOutOrder (OrderID, OrderDate, CustomerID) "
        "VALUES ('Q1', '2026-12-04 00:00:00', 'C001');"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 70) "
        "INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, "
        "Price, OrderItemNoteID) SELECT 'Q1', i, CASE i % 2 WHEN 1 THEN 'P001' ELSE 'P003' END, "
        "CASE i % 2 WHEN 1 THEN 5 ELSE 10 END, CASE i % 2 WHEN 1 THEN 1.5 ELSE i END, 10 * i, "
        "CASE WHEN i = 70 THEN 1 END FROM n;"));
    // The product, customer and supplier IDs inserted above are all four characters long.
    modMain::FixedLengthProductID = 4;
    modMain::FixedLengthCustomerID = 4;
    modMain::FixedLengthSupplierID = 4;
    modMain::SystemDefaultUnitID = 5;
    // The slash in printed quantities such as 12/8 and 1/8 comes from this separator: a whole
    // number of the unit and the half counted in sixteenths.
    modMain::UnitSeparateString = QStringLiteral("/");
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
    // Removes the settings file named by the environment so a label layout remembered by an
    // earlier run does not carry into barcodeLabelsScan.
    QFile::remove(qEnvironmentVariable("VERDALO_SETTINGS"));
    m_exports = std::make_unique<QTemporaryDir>();
    // Suggested PDF paths are built under this directory, which pdfIsOfferedUnderTheNumber
    // compares against and checks stays empty.
    qputenv("VERDALO_EXPORT_DIR", m_exports->path().toUtf8());
    modMain::InstallScreens();
    m_previews.clear();
    // Previews are captured instead of shown: the document's title, then its page text with pages
    // separated by form feeds, go into m_previews.
    modPrint::SetPreviewResponder([this](const PagedDocument &document) {
        m_previews << document.title() << PrintedPages::Text(document);
    });
}

void tst_DocumentPrint::cleanup()
{
    // Clearing both responders keeps their lambdas, which capture this or a test's locals by
    // reference, from being called after that state is gone.
    modPrint::SetPreviewResponder({});
    modPrint::SetPdfPathResponder({});
    // The variable is unset before the directory is removed, so nothing later is pointed at a
    // deleted path.
    qunsetenv("VERDALO_EXPORT_DIR");
    m_exports.reset();
    m_db.reset();
}

void tst_DocumentPrint::printsFromTheWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("title");
    // Text expected somewhere in the printed preview, in any order.
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("quotation, Ctrl+P")
        << "quote" << "ctrl" << "Verdalo - 出貨單預覽"
        << QStringList{"報價單", "綠鮮蔬果行", "客戶名稱：", "好市場", "單據日期：", "2026/12/01",
                       "產品代碼", "P001", "高麗菜", "台斤", "30", "P003", "1,250", "本頁小計金額：",
                       "總計金額："};
    QTest::newRow("order, Ctrl+P")
        << "order" << "ctrl" << "Verdalo - 訂購單預覽"
        << QStringList{"客戶訂購單", "綠鮮蔬果行", "單據代碼：", "G1", "C001", "好市場",
                       "2026/12/02", "數量", "12/8", "台斤", "香蕉", "第1頁／共1頁"};
    // 400 is P003's cost, 1,200 its line amount of 3 × 400 and 1,450 the total with P001's 250; 急件
    // is the note on K1's second line.
    QTest::newRow("stock-in, toolbar")
        << "instock" << "toolbar" << "Verdalo - 入庫單預覽"
        << QStringList{"入庫單", "廠商名稱：", "S001", "西螺菜農", "K1", "12/8", "成本", "400",
                       "1,200", "急件", "小計金額", "總計金額：", "1,450", "第1頁／共1頁"};
}

void tst_DocumentPrint::printsFromTheWindow()
{
    QFETCH(QString, window);
    QFETCH(QString, how);
    QFETCH(QString, title);
    QFETCH(QStringList, expected);
    // Responders records message boxes and error reports for the test's lifetime, so no real
    // dialog blocks the run.
    Responders responders;
    const std::unique_ptr<QWidget> w = makeWindow(window);
    QVERIFY(showActive(*w));
    print(*w, how);
    // An empty report list shows the print raised no error.
    QCOMPARE(responders.reports, QList<QString>());
    QCOMPARE(m_previews.size(), 2);
    QCOMPARE(m_previews.at(0), title);
    for (const QString &text : expected)
        QVERIFY2(m_previews.at(1).contains(text), qPrintable(text + "\n" + m_previews.at(1)));
    if (window == QLatin1String("quote")) // unit prices have no sum
        QCOMPARE(numberAfter(m_previews.at(1), QStringLiteral("總計金額：")), QString());
}

void tst_DocumentPrint::printingTwiceShowsCurrentData()
{
    Responders responders;
    frmOR_CustomerOrder window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_P, Qt::ControlModifier);
    m_db->exec(QStringLiteral("UPDATE BF_Product SET ProductName = '有機香蕉' WHERE ProductID = 'P003';"
                              "UPDATE OR_DetailCustomerOrder SET Qty = 7 WHERE ItemNo = 2;"));
    press(window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_previews.size(), 4);
    // Index 1 is the first preview's text and index 3 the second's.
    QVERIFY(!m_previews.at(1).contains(QStringLiteral("有機香蕉")));
    QVERIFY(m_previews.at(3).contains(QStringLiteral("有機香蕉")));
    // The pattern requires 7 right after the new name, as that row's quantity, and not as part of
    // a longer number.
    QVERIFY(QRegularExpression(QStringLiteral("有機香蕉\\s+7\\s")).match(m_previews.at(3)).hasMatch());
}

void tst_DocumentPrint::deliveryNoteRepeatsItsHeading()
{
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_P, Qt::ControlModifier); // the delivery prints from the toolbar only
    QCOMPARE(m_previews.size(), 0);
    button(window, "Print")->trigger();
    QCOMPARE(m_previews.size(), 2);
    QCOMPARE(m_previews.at(0), QStringLiteral("Verdalo - 出貨單預覽"));
    // Same split as pagesOf: the empty piece after the last form feed is dropped.
    QStringList pages = m_previews.at(1).split(QLatin1Char('\f'));
    pages.removeAll(QString());
    // Q1's 70 lines fill three pages.
    QCOMPARE(pages.size(), 3);
    int subtotals = 0;
    for (int p = 0; p < pages.size(); ++p) {
        const QString &page = pages.at(p);
        for (const char *heading : {"送貨單", "綠鮮蔬果行", "客戶名稱：", "好市場", "2026/12/04",
                                    "產品名稱", "小計金額", "單據備註"})
            QVERIFY2(page.contains(QString::fromUtf8(heading)), heading);
        // p + 1 is the page number out of 3.
        QVERIFY(page.contains(QStringLiteral("第%1頁／共3頁").arg(p + 1)));
        QVERIFY2(page.contains(QStringLiteral("1/8")),
                 qPrintable(page)); // 1.5 catties as catty/tael
        // Summed page by page; a page without the subtotal caption would add 0 through amount.
        subtotals += amount(numberAfter(page, QStringLiteral("本頁小計金額：")));
    }
    // 35 odd lines of 1.5 × 10i and 35 even lines of i × 10i
    int total = 0;
    for (int i = 1; i <= 70; ++i)
        total += i % 2 ? 15 * i : 10 * i * i;
    QCOMPARE(subtotals, total);
    // The English locale groups thousands with commas, giving NT$614,775, checked on the last
    // page.
    QCOMPARE(numberAfter(pages.last(), QStringLiteral("總計金額：")),
             QStringLiteral("NT$") + QLocale(QLocale::English).toString(total));
    QVERIFY(pages.last().contains(QStringLiteral("急件")));
}

void tst_DocumentPrint::everyDocumentCarriesItsNumber_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("pages");
    QTest::newRow("quotation") << "quote" << "A1" << 1;
    QTest::newRow("order") << "order" << "G1" << 1;
    QTest::newRow("stock-in") << "instock" << "K1" << 1;
    // Only the delivery note runs to three pages and is checked for its number on each; the others
    // are single pages.
    QTest::newRow("delivery, on every page") << "delivery" << "Q1" << 3;
}

// A signed paper is matched to its record by the number printed on it.
void tst_DocumentPrint::everyDocumentCarriesItsNumber()
{
    QFETCH(QString, window);
    QFETCH(QString, number);
    QFETCH(int, pages);
    Responders responders;
    const std::unique_ptr<QWidget> w = makeWindow(window);
    QVERIFY(showActive(*w));
    print(*w, QStringLiteral("toolbar"));
    QCOMPARE(m_previews.size(), 2);
    const QStringList printed = pagesOf(m_previews.at(1));
    QCOMPARE(printed.size(), pages);
    // For single-page documents only page 0 is checked; for the delivery every page must repeat
    // the number.
    const int headings = window == QLatin1String("delivery") ? pages : 1;
    for (int p = 0; p < headings; ++p)
        QVERIFY2(numberAfter(printed.at(p), QStringLiteral("單據代碼：")) == number,
                 qPrintable(printed.at(p)));
}

void tst_DocumentPrint::deliveryNoteNamesWhereAndWhoSigns_data()
{
    // Fifteen repeats of three characters plus three more make 48 characters with no whitespace,
    // so numberAfter's \S* takes the address whole.
    const QString longest = QStringLiteral("臺中市").repeated(15) + QStringLiteral("一號樓");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("mailing");
    QTest::addColumn<QString>("printed");
    // The company address wins when both are set.
    QTest::newRow("company address") << "台北市萬華區環河南路二段247號"
                                     << "新北市板橋區文化路一段1號" << "台北市萬華區環河南路二段247號";
    // The "" literal makes an empty, non-null QString, which literal turns into '' rather than
    // NULL, so the empty and null rows reach the database differently.
    QTest::newRow("mailing address when the company's is empty")
        << "" << "新北市板橋區文化路一段1號" << "新北市板橋區文化路一段1號";
    QTest::newRow("mailing address when the company's is null")
        << QString() << "新北市板橋區文化路一段1號" << "新北市板橋區文化路一段1號";
    // With neither address the caption still prints, followed by nothing.
    QTest::newRow("no address") << QString() << QString() << "";
    QTest::newRow("the longest stored") << longest << QString() << longest;
}

// The driver finds the customer by the address on every page; the receiver signs at the end.
void tst_DocumentPrint::deliveryNoteNamesWhereAndWhoSigns()
{
    QFETCH(QString, company);
    QFETCH(QString, mailing);
    QFETCH(QString, printed);
    const auto literal = [](const QString &text) {
        // A null string becomes SQL NULL and anything else a quoted literal.
        return text.isNull() ? QStringLiteral("NULL") : "'" + text + "'";
    };
    m_db->exec(QStringLiteral("UPDATE BF_Customer SET AddressCompany = %1, AddressContact = %2 "
                              "WHERE CustomerID = 'C001';")
                   .arg(literal(company), literal(mailing)));
    Responders responders;
    frmOR_OutOrder window;
    QVERIFY(showActive(window));
    button(window, "Print")->trigger();
    QCOMPARE(m_previews.size(), 2);
    const QStringList pages = pagesOf(m_previews.at(1));
    QCOMPARE(pages.size(), 3);
    // Every page must carry the address caption and the same address; only the last page carries
    // the signing caption.
    for (const QString &page : pages) {
        QVERIFY2(page.contains(QStringLiteral("客戶地址：")), qPrintable(page));
        QCOMPARE(numberAfter(page, QStringLiteral("客戶地址：")), printed);
        // The loop reference's address equals that of pages.last() only on the final iteration,
        // since the range-for binds each element of the same list.
        QCOMPARE(page.contains(QStringLiteral("簽收人：")), &page == &pages.last());
    }
    const QString &last = pages.last();
    // The signing caption follows the grand total on the last page.
    QVERIFY(last.indexOf(QStringLiteral("總計金額：")) < last.indexOf(QStringLiteral("簽收人：")));
}

void tst_DocumentPrint::documentWithoutLinesPrintsHeaders()
{
    // Fill is called directly with no window, for Q9, which has no rows in the fixtures, and with
    // its trailing values left empty.
    const BandedReport report = DocumentReports::Fill(
        DocumentReports::Kind::OutOrder, QStringLiteral("Q9"),
        {QStringLiteral("綠鮮蔬果行"), QStringLiteral("2026/12/05"), QStringLiteral("好市場"), {},
         {}, {}});
    // The paged text of the report, taken without a preview.
    const QStringList pages = PrintedPages::Pages(report);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages.first().contains(QStringLiteral("送貨單")));
    QVERIFY(pages.first().contains(QStringLiteral("2026/12/05")));
    // A document with no lines still prints a total, NT$0, rather than leaving it empty.
    QCOMPARE(numberAfter(pages.first(), QStringLiteral("總計金額：")), QStringLiteral("NT$0"));
}

void tst_DocumentPrint::failureIsReportedAsTheToolbars_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("view");
    // The view each window's print reads from; dropping it after the window has loaded makes only
    // the print fail.
    QTest::newRow("order, Ctrl+P") << "order" << "ctrl" << "VOR_CustomerOrder";
    QTest::newRow("delivery, toolbar") << "delivery" << "toolbar" << "VOR_OutOrder";
}

void tst_DocumentPrint::failureIsReportedAsTheToolbars()
{
    QFETCH(QString, window);
    QFETCH(QString, how);
    QFETCH(QString, view);
    Responders responders;
    const std::unique_ptr<QWidget> w = makeWindow(window);
    QVERIFY(showActive(*w));
    // Dropped after showActive, so loading the window succeeded and the failure comes from the
    // print itself.
    m_db->exec(QStringLiteral("DROP VIEW %1;").arg(view));
    print(*w, how);
    QCOMPARE(m_previews.size(), 0);
    QCOMPARE(responders.reports.size(), 1);
    // Even the Ctrl+P row must be reported under the toolbar handler's name, prefixed by the
    // window's object name.
    QVERIFY2(responders.reports.first().contains(w->objectName() + ".tlbMain_ButtonClick"),
             qPrintable(responders.reports.first()));
    // The report names the statement that failed, not the last one the window ran before.
    QVERIFY2(responders.reports.first().contains(QStringLiteral("FROM ") + view + " WHERE"),
             qPrintable(responders.reports.first()));
}

void tst_DocumentPrint::nothingPrintsWithoutTheDatabase_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("how");
    // Each window is tried with one of the two ways to print, so both ways appear across the rows.
    QTest::newRow("quotation") << "quote" << "ctrl";
    QTest::newRow("order") << "order" << "toolbar";
    QTest::newRow("stock-in") << "instock" << "ctrl";
    QTest::newRow("delivery") << "delivery" << "toolbar";
}

// The database out of reach: the print says so once and shows no paper of nothing.
void tst_DocumentPrint::nothingPrintsWithoutTheDatabase()
{
    QFETCH(QString, window);
    QFETCH(QString, how);
    Responders responders;
    const std::unique_ptr<QWidget> w = makeWindow(window);
    QVERIFY(showActive(*w));
    // Only the connection is taken away; the fixture data stays and is there again after
    // setReachable(true).
    m_db->setReachable(false);
    print(*w, how);
    QCOMPARE(m_previews.size(), 0);
    // Exactly one box, titled 開啟資料庫, and no error report: the unreachable database is announced
    // once, not reported as a failure.
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.first().title, QStringLiteral("開啟資料庫"));
    QVERIFY(responders.reports.isEmpty());
    m_db->setReachable(true);
    print(*w, how); // back again, it prints
    // Two entries, since the unreachable attempt added none.
    QCOMPARE(m_previews.size(), 2);
}

// A window showing a head without lines (not in its list) keeps showing it: neither the list
// taking the focus after a preview nor the list read again while idle switches the document,
// and printing prints the document on screen.
void tst_DocumentPrint::headWithoutLinesStaysShown()
{
    // A0 has a head but no detail lines; the window opens on it, as the next check confirms.
    m_db->exec(QStringLiteral("INSERT INTO OR_HeadCustomerQuote (OrderID, OrderDate, CustomerID) "
                              "VALUES ('A0', '2026-11-30 00:00:00', 'C001');"));
    Responders responders;
    frmOR_CustomerQuote window;
    QVERIFY(showActive(window));
    QCOMPARE(window.orderID(), QStringLiteral("A0"));
    press(window, Qt::Key_P, Qt::ControlModifier);
    documentList(window)->setFocus(); // where the focus goes back after the preview
    QTest::qWait(100);                 // the idle look for heads without lines
    QCOMPARE(window.orderID(), QStringLiteral("A0"));
    // The order-number label on screen must agree with orderID(), not only the window's own state.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("sspOrderID"))->text(),
             QStringLiteral("A0"));
    press(window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_previews.size(), 4);
    // 高麗菜 is a line of A1, so its absence shows the second print took A0 and did not switch to the
    // list's document.
    QVERIFY2(!m_previews.at(3).contains(QStringLiteral("高麗菜")), qPrintable(m_previews.at(3)));
    QVERIFY(responders.reports.isEmpty());
}

// The lines of a document can't be read (a view of the database gone): the failure is reported,
// the grid still paints, and Ctrl+P prints nothing while 列印 is disabled.
void tst_DocumentPrint::failedLoadLeavesTheGridShownAndPrintsNothing()
{
    // Dropped before the window opens, so loading its lines fails at once.
    m_db->exec(QStringLiteral("DROP VIEW VSM_ProductStock;"));
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    QVERIFY(!responders.reports.isEmpty());
    // redraw returning true shows the grid still paints after the failed load.
    QVERIFY(grid(window)->redraw());
    QVERIFY(!button(window, "Print")->isEnabled());
    // The shortcut must also respect the disabled state and produce no preview.
    press(window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_previews.size(), 0);
}

void tst_DocumentPrint::previewSavesPdf()
{
    // With no preview responder the real modal QPrintPreviewDialog opens, and the timer below
    // drives it.
    modPrint::SetPreviewResponder({});
    QTemporaryDir dir;
    // The returned path has no extension; the file is read back at the path plus .pdf.
    const QString path = dir.filePath(QStringLiteral("入庫單"));
    modPrint::SetPdfPathResponder([&](const QString &) { return path; });
    QString seenTitle;
    QTimer timer;
    // Like savePdfFromPreview but also keeps the dialog's title; the timer starts before the
    // window exists so it is already ticking when the modal preview blocks the key press.
    connect(&timer, &QTimer::timeout, this, [&] {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        if (!preview)
            return;
        seenTitle = preview->windowTitle();
        preview->findChild<QAction *>(QStringLiteral("actSavePdf"))->trigger();
        preview->close();
    });
    timer.start(20);
    Responders responders;
    frmOR_InStock window;
    QVERIFY(showActive(window));
    press(window, Qt::Key_P, Qt::ControlModifier);
    // Set inside the preview's event loop before press returned.
    QCOMPARE(seenTitle, QStringLiteral("Verdalo - 入庫單預覽"));
    // PdfText reads the written file; 1,450 is K1's total.
    const QString text = PrintedPages::PdfText(path + QStringLiteral(".pdf"));
    QVERIFY2(text.contains(QStringLiteral("西螺菜農")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("1,450")));
}

void tst_DocumentPrint::pdfIsOfferedUnderTheNumber_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("number");
    QTest::newRow("quotation") << "quote" << "A1";
    QTest::newRow("order") << "order" << "G1";
    QTest::newRow("stock-in") << "instock" << "K1";
    QTest::newRow("delivery") << "delivery" << "Q1";
}

void tst_DocumentPrint::pdfIsOfferedUnderTheNumber()
{
    QFETCH(QString, window);
    QFETCH(QString, number);
    modPrint::SetPreviewResponder({});
    QString suggested;
    // Records the suggested path and returns an empty one, which counts as cancelling, so no file
    // is written and no box appears.
    modPrint::SetPdfPathResponder([&](const QString &path) {
        suggested = path;
        return QString(); // cancelled: nothing written
    });
    QTimer timer;
    savePdfFromPreview(timer);
    Responders responders;
    const std::unique_ptr<QWidget> w = makeWindow(window);
    QVERIFY(showActive(*w));
    print(*w, QStringLiteral("toolbar"));
    const QDir exports(m_exports->path());
    // The suggestion is the document number plus .pdf in the export directory set in init.
    QCOMPARE(suggested, exports.filePath(number + QStringLiteral(".pdf")));
    QVERIFY(exports.isEmpty());
    QVERIFY(responders.boxes.isEmpty());
}

void tst_DocumentPrint::barcodeLabelsScan()
{
    Responders responders;
    frmOR_CustomerOrder order;
    QVERIFY(showActive(order));
    // The Barcode action opens the label window as its own top-level widget.
    button(order, "Barcode")->trigger();
    frmAP_BarcodePrint *barcodes = nullptr;
    // Found by object name among visible top-level widgets; if several matched, the last one in
    // the list would be kept.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmAP_BarcodePrint") && w->isVisible())
            barcodes = qobject_cast<frmAP_BarcodePrint *>(w);
    QVERIFY(barcodes);
    QCOMPARE(barcodes->windowTitle(), QStringLiteral("條碼列印"));
    FlexGrid *flex = grid(*barcodes);
    QCOMPARE(flex->rows(), 3); // the inactive line and the unmarked product are left out
    // Columns 0 to 3 are code, name, quantity and label count, which starts at 1.
    QCOMPARE(cells(*barcodes, 1, {0, 1, 2, 3}), (QStringList{"P001", "高麗菜", "12.5", "1"}));
    QCOMPARE(cells(*barcodes, 2, {0, 1, 2, 3}), (QStringList{"P003", "香蕉", "2", "1"}));

    // Row 2 is P003; the label-count spin box edits the count of the current row.
    flex->setCurrentCell(2, 0);
    auto *count = barcodes->findChild<QSpinBox *>(QStringLiteral("spnLabelCount"));
    count->setFocus();
    // selectAll before the key makes the 3 replace the 1 rather than follow it.
    count->selectAll();
    QTest::keyClick(count, Qt::Key_3);
    QCOMPARE(flex->textMatrix(2, 3), QStringLiteral("3"));
    auto *across = barcodes->findChild<QSpinBox *>(QStringLiteral("spnLabelsAcross"));
    across->selectAll();
    // Two labels across the sheet; this is the layout later checked as remembered.
    QTest::keyClick(across, Qt::Key_2);

    barcodes->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    QCOMPARE(m_previews.size(), 2);
    QCOMPARE(m_previews.at(0), QStringLiteral("Verdalo - 條碼標籤預覽"));
    const QString &labels = m_previews.at(1);
    // One label for P001 and three for P003, from the counts set above.
    QCOMPARE(labels.count(QStringLiteral("高麗菜")), 1);
    QCOMPARE(labels.count(QStringLiteral("香蕉")), 3);
    // On a label, 12.5 prints as 12/8 followed by the unit.
    QVERIFY2(labels.contains(QRegularExpression(QStringLiteral("P001\\s+12/8\\s*台斤"))),
             qPrintable(labels));
    QVERIFY(labels.contains(QRegularExpression(QStringLiteral("P003\\s+2\\s*箱"))));
    // a scanner reports each different symbol of a page once
    QStringList scanned = PrintedPages::ScannedCodes(barcodes->labelSheet());
    // Sorted because the order in which symbols are found is not part of the check.
    scanned.sort();
    QCOMPARE(scanned, (QStringList{"P001", "P003"}));
    QCOMPARE(modPrint::GetLabelLayout().across, 2); // remembered on this computer

    // Labels that don't fit on A4 are refused, not printed as a blank sheet nor remembered.
    barcodes->findChild<QDoubleSpinBox *>(QStringLiteral("txtLabelWidth"))->setValue(99);
    // 99 × 99 mm labels, with the width set on the line above, are too large for A4 and must be
    // refused.
    barcodes->findChild<QDoubleSpinBox *>(QStringLiteral("txtLabelHeight"))->setValue(99);
    barcodes->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    // Still 2: no preview was made for the refused layout.
    QCOMPARE(m_previews.size(), 2);
    QVERIFY(responders.boxes.last().prompt.contains(QStringLiteral("超出A4紙張")));
    // The stored width stays at 70.0, not 99, so a refused layout is not remembered.
    QCOMPARE(modPrint::GetLabelLayout().widthMm, 70.0);
    barcodes->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
}

void tst_DocumentPrint::barcodeCodesNotCarriedAreNamed_data()
{
    // The style expected of the warning when other labels can still print: OK and Cancel with an
    // exclamation icon.
    const int warned = modUI::OKCancel | modUI::Exclamation;
    QTest::addColumn<QStringList>("codes"); // products added to the order, one label each
    QTest::addColumn<int>("labels");        // labels asked for each added code
    QTest::addColumn<bool>("alone");        // the order's other products are not marked
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("scanned"); // empty: no preview
    const QStringList listed{"P001", "P003"};
    // Space and tilde are printable ASCII, so A ~1 is not named and scans among the labels.
    QTest::newRow("space to tilde")
        << QStringList{"A ~1"} << 1 << false << 0 << QStringList() << 0
        << QStringList{"A ~1", "P001", "P003"};
    QTest::newRow("Chinese") << QStringList{"菜001"} << 1 << false << int(modUI::AnswerOK)
                             << QStringList{"菜001"} << warned << listed;
    // Two labels are asked of é002, yet it is still left out of the sheet.
    QTest::newRow("accented letter") << QStringList{"é002"} << 2 << false << int(modUI::AnswerOK)
                                     << QStringList{"é002"} << warned << listed;
    // The literal is split after \x7f because a hex escape takes every following hex digit, so
    // "Z\x7f3" would not end the escape before the 3; DEL (0x7F) lies outside printable ASCII.
    QTest::newRow("delete character")
        << QStringList{"Z\x7f" "3"} << 1 << false << int(modUI::AnswerOK)
        << QStringList{"Z\x7f" "3"}
        << warned << listed;
    // One box names both codes that can't be carried and leaves out A ~1, which still prints.
    QTest::newRow("three codes, one message")
        << QStringList{"菜001", "A ~1", "é002"} << 1 << false << int(modUI::AnswerOK)
        << QStringList{"菜001", "é002"} << warned << QStringList{"A ~1", "P001", "P003"};
    // Cancel prints nothing at all, not even the listed products.
    QTest::newRow("cancelled") << QStringList{"菜001"} << 1 << false << int(modUI::AnswerCancel)
                               << QStringList{"菜001"} << warned << QStringList();
    // With the other products unmarked nothing is left to print, so the box has only the
    // exclamation icon, without Cancel, and no preview follows.
    QTest::newRow("nothing else to print")
        << QStringList{"菜001"} << 1 << true << int(modUI::AnswerOK) << QStringList{"菜001"}
        << int(modUI::Exclamation) << QStringList();
    // A label count of 0 leaves the code out of the sheet, so nothing is named and only the listed
    // products print.
    QTest::newRow("no labels asked of it") << QStringList{"菜001"} << 0 << false << 0
                                           << QStringList() << 0 << listed;
}

// Code 128 carries printable ASCII as scanners read it: other codes are named before the
// sheet prints, and left out of it rather than printed as bars that scan as something else.
void tst_DocumentPrint::barcodeCodesNotCarriedAreNamed()
{
    QFETCH(QStringList, codes);
    QFETCH(int, labels);
    QFETCH(bool, alone);
    QFETCH(int, answer);
    QFETCH(QStringList, named);
    QFETCH(int, style);
    QFETCH(QStringList, scanned);
    // Runs before the inserts, so only the added products stay marked.
    if (alone)
        m_db->exec(QStringLiteral("UPDATE BF_Product SET IsPrintBarCode = 0;"));
    for (int i = 0; i < codes.size(); ++i)
        m_db->exec(QStringLiteral(
                       "INSERT INTO BF_Product (ProductID, ProductName, MeasurementUnitID, "
                       "IsPrintBarCode) VALUES ('%1', '%1品', 10, 1);"
                       "INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, "
                       "MeasurementUnitID, Qty, ItemActive) VALUES ('G1', %2, '%1', 10, 1, 1);")
                       .arg(codes.at(i))
                       .arg(10 + i));
    QStringList seen;
    QString text;
    // Replaces init's responder so this test sees the scanned symbols and the text of the label
    // preview; m_previews stays empty.
    modPrint::SetPreviewResponder([&](const PagedDocument &document) {
        seen = PrintedPages::ScannedCodes(document);
        text = PrintedPages::Text(document);
    });
    Responders responders;
    // Queued answer for the warning box; rows that show no box leave it unused.
    responders.boxAnswers << answer;
    frmAP_BarcodePrint *barcodes = frmAP_BarcodePrint::Open(nullptr);
    // Loads G1's lines, including the added codes, into the grid.
    barcodes->PrintByInStock(QStringLiteral("G1"));
    FlexGrid *flex = grid(*barcodes);
    auto *count = barcodes->findChild<QSpinBox *>(QStringLiteral("spnLabelCount"));
    // Fixed rows are headers; only rows of the added codes get the label count.
    for (int row = flex->fixedRows(); row < flex->rows(); ++row) {
        if (!codes.contains(flex->textMatrix(row, 0)))
            continue;
        flex->setCurrentCell(row, 0);
        count->setValue(labels);
    }
    barcodes->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    barcodes->close();

    // A box appears only in rows that name codes.
    QCOMPARE(responders.boxes.size(), named.isEmpty() ? 0 : 1);
    if (!named.isEmpty()) {
        const modUI::MsgBoxRecord &box = responders.boxes.first();
        QCOMPARE(box.title, QStringLiteral("條碼列印"));
        QCOMPARE(box.style, style);
        for (const QString &code : codes)
            QVERIFY2(box.prompt.contains(code) == named.contains(code), qPrintable(box.prompt));
        // Products that can be encoded, such as P001 and P003, are never mentioned.
        QVERIFY2(!box.prompt.contains(QStringLiteral("P00")), qPrintable(box.prompt));
    }
    seen.sort();
    QCOMPARE(seen, scanned);
    for (const QString &code : named)
        QVERIFY2(!text.contains(code + QStringLiteral("品")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("無法編碼")));
}

void tst_DocumentPrint::barcodeListWithoutMarkedProducts()
{
    // With every product unmarked, G1's grid holds only its header row.
    m_db->exec(QStringLiteral("UPDATE BF_Product SET IsPrintBarCode = 0;"));
    Responders responders;
    frmAP_BarcodePrint *barcodes = frmAP_BarcodePrint::Open(nullptr);
    barcodes->PrintByInStock(QStringLiteral("G1"));
    QCOMPARE(grid(*barcodes)->rows(), 1);
    barcodes->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    // OK shows a box with 沒有要列印的條碼標籤 instead of an empty sheet.
    QCOMPARE(m_previews.size(), 0);
    QCOMPARE(responders.boxes.size(), 1);
    QCOMPARE(responders.boxes.first().prompt, QStringLiteral("沒有要列印的條碼標籤"));
    barcodes->close();
}

QTEST_MAIN(tst_DocumentPrint)
#include "tst_documentprint.moc"
