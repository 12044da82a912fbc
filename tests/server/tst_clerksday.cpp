// A clerk's day through the windows, once on an embedded file and once on the server, both
// made from the same seed: an order, a stock-in from the suggestion, a delivery taking the order
// over, a nullified order, the month's bill, its export and a printed delivery note. The stored
// documents and every figure shown, exported and printed must be the same.
#include "app/StartUp.h"
#include "base/SettingsStore.h"
#include "base/modMain.h"
#include "data/Connection.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "documents/frmOR_CustomerOrder.h"
#include "documents/frmOR_InStock.h"
#include "documents/frmOR_OutOrder.h"
#include "print/ReportPreview.h"
#include "reports/frmPB_CustomerOutOrder.h"
#include "tests/documents/DocumentTest.h"
#include "tests/reports/ReportTest.h"
#include "tests/reports/WorkbookText.h"
#include "tests/support/PrintedPages.h"
#include "tests/support/Responders.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>

using namespace MasterDataTest;

class tst_ClerksDay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs the day once on an embedded file and once on the server, then compares the two records
    // line by line.
    void sameDayOnBothEngines();
};

namespace {

// One row of each master table, plus two products of the same supplier. The ids C001, S001, P001
// and P003 are the ones the windows type later.
const char Seed[] = R"(
INSERT INTO BF_SelfCompanyTitle (SelfCompanyID, CompanyName) VALUES (1, '綠鮮蔬果行');
INSERT INTO BF_Customer (CustomerID, CustomerName, MeasurementUnitID, SelfCompanyTitleID, PaymentTypeID)
    VALUES ('C001', '好市場', 5, 1, 4);
INSERT INTO BF_Supplier (SupplierID, SupplierName, MeasurementUnitID, SelfCompanyTitleID)
    VALUES ('S001', '西螺菜農', 5, 1);
INSERT INTO BF_Product (ProductID, ProductName, SupplierID, MeasurementUnitID, Price, Cost)
    VALUES ('P001', '高麗菜', 'S001', 5, 30, 20), ('P003', '香蕉', 'S001', 10, 1250, 400);
)";

// These tables are read back after the day. Each Head table has a Detail table, which
// storedDocuments orders by line as well as by order.
const char *const DocumentTables[] = {"OR_HeadCustomerOrder", "OR_DetailCustomerOrder",
                                      "OR_HeadInStock",       "OR_DetailInStock",
                                      "OR_HeadOutOrder",      "OR_DetailOutOrder",
                                      "OR_HeadCustomerQuote", "OR_DetailCustomerQuote",
                                      "OR_HeadStockTaking",   "OR_DetailStockTaking"};

// Every row of the document tables, but the times of saving, which only a clock decides.
QStringList storedDocuments()
{
    // Each row is prefixed with its table name, so the test can look for delivery lines by the
    // prefix "OR_DetailOutOrder: ".
    QStringList rows;
    for (const char *table : DocumentTables) {
        const QString name = QLatin1String(table);
        QStringList columns;
        // If the connection fails for any table, the whole result is empty, not just that table's
        // share.
        if (!modConn::OpenConnection())
            return {};
        // The condition 1 = 0 returns no rows but still gives the column names. Columns starting
        // with "Time" are dropped in any case.
        for (const QString &column :
             modConn::SharedConnection().query(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(name)).names)
            if (!column.startsWith(QLatin1String("Time"), Qt::CaseInsensitive))
                columns << column;
        modConn::CloseConnection();
        // Without an ORDER BY, the two engines could return rows in different orders.
        const QString order = name.contains(QLatin1String("Detail")) ? QStringLiteral("OrderID, ItemNo")
                                                                     : QStringLiteral("OrderID");
        for (const QString &row : StoredRows(QStringLiteral("SELECT %1 FROM [%2] ORDER BY %3")
                                                 .arg(columns.join(QStringLiteral(", ")), name, order)))
            rows << name + QStringLiteral(": ") + row;
    }
    return rows;
}

// A grid's rows as the clerk sees them: its hidden columns left out.
QStringList gridRows(FlexGrid *grid)
{
    QStringList rows;
    // Every row is taken, fixed rows included. A column with a width of zero or less counts as
    // hidden.
    for (int r = 0; r < grid->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->cols(); ++c)
            if (grid->colWidth(c) > 0)
                cells << grid->textMatrix(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Saves with Ctrl+S, then records the prompt of the last box the responders took and the grid as
// it reads after the save.
void saved(QWidget &window, const Responders &responders, QStringList &seen, const char *what)
{
    press(window, Qt::Key_S, Qt::ControlModifier);
    seen << QLatin1String(what) + QStringLiteral(": ") + responders.boxes.last().prompt;
    seen << gridRows(DocumentTest::grid(window));
}

// The day on the program's database; what the clerk saw goes to seen.
void clerksDay(QStringList &seen, const QTemporaryDir &exports)
{
    // The responders last the whole day, so boxes and reports from every window add up in one
    // place and are checked at the end.
    Responders responders;
    {
        // Each window lives in its own block, so it is destroyed before the next one opens.
        frmOR_CustomerOrder order;
        QVERIFY(showActive(order));
        DocumentTest::addNew(order, QStringLiteral("C001"));
        DocumentTest::typeLine(order, 1, QStringLiteral("P001"), Qt::Key_7);
        DocumentTest::typeLine(order, 2, QStringLiteral("P003"), Qt::Key_2);
        saved(order, responders, seen, "order");
    }
    {
        frmOR_InStock stockIn;
        QVERIFY(showActive(stockIn));
        DocumentTest::addNew(stockIn, QStringLiteral("S001")); // suggests what the order wants
        saved(stockIn, responders, seen, "stock-in");
    }
    {
        frmOR_OutOrder delivery;
        QVERIFY(showActive(delivery));
        DocumentTest::addNew(delivery, QStringLiteral("C001")); // the one open order copied in
        saved(delivery, responders, seen, "delivery");
        // While set, the preview responder takes the printed document in place of the preview and
        // records its title and its PDF text line by line. It is cleared right after, so later
        // prints are not caught.
        modPrint::SetPreviewResponder([&seen](const PagedDocument &document) {
            seen << document.title() << PrintedPages::Text(document).split(QLatin1Char('\n'));
        });
        button(delivery, "Print")->trigger();
        modPrint::SetPreviewResponder({});
    }
    {
        frmOR_CustomerOrder mistaken;
        QVERIFY(showActive(mistaken));
        DocumentTest::addNew(mistaken, QStringLiteral("C001"));
        DocumentTest::typeLine(mistaken, 1, QStringLiteral("P003"), Qt::Key_1);
        saved(mistaken, responders, seen, "second order");
        button(mistaken, "Nullify")->trigger();
        // Nullify must also show a box; its prompt is recorded after the one from the save.
        seen << QStringLiteral("nullified: ") + responders.boxes.last().prompt;
    }
    // The day comes from the stored delivery, the only OutOrder this day saves. The database
    // formats the date and Qt parses it back. The bill then covers that whole month: a delivery on
    // the 15th of a 30-day month gives the 1st through the 30th.
    const QDate day = QDate::fromString(
        modDB::GetString(QStringLiteral("SELECT dbo.FORMAT(OrderDate, 'yyyy/mm/dd') FROM [OR_HeadOutOrder]")),
        QStringLiteral("yyyy/MM/dd"));
    QVERIFY(day.isValid());
    frmPB_CustomerOutOrder bill;
    QVERIFY(showActive(bill));
    ReportTest::run(bill, "txtCustomerID", QStringLiteral("C001"),
                    QDate(day.year(), day.month(), 1).toString(QStringLiteral("yyyy/MM/dd")),
                    QDate(day.year(), day.month(), day.daysInMonth()).toString(QStringLiteral("yyyy/MM/dd")));
    // The bill's grid is recorded before it is exported, so the two records line up.
    seen << gridRows(ReportTest::grid(bill));
    button(bill, "Export")->trigger();
    // Exports go to the directory named in VERDALO_EXPORT_DIR, which dayOn sets. The newest
    // workbook with the bill's name there is taken.
    const QString workbook = ReportTest::lastExport(exports, QStringLiteral("客戶應收結帳查詢"));
    QVERIFY(!workbook.isEmpty());
    // Both the raw XML of the first sheet and the workbook's texts are recorded, so a change in
    // either shows.
    seen << WorkbookPart(workbook, QStringLiteral("xl/worksheets/sheet1.xml"))
         << WorkbookTexts(workbook).split(QLatin1Char('\n'));
    seen << storedDocuments();
    // The message shows the first report the responders caught.
    QVERIFY2(responders.reports.isEmpty(), qPrintable(responders.reports.value(0)));
}

void dayOn(TestEngine engine, QStringList &seen)
{
    TestDatabase db(engine);
    db.exec(QString::fromUtf8(Seed));
    // The program started on the database, as a clerk starts it: its settings read from there.
    QVERIFY(modSystem::SaveServerIP(db.path()));
    QVERIFY(modMain::Initial());
    // The login is set after Initial and before any window opens.
    modMain::IdUserLogin = QStringLiteral("SUPERVISOR");
    modMain::NameUserLogin = QStringLiteral("系統管理");
    QTemporaryDir exports;
    qputenv("VERDALO_EXPORT_DIR", exports.path().toUtf8());
    clerksDay(seen, exports);
    qunsetenv("VERDALO_EXPORT_DIR");
}

} // namespace

void tst_ClerksDay::sameDayOnBothEngines()
{
    // An empty address means no server is running, so the test is skipped.
    if (TestServerAddress().isEmpty())
        QSKIP("no test server (the test command starts one)");
    const QDate today = QDate::currentDate();
    QStringList file, server;
    dayOn(TestEngine::EmbeddedFile, file);
    // If the file run failed, the server run is skipped.
    if (QTest::currentTestFailed())
        return;
    dayOn(TestEngine::AsTheRunSays, server);
    if (QTest::currentTestFailed())
        return;
    // Both records hold that day's dates, so a change of day between the runs would make them
    // differ.
    if (QDate::currentDate() != today)
        QSKIP("the day changed between the two runs");
    // These three markers must be in the file run's record, so two runs that are equally empty or
    // cut short do not pass as the same.
    for (const char *seen : {"送貨單", "客戶應收結帳查詢", "OR_DetailOutOrder: "})
        QVERIFY2(file.filter(QString::fromUtf8(seen)).size() > 0, seen);
    // Comparing line by line first reports the first line that differs; the sizes are compared
    // only after that.
    for (qsizetype i = 0; i < qMin(file.size(), server.size()); ++i)
        QCOMPARE(server.at(i), file.at(i));
    QCOMPARE(server.size(), file.size());
}

QTEST_MAIN(tst_ClerksDay)
#include "tst_clerksday.moc"
