/*
 * Tests the verdalo-db command-line tool by starting it as a child process from the test binary's
 * directory and checking its exit code, standard output and standard error. initTestCase builds
 * demo.db with the demo command and busy.db with a short generate run inside a temporary
 * directory. Later tests read those shared files back through the tool's own query command, so the
 * setup must succeed first. Each data-driven slot pairs a _data function that adds named rows with
 * a test that fetches them, and most tests compare the tab-separated output text exactly. Tests
 * that need a database server use TestServerAddress and skip, or add no row, when it is empty.
 */
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "tests/support/TableFigures.h"
#include "tests/support/TestDatabase.h"
#include "tests/tools/EarlierSchema.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The database tool run as the administrator runs it: a separate process, its output read back.
class tst_VerdaloDb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void refusesExistingFile_data();
    void refusesExistingFile();
    void badArguments_data();
    void badArguments();
    void queryPrintsTabSeparatedRows_data();
    void queryPrintsTabSeparatedRows();
    void promisedContent_data();
    void promisedContent();
    void tradeIsConsistent_data();
    void tradeIsConsistent();
    void documentNumbersCountPerPartyAndMonth_data();
    void documentNumbersCountPerPartyAndMonth();
    void demoIsTheSameEveryTime();
    void serverGetsTheSameRows();
    void upgradeBringsAnEarlierDatabaseUpToDate_data();
    void upgradeBringsAnEarlierDatabaseUpToDate();

private:
    // Outcome of one tool run; exitCode stays -1 when the process did not finish within the wait
    // or did not exit normally, so such a run never matches an expected code of 0, 1 or 2.
    struct Result
    {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // Runs the tool with the given arguments in m_dir and waits for it to end.
    Result run(const QStringList &args) const;
    // Runs "query" and returns only its standard output, so callers can compare it directly with
    // expected text.
    QString query(const QString &file, const QString &statement) const;

    // Working directory of every run, so relative names such as demo.db and taken.db are created
    // and resolved inside it.
    QTemporaryDir m_dir;
    // Day on which the demo was made; date-dependent expectations and the skip checks in the
    // comparison tests are measured against it.
    QDate m_today;
};

namespace {

// The tool is expected next to the test executable; initTestCase fails early when it is not there.
QString tool() { return QCoreApplication::applicationDirPath() + QStringLiteral("/verdalo-db"); }

// Splits on single spaces and drops empty parts, so no item can contain a space; statements are
// therefore appended as separate list items.
QStringList words(const char *spaced)
{
    return QString::fromLatin1(spaced).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Maps a Sunday to the Saturday before it and leaves every other day unchanged, matching the busy
// set's rule of no trade on Sundays.
QDate lastTradingDay(QDate day) { return day.dayOfWeek() == Qt::Sunday ? day.addDays(-1) : day; }

// Adds one row per database, named for example "busy.db negative stock", so each check runs on
// both sets; the file, statement and expected columns must already exist.
void addForBothSets(const char *name, const QString &statement, const QString &expected)
{
    for (const char *file : {"demo.db", "busy.db"})
        QTest::addRow("%s %s", file, name) << QString::fromLatin1(file) << statement << expected;
}

} // namespace

// Exit status is checked before the exit code, because the code is only meaningful after a normal
// exit; a crash therefore also yields -1.
tst_VerdaloDb::Result tst_VerdaloDb::run(const QStringList &args) const
{
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(tool(), args);
    // One minute covers the busy generation in initTestCase; on a timeout an empty Result is
    // returned, and its -1 fails every exit-code check.
    if (!process.waitForFinished(60000))
        return {};
    // Both streams are decoded as UTF-8, which the expected Chinese unit names in the query tests
    // rely on.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A failing statement still returns the (usually empty) output, so the comparison fails; the
// warning puts the statement and the tool's error text next to that failure.
QString tst_VerdaloDb::query(const QString &file, const QString &statement) const
{
    const Result result = run({QStringLiteral("query"), file, statement});
    if (result.exitCode != 0)
        qWarning("%s: %s", qPrintable(statement), qPrintable(result.err));
    return result.out;
}

void tst_VerdaloDb::initTestCase()
{
    // Checked first because a missing program would otherwise make every run come back as -1 with
    // no output and no clear cause.
    QVERIFY2(QFile::exists(tool()), qPrintable(tool() + QStringLiteral(" is not built")));
    QVERIFY(m_dir.isValid());
    // Read before the demo is made, since the demo's order dates run up to the current day and
    // promisedContent expects exactly that range.
    m_today = QDate::currentDate();
    const Result demo = run({QStringLiteral("demo"), QStringLiteral("demo.db")});
    QVERIFY2(demo.exitCode == 0, qPrintable(demo.err));
    // A week of the busy trade: the full benchmark set takes minutes.
    const Result busy = run({QStringLiteral("generate"), QStringLiteral("busy.db"),
                             QStringLiteral("--years"), QStringLiteral("0.02")});
    // Without both files every query-based test would fail, so setup stops here on error.
    QVERIFY2(busy.exitCode == 0, qPrintable(busy.err));
}

// Each row asks a different creating command to write over the same existing file.
void tst_VerdaloDb::refusesExistingFile_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("init") << words("init taken.db");
    QTest::newRow("demo") << words("demo taken.db");
    QTest::newRow("generate") << words("generate taken.db --years 0.01");
}

// Every row writes fresh content to taken.db, runs the command and expects exit code 1, an error
// naming the file and the original bytes still in place.
void tst_VerdaloDb::refusesExistingFile()
{
    QFETCH(QStringList, args);
    const QString path = m_dir.filePath(QStringLiteral("taken.db"));
    // Removing first means each row starts from a file it wrote itself, whatever an earlier row
    // left behind.
    QFile::remove(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("someone's data");
    file.close();

    const Result result = run(args);
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.err.contains(QStringLiteral("taken.db")));
    // The same QFile object is reopened read-only to read the bytes back after the tool has run.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("someone's data"));
}

// Expected code 2 marks usage errors (missing, extra or malformed arguments, unknown command);
// code 1 marks failures during a well-formed command, such as a missing database or a failing
// statement.
void tst_VerdaloDb::badArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no arguments") << QStringList() << 2;
    QTest::newRow("unknown command") << words("compact new.db") << 2;
    QTest::newRow("no file") << words("init") << 2;
    QTest::newRow("init with more") << words("init new.db x") << 2;
    QTest::newRow("no years") << words("generate new.db") << 2;
    QTest::newRow("years not a number") << words("generate new.db --years many") << 2;
    // A years value of 0 counts as a usage error, like a non-numeric value.
    QTest::newRow("zero years") << words("generate new.db --years 0") << 2;
    QTest::newRow("no statement") << words("query demo.db") << 2;
    // The statement is appended as its own item because words would split it at its spaces.
    QTest::newRow("missing database") << words("query new.db") + QStringList{"SELECT 1"} << 1;
    QTest::newRow("upgrade with more") << words("upgrade demo.db x") << 2;
    QTest::newRow("upgrade a missing database") << words("upgrade new.db") << 1;
    QTest::newRow("failing statement")
        << words("query demo.db") + QStringList{"SELECT * FROM [BF_Nothing]"} << 1;
}

// Every failure must explain itself on stderr, print nothing on stdout and leave no new.db behind,
// so even query or upgrade on a missing file must not create one.
void tst_VerdaloDb::badArguments()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const Result result = run(args);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY(!result.err.trimmed().isEmpty());
    QVERIFY(result.out.isEmpty());
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("new.db"))));
}

// Pins the query output format: one line per row, cells separated by tabs, NULL as an empty cell
// and flags as 0 or 1.
void tst_VerdaloDb::queryPrintsTabSeparatedRows_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");
    // Rows 1 and 5 give "1, 公斤, empty Note, 0" and "5, 台斤, empty Note, 1"; the two adjacent tabs
    // are the NULL Note.
    QTest::newRow("rows, Null empty, flags 0 or 1")
        << QStringLiteral("SELECT MeasurementUnitID, MeasurementUnitName, Note, SystemDefaultUnit "
                          "FROM [BC_MeasurementUnit] WHERE MeasurementUnitID IN (1, 5) "
                          "ORDER BY MeasurementUnitID")
        << QStringLiteral("1\t公斤\t\t0\n5\t台斤\t\t1\n");
    // TOP, ISNULL and dbo.FORMAT must work against the embedded file; 1234 with '###,##0' must
    // print as 1,234.
    QTest::newRow("program's dialect and server functions")
        << QStringLiteral("SELECT TOP 1 ISNULL(Note, 'none'), dbo.FORMAT(1234, '###,##0') "
                          "FROM [BC_MeasurementUnit] ORDER BY MeasurementUnitID")
        << QStringLiteral("none\t1,234\n");
    // A query with no matching rows prints nothing at all, not even a header.
    QTest::newRow("no rows")
        << QStringLiteral("SELECT * FROM [BF_Product] WHERE ProductID = 'NONE'") << QString();
}

void tst_VerdaloDb::queryPrintsTabSeparatedRows()
{
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    const Result result = run({QStringLiteral("query"), QStringLiteral("demo.db"), statement});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(result.out, expected);
}

void tst_VerdaloDb::promisedContent_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");
    // Appends the newline that ends every printed row, so the expected values can be written
    // without it.
    const auto demo = [](const char *name, const char *statement, const QString &expected) {
        QTest::newRow(name) << QStringLiteral("demo.db") << QString::fromUtf8(statement)
                            << expected + QLatin1Char('\n');
    };
    demo("products", "SELECT COUNT(*) FROM [BF_Product]", QStringLiteral("60"));
    demo("suppliers", "SELECT COUNT(*) FROM [BF_Supplier]", QStringLiteral("8"));
    demo("customers", "SELECT COUNT(*) FROM [BF_Customer]", QStringLiteral("25"));
    demo("every payment type", "SELECT COUNT(DISTINCT PaymentTypeID) FROM [BF_Customer]",
         QStringLiteral("5"));
    // Three distinct units whose smallest id is 1 and largest is 10.
    demo("sold by catty, kilogram and box",
         "SELECT COUNT(DISTINCT MeasurementUnitID), MIN(MeasurementUnitID), "
         "MAX(MeasurementUnitID) FROM [BF_Product]", QStringLiteral("3\t1\t10"));
    demo("categories in use", "SELECT COUNT(DISTINCT ProductCategoryID) FROM [BF_Product]",
         QStringLiteral("5"));
    // Two company titles, exactly one of them marked as the system default.
    demo("one default company title",
         "SELECT COUNT(*), SUM(SystemDefault) FROM [BF_SelfCompanyTitle]", QStringLiteral("2\t1"));
    demo("parties name existing titles",
         "SELECT COUNT(*) FROM [BF_Customer] WHERE SelfCompanyTitleID NOT IN "
         "(SELECT SelfCompanyID FROM [BF_SelfCompanyTitle])", QStringLiteral("0"));
    // The CASE turns a count range into 1 or 0, so the test accepts any barcode count from 2 to 20
    // instead of a fixed number.
    demo("a few barcode products",
         "SELECT CASE WHEN SUM(IsPrintBarCode) BETWEEN 2 AND 20 THEN 1 ELSE 0 END "
         "FROM [BF_Product]",
         QStringLiteral("1"));
    // Exactly one stock-taking header, and its stock room is ZZZZ.
    demo("one stock adjustment", "SELECT COUNT(*), MIN(StockRoomID) FROM [OR_HeadStockTaking]",
         QStringLiteral("1\tZZZZ"));
    demo("a few quotations",
         "SELECT CASE WHEN COUNT(*) BETWEEN 2 AND 30 THEN 1 ELSE 0 END "
         "FROM [OR_HeadCustomerQuote]",
         QStringLiteral("1"));
    // The inactive headers of three document tables are summed, and the total must lie between 2
    // and 40.
    demo("a few nullified documents",
         "SELECT CASE WHEN (SELECT COUNT(*) FROM [OR_HeadCustomerOrder] WHERE Active = 0) "
         "+ (SELECT COUNT(*) FROM [OR_HeadOutOrder] WHERE Active = 0) "
         "+ (SELECT COUNT(*) FROM [OR_HeadInStock] WHERE Active = 0) BETWEEN 2 AND 40 "
         "THEN 1 ELSE 0 END", QStringLiteral("1"));
    // The expected order range ends on today, or on Saturday when today is a Sunday.
    const QDate last = lastTradingDay(m_today);
    // It starts the day after the same date three months back; for example, if today is the 15th,
    // the range starts on the 16th three months earlier, moved to Monday when that day is a
    // Sunday.
    QDate first = m_today.addMonths(-3).addDays(1);
    if (first.dayOfWeek() == Qt::Sunday)
        first = first.addDays(1);
    demo("three months of orders up to today",
         "SELECT MIN(OrderDate), MAX(OrderDate) FROM [OR_HeadCustomerOrder]",
         first.toString(QStringLiteral("yyyy-MM-dd 00:00:00\t"))
             + last.toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
    // Only one order date may still have active orders that are not completed, which the row name
    // says is the last day.
    demo("the last day's orders still open",
         "SELECT COUNT(DISTINCT OrderDate) FROM [OR_HeadCustomerOrder] "
         "WHERE Active = 1 AND IsCompleteOutOrder = 0", QStringLiteral("1"));

    const auto busy = [](const char *name, const char *statement, const char *expected) {
        QTest::newRow(name) << QStringLiteral("busy.db") << QString::fromUtf8(statement)
                            << QString::fromUtf8(expected) + QLatin1Char('\n');
    };
    // Equal counts mean that all 500 product names are distinct.
    busy("busy products", "SELECT COUNT(*), COUNT(DISTINCT ProductName) FROM [BF_Product]",
         "500\t500");
    busy("busy customers", "SELECT COUNT(*) FROM [BF_Customer]", "200");
    busy("busy suppliers", "SELECT COUNT(*) FROM [BF_Supplier]", "40");
    // strftime '%w' returns '0' for Sunday, so any Sunday order date is counted.
    busy("no trade on Sundays",
         "SELECT COUNT(*) FROM [OR_HeadCustomerOrder] WHERE strftime('%w', OrderDate) = '0'", "0");
    // Multiplying by 1.0 avoids integer division; the headers of all three tables, divided by
    // their distinct dates, must average 200 to 300 per day.
    busy("about 250 documents a trading day",
         "SELECT CASE WHEN COUNT(*) * 1.0 / COUNT(DISTINCT OrderDate) BETWEEN 200 AND 300 "
         "THEN 1 ELSE 0 END FROM (SELECT OrderDate FROM [OR_HeadCustomerOrder] "
         "UNION ALL SELECT OrderDate FROM [OR_HeadOutOrder] "
         "UNION ALL SELECT OrderDate FROM [OR_HeadInStock]) AS D", "1");
}

// The check goes through query, so a failing statement shows as a mismatch together with its
// warning.
void tst_VerdaloDb::promisedContent()
{
    QFETCH(QString, file);
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    QCOMPARE(query(file, statement), expected);
}

// Each statement counts rule breaks, so most expect "0"; the first expects at least one completed
// order, so the link checks are not vacuous.
void tst_VerdaloDb::tradeIsConsistent_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");
    addForBothSets("orders taken over", QStringLiteral(
        "SELECT CASE WHEN COUNT(*) > 0 THEN 1 ELSE 0 END FROM [OR_HeadCustomerOrder] "
        "WHERE IsCompleteOutOrder = 1"), QStringLiteral("1\n"));
    // A completed order's OutOrderID must name an active delivery that names this order and has
    // the same customer.
    addForBothSets("taken-over order without its delivery", QStringLiteral(
        "SELECT COUNT(*) FROM [OR_HeadCustomerOrder] AS O WHERE O.IsCompleteOutOrder = 1 "
        "AND NOT EXISTS (SELECT 1 FROM [OR_HeadOutOrder] AS D WHERE D.OrderID = O.OutOrderID "
        "AND D.CustomerOrderID = O.OrderID AND D.CustomerID = O.CustomerID AND D.Active = 1)"),
        QStringLiteral("0\n"));
    // The reverse link: an active delivery that names an order must be named by that order.
    addForBothSets("delivery whose order does not name it", QStringLiteral(
        "SELECT COUNT(*) FROM [OR_HeadOutOrder] AS D WHERE D.Active = 1 "
        "AND D.CustomerOrderID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM [OR_HeadCustomerOrder] "
        "AS O WHERE O.OrderID = D.CustomerOrderID AND O.OutOrderID = D.OrderID)"),
        QStringLiteral("0\n"));
    // Every line of a delivery made from an order must carry a product that appears in that
    // order's lines.
    addForBothSets("delivered product that was not ordered", QStringLiteral(
        "SELECT COUNT(*) FROM [OR_DetailOutOrder] AS L INNER JOIN [OR_HeadOutOrder] AS D "
        "ON D.OrderID = L.OrderID WHERE D.CustomerOrderID IS NOT NULL AND NOT EXISTS "
        "(SELECT 1 FROM [OR_DetailCustomerOrder] AS OL WHERE OL.OrderID = D.CustomerOrderID "
        "AND OL.ProductID = L.ProductID)"), QStringLiteral("0\n"));
    // The small tolerance lets floating-point sums that fall just below zero count as zero.
    addForBothSets("negative stock", QStringLiteral(
        "SELECT COUNT(*) FROM [VSM_ProductStock] WHERE StockQty < -0.0001"),
        QStringLiteral("0\n"));
    // Quantities in unit 5 must be whole sixteenths: 1.5 gives 24 and passes, while 1.03 gives
    // 16.48 and is counted.
    addForBothSets("catties not in whole taels", QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM [OR_DetailCustomerOrder] WHERE MeasurementUnitID = 5 "
        "AND Qty * 16 <> ROUND(Qty * 16, 0)) + (SELECT COUNT(*) FROM [OR_DetailOutOrder] "
        "WHERE MeasurementUnitID = 5 AND Qty * 16 <> ROUND(Qty * 16, 0)) "
        "+ (SELECT COUNT(*) FROM [OR_DetailStockTaking] WHERE MeasurementUnitID = 5 "
        "AND STQty * 16 <> ROUND(STQty * 16, 0))"), QStringLiteral("0\n"));
    // Active must be 0 exactly when SUPERVISOR nullified the header and gave a time, and 1 in
    // every other case.
    addForBothSets("nullified without who and when", QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT Active, IdUserNullify, TimeNullify "
        "FROM [OR_HeadCustomerOrder] "
        "UNION ALL SELECT Active, IdUserNullify, TimeNullify FROM [OR_HeadOutOrder] "
        "UNION ALL SELECT Active, IdUserNullify, TimeNullify FROM [OR_HeadInStock]) AS H "
        "WHERE Active <> CASE WHEN IdUserNullify = 'SUPERVISOR' AND TimeNullify IS NOT NULL "
        "THEN 0 ELSE 1 END"),
        QStringLiteral("0\n"));
    // Order lines must look as the order window writes them: column index 0, row index equal to
    // the item number, and active.
    addForBothSets("order lines as the order window writes them", QStringLiteral(
        "SELECT COUNT(*) FROM [OR_DetailCustomerOrder] "
        "WHERE ColumnIndex <> 0 OR RowIndex <> ItemNo OR ItemActive <> 1"), QStringLiteral("0\n"));
    // Only failing OrderIDs form groups, so a clean set prints no row at all and the expected
    // value is empty; the distinct type letters checked in documentNumbers keep IDs from different
    // tables from sharing a group.
    addForBothSets("lines not numbered 1 to n", QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT OrderID, ItemNo FROM [OR_DetailCustomerOrder] "
        "UNION ALL SELECT OrderID, ItemNo FROM [OR_DetailOutOrder] "
        "UNION ALL SELECT OrderID, ItemNo FROM [OR_DetailInStock] "
        "UNION ALL SELECT OrderID, ItemNo FROM [OR_DetailCustomerQuote]) AS L "
        "GROUP BY OrderID HAVING MIN(ItemNo) <> 1 OR MAX(ItemNo) <> COUNT(*)"), QString());
    // Each header of the four document types needs at least one line in one of the four detail
    // tables.
    addForBothSets("documents without lines", QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT OrderID FROM [OR_HeadCustomerOrder] "
        "UNION ALL SELECT OrderID FROM [OR_HeadOutOrder] UNION ALL SELECT OrderID FROM "
        "[OR_HeadInStock] UNION ALL SELECT OrderID FROM [OR_HeadCustomerQuote]) AS H "
        "WHERE H.OrderID NOT IN (SELECT OrderID FROM [OR_DetailCustomerOrder] "
        "UNION SELECT OrderID FROM [OR_DetailOutOrder] UNION SELECT OrderID FROM "
        "[OR_DetailInStock] UNION SELECT OrderID FROM [OR_DetailCustomerQuote])"),
        QStringLiteral("0\n"));
}

void tst_VerdaloDb::tradeIsConsistent()
{
    QFETCH(QString, file);
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    QCOMPARE(query(file, statement), expected);
}

// Each type has its ID letter, its header table and the column that supplies the party part of the
// ID; stock takings use the stock room in that place.
void tst_VerdaloDb::documentNumbersCountPerPartyAndMonth_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("partyColumn");
    const char *types[][3] = {{"A", "OR_HeadCustomerQuote", "CustomerID"},
                              {"G", "OR_HeadCustomerOrder", "CustomerID"},
                              {"K", "OR_HeadInStock", "SupplierID"},
                              {"Q", "OR_HeadOutOrder", "CustomerID"},
                              {"X", "OR_HeadStockTaking", "StockRoomID"}};
    for (const char *file : {"demo.db", "busy.db"})
        for (const auto &type : types)
            QTest::addRow("%s %s", file, type[1])
                << QString::fromLatin1(file) << QString::fromLatin1(type[0])
                << QString::fromLatin1(type[1]) << QString::fromLatin1(type[2]);
}

// Each ID must be the type letter, the two-digit year, the party, the two-digit month and then a
// three-digit count; for example, with letter Q and party C01 in March, the IDs must end in 001,
// 002, 003 in OrderID order after Q, the year, C01 and 03.
void tst_VerdaloDb::documentNumbersCountPerPartyAndMonth()
{
    QFETCH(QString, file);
    QFETCH(QString, letter);
    QFETCH(QString, table);
    QFETCH(QString, partyColumn);
    const QString statement = QStringLiteral("SELECT OrderID, %1, OrderDate FROM [%2] "
                                             "ORDER BY OrderID").arg(partyColumn, table);
    const QStringList rows = query(file, statement).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QHash<QString, int> lastSequence;
    for (const QString &row : rows) {
        const QStringList cells = row.split(QLatin1Char('\t'));
        // The first ten characters of the printed OrderDate are its yyyy-MM-dd part.
        const QDate date = QDate::fromString(cells.at(2).left(10), QStringLiteral("yyyy-MM-dd"));
        // Type letter, year, party, month, then the running number of that party's month.
        const QString prefix = letter + date.toString(QStringLiteral("yy")) + cells.at(1)
                               + date.toString(QStringLiteral("MM"));
        QVERIFY2(cells.at(0).startsWith(prefix), qPrintable(row));
        const QString sequence = cells.at(0).mid(prefix.size());
        QCOMPARE(sequence.size(), 3);
        // A missing key starts at 0, so the first ID of each prefix must be 001; the fixed width
        // of three digits makes sorting by text the same as sorting by number within a prefix.
        QCOMPARE(sequence.toInt(), ++lastSequence[prefix]);
    }
    // The week-long busy set may hold no stock taking, so only there may the X rows be empty.
    if (letter != QLatin1String("X") || file == QLatin1String("demo.db"))
        QVERIFY(!rows.isEmpty());
}

// A second demo made on the same day must match the first row for row in the compared tables.
void tst_VerdaloDb::demoIsTheSameEveryTime()
{
    const Result again = run({QStringLiteral("demo"), QStringLiteral("again.db")});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    // The demo's dates follow the current day, so a change of date between the two runs would make
    // the comparison meaningless.
    if (QDate::currentDate() != m_today)
        QSKIP("the day changed between the two demos");
    for (const char *statement :
         {"SELECT * FROM [BF_Customer] ORDER BY CustomerID",
          "SELECT * FROM [OR_HeadOutOrder] ORDER BY OrderID",
          "SELECT * FROM [OR_DetailInStock] ORDER BY OrderID, ItemNo"}) {
        const QString first = query(QStringLiteral("demo.db"), QString::fromLatin1(statement));
        // A non-empty result makes sure that equal output is not just two empty outputs.
        QVERIFY(!first.isEmpty());
        QCOMPARE(query(QStringLiteral("again.db"), QString::fromLatin1(statement)), first);
    }
}

// On the tests' server: a demo made there and the demo file copied there hold the file's rows;
// a second copy into a database with documents is refused.
void tst_VerdaloDb::serverGetsTheSameRows()
{
    const QString server = TestServerAddress();
    if (server.isEmpty())
        QSKIP("no test server (the test command starts one)");
    // The process id keeps the server databases of concurrent test runs apart.
    const QString stamp = QString::number(QCoreApplication::applicationPid());
    const QString made = server + QStringLiteral("/demo_") + stamp;
    const QString copied = server + QStringLiteral("/copy_") + stamp;
    const Result demo = run({QStringLiteral("demo"), made});
    QVERIFY2(demo.exitCode == 0, qPrintable(demo.err));
    // The copy command takes a source file and a target database.
    const Result copy = run({QStringLiteral("copy"), QStringLiteral("demo.db"), copied});
    QVERIFY2(copy.exitCode == 0, qPrintable(copy.err));
    if (QDate::currentDate() != m_today)
        QSKIP("the day changed between the two demos");
    for (const char *statement :
         {"SELECT * FROM [BF_Customer] ORDER BY CustomerID",
          "SELECT * FROM [OR_HeadOutOrder] ORDER BY OrderID",
          "SELECT OrderID, ItemNo, ProductID, Qty, Cost FROM [OR_DetailInStock] ORDER BY OrderID, ItemNo",
          "SELECT COUNT(*), SUM(Qty * Price) FROM [OR_DetailOutOrder]",
          "SELECT ProductID, ROUND(StockQty, 3) FROM [VSM_ProductStock] ORDER BY ProductID"}) {
        const QString file = query(QStringLiteral("demo.db"), QString::fromLatin1(statement));
        QVERIFY(!file.isEmpty());
        QCOMPARE(query(made, QString::fromLatin1(statement)), file);
        QCOMPARE(query(copied, QString::fromLatin1(statement)), file);
    }
    // Copying again into a target that already holds the demo's documents must fail with code 1.
    const Result again = run({QStringLiteral("copy"), QStringLiteral("demo.db"), copied});
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains(QStringLiteral("holds documents")), qPrintable(again.err));
}

void tst_VerdaloDb::upgradeBringsAnEarlierDatabaseUpToDate_data()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("embedded file") << false;
    // The server row exists only when a test server is configured, so the test is never run
    // against an empty address.
    if (!TestServerAddress().isEmpty())
        QTest::newRow("server") << true;
}

// A demo database turned into what the version before the stock totals made: upgraded, it
// has today's schema, the same stock figures and every row; a second upgrade changes nothing.
void tst_VerdaloDb::upgradeBringsAnEarlierDatabaseUpToDate()
{
    QFETCH(bool, server);
    // Either a per-process database on the server or earlier.db in the temporary directory.
    const QString database = server
        ? TestServerAddress() + QStringLiteral("/earlier_%1").arg(QCoreApplication::applicationPid())
        : m_dir.filePath(QStringLiteral("earlier.db"));
    const Result demo = run({QStringLiteral("demo"), database});
    QVERIFY2(demo.exitCode == 0, qPrintable(demo.err));
    const QString stock = QStringLiteral(
        "SELECT ProductID, ROUND(InQty, 3), ROUND(OutQty, 3), ROUND(STQty, 3), ROUND(StockQty, 3) "
        "FROM [VSM_ProductStock] ORDER BY ProductID");
    // Compares the figures of every table except the stock-total table (matched without regard to
    // case), which the upgrade creates and fills itself.
    const auto rowsWithoutTotals = [&] {
        QStringList figures = TableFigures(database);
        figures.removeIf([](const QString &line) { return line.startsWith(QLatin1String("SM_ProductStockTotal"), Qt::CaseInsensitive); });
        return figures;
    };
    Connection connection;
    connection.open(ConnectStringFor(database));
    // The fresh demo's schema objects serve as the target that the upgrade must reach again.
    const QMap<QString, QString> today = modSchema::SchemaObjects(connection);
    const QString freshStock = query(database, stock);
    const QStringList freshRows = rowsWithoutTotals();
    // More than ten stock rows keep the later stock comparisons from being trivial.
    QVERIFY(freshStock.count(QLatin1Char('\n')) > 10);

    if (!server) {
        // In the file case every trigger is dropped before the earlier schema is applied; mid(8)
        // removes the eight-character "trigger " prefix from the key.
        for (auto it = today.cbegin(); it != today.cend(); ++it)
            if (it.key().startsWith(QLatin1String("trigger ")))
                connection.executeScript(QStringLiteral("DROP TRIGGER ") + it.key().mid(8));
    }
    connection.executeScript(QString::fromUtf8(server ? EarlierServerSchema : EarlierFileSchema));
    // The schema must really differ, or the upgrade would have nothing to prove.
    QVERIFY(modSchema::SchemaObjects(connection) != today);
    // Closed before the tool runs, so the tool works on the database alone.
    connection.close();
    QCOMPARE(query(database, stock), freshStock); // the earlier view sums the lines right

    // The upgrade must report each object it makes or remakes; the report is matched without
    // regard to case.
    const Result upgraded = run({QStringLiteral("upgrade"), database});
    QVERIFY2(upgraded.exitCode == 0, qPrintable(upgraded.err));
    // The last expected line ends in ": ", so only its start is matched and any text after it is
    // accepted.
    QStringList expected{QStringLiteral("made table sm_productstocktotal"),
                         QStringLiteral("made trigger tr_or_headoutorder_stocktotal"),
                         QStringLiteral("remade view vsm_productstock"),
                         QStringLiteral("stock totals made from the document lines: ")};
    if (server)
        expected << QStringLiteral("remade index ix_or_headcustomerorder_open")
                 << QStringLiteral("made index ix_or_headinstock_orderid_active")
                 << QStringLiteral("made function rebuild_stock_totals()")
                 << QStringLiteral("made function order_key(citext)")
                 << QStringLiteral("made statistics st_or_headcustomerorder_open");
    for (const QString &line : expected)
        QVERIFY2(upgraded.out.contains(line, Qt::CaseInsensitive), qPrintable(line + QStringLiteral(" in:\n") + upgraded.out));
    connection.open(ConnectStringFor(database));
    // After the upgrade the schema must equal the fresh demo's, and the stock and row figures must
    // be unchanged.
    QCOMPARE(modSchema::SchemaObjects(connection), today);
    connection.close();
    QCOMPARE(query(database, stock), freshStock);
    QCOMPARE(rowsWithoutTotals(), freshRows);

    // Taken after the first upgrade, totals table included, so that a second run that changed
    // anything would show.
    const QStringList totals = TableFigures(database);
    const Result again = run({QStringLiteral("upgrade"), database});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    // A database that is already current yields exactly this one line.
    QCOMPARE(again.out, database + QStringLiteral(" is up to date; nothing changed\n"));
    QCOMPARE(TableFigures(database), totals);
    if (server)
        modSchema::DropPostgresDatabase(ConnectStringFor(database));
}

// A console application object without a GUI, which tool() needs for applicationDirPath.
QTEST_GUILESS_MAIN(tst_VerdaloDb)
#include "tst_verdalodb.moc"
