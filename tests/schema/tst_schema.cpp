/*
 * Checks that the embedded database built for the tests matches the server's SQL scripts, then
 * that its seed rows and views give the expected figures. The script text is read straight from
 * the source tree and parsed line by line into object → column lists. Those lists are compared
 * with what the live database reports, either from the embedded catalogue or, when the tests run
 * against a server, from its information schema. The stock test applies a list of changes to a
 * shared fixture in order. After each change it compares the running totals behind the stock view
 * with a plain re-summing of the document lines.
 */
#include "data/Connection.h"
#include "data/Recordset.h"
#include "data/modDB.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

// Each test function builds its own TestDatabase locally, so no init or cleanup slot is needed and
// no data passes from one test to the next.
class tst_Schema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bothEnginesHaveTheSameObjects();
    void everyServerIndexHasAnEmbeddedOne();
    void seedRows();
    void stockView();
    void stockTotalsFollowEveryChange();
    void openOrderViews();
    void documentLineViews();
};

namespace {

using Columns = QMap<QString, QStringList>; // object name → column names in order

// Joins every .sql file of the server scripts in name order into one text, for both parsers below.
// A newline after each file keeps a file's last line from running into the next file's first line.
QString serverScripts()
{
    QString all;
    const QDir dir(QStringLiteral(VERDALO_SOURCE_DIR "/data/schema/mssql"));
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        // A file that can't be opened is skipped without a word; its objects then show up as
        // missing in the comparison.
        if (file.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
    }
    return all;
}

// Tables list one column a line; views end every top-level select item with "AS Name".
void parseServerScripts(Columns &tables, Columns &views)
{
    // Both patterns are anchored at the line start and take an optional dbo. prefix and optional
    // brackets, so "CREATE TABLE dbo.[BF_Product]" and "CREATE TABLE BF_Product" both capture
    // BF_Product.
    static const QRegularExpression createTable(QStringLiteral(R"(^CREATE TABLE (?:dbo\.)?\[?(\w+)\]?)"));
    static const QRegularExpression createView(QStringLiteral(R"(^CREATE VIEW (?:dbo\.)?\[?(\w+)\]?)"));
    // A column line is indented and has a name followed by a type word; an alias is "AS Name" at
    // the end of a line, with an optional trailing comma.
    static const QRegularExpression column(QStringLiteral(R"(^\s+\[?(\w+)\]?\s+\w+)"));
    static const QRegularExpression alias(QStringLiteral(R"(\bAS\s+\[?(\w+)\]?,?\s*$)"));
    // A non-empty table name means the parser is inside a table body. inSelectList stays set from
    // CREATE VIEW until a line that starts with FROM.
    QString table, view;
    bool inSelectList = false;
    for (const QString &line : serverScripts().split(QLatin1Char('\n'))) {
        QRegularExpressionMatch m;
        // The CREATE patterns are tried before the body checks, so each new object restarts the
        // state even if the last one was never closed.
        if ((m = createTable.match(line)).hasMatch()) {
            table = m.captured(1);
        } else if ((m = createView.match(line)).hasMatch()) {
            view = m.captured(1);
            inSelectList = true;
        } else if (!table.isEmpty()) {
            // A line that opens with ")" ends the table body. Constraint lines also fit the column
            // pattern, so they are dropped by their captured word: "    PRIMARY KEY (ID)" captures
            // PRIMARY, and "    CONSTRAINT PK_X ..." captures CONSTRAINT.
            if (line.startsWith(QLatin1Char(')'))) {
                table.clear();
            } else if ((m = column.match(line)).hasMatch()
                       && !QStringList{"PRIMARY", "CONSTRAINT", "UNIQUE"}.contains(m.captured(1).toUpper())) {
                tables[table] << m.captured(1);
            }
        } else if (inSelectList) {
            // Select items without a trailing alias are not recorded at all, so a view's listed
            // columns are exactly its aliased items, in script order.
            if (line.startsWith(QLatin1String("FROM")))
                inSelectList = false;
            else if ((m = alias.match(line)).hasMatch())
                views[view] << m.captured(1);
        }
    }
}

// The server folds names to lower case.
Columns folded(const Columns &columns)
{
    // Lower-cases both the object names and the column names, so scripted names can be compared
    // with the names the server reports.
    Columns out;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        for (const QString &name : it.value())
            out[it.key().toLower()] << name.toLower();
    return out;
}

// The database's tables and views with their columns in order: the embedded file's, or on the
// tests' server the server's, named as the server folds them.
void readDatabase(TestDatabase &db, Columns &tables, Columns &views)
{
    // The database is read through its own connection on the same connect string, so it sees what
    // the test database's setup created.
    Connection c;
    c.open(db.connectString());
    if (db.onServer()) {
        // Ordering by table and then ordinal position keeps each column list in declared order,
        // which the list comparison needs.
        const ResultTable columns = c.query(QStringLiteral(
            "SELECT C.table_name, C.column_name, T.table_type FROM information_schema.columns AS C "
            "INNER JOIN information_schema.tables AS T ON T.table_schema = C.table_schema AND "
            "T.table_name = C.table_name WHERE C.table_schema = current_schema() "
            "ORDER BY C.table_name, C.ordinal_position"));
        // The result cells are flat, three to a row: table, column, type. A type of VIEW files the
        // column under views; any other type files it under tables.
        for (int r = 0; r < columns.rowCount(); ++r) {
            Columns &target = columns.cells.at(r * 3 + 2).toString() == QLatin1String("VIEW") ? views : tables;
            target[columns.cells.at(r * 3).toString()] << columns.cells.at(r * 3 + 1).toString();
        }
        return;
    }
    // Objects whose names start with sqlite_ are the engine's own and are left out.
    const ResultTable objects = c.query(QStringLiteral(
        "SELECT name, type FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite_%'"));
    for (int r = 0; r < objects.rowCount(); ++r) {
        const QString name = objects.cells.at(r * 2).toString();
        const ResultTable info = c.query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(name));
        Columns &target = objects.cells.at(r * 2 + 1).toString() == QLatin1String("table") ? tables : views;
        for (int i = 0; i < info.rowCount(); ++i)
            target[name] << info.cells.at(i * info.columnCount() + 1).toString();
    }
}

// Index name → its table, as the server's scripts create them.
QMap<QString, QString> serverIndexes()
{
    // Matches every CREATE INDEX across the joined scripts. An index name that appears twice keeps
    // the table of its last match.
    static const QRegularExpression create(QStringLiteral(R"(CREATE INDEX (\w+)\s+ON (\w+))"));
    QMap<QString, QString> indexes;
    for (auto m = create.globalMatch(serverScripts()); m.hasNext();) {
        const QRegularExpressionMatch found = m.next();
        indexes.insert(found.captured(1), found.captured(2));
    }
    return indexes;
}

// Shorthand for reading one text value with modDB.
QString scalar(const QString &sql) { return modDB::GetString(sql); }

// Two products (catty and box), a supplier, documents valid and nullified.
const char *const Fixture = R"(
INSERT INTO BF_Supplier (SupplierID, SupplierName) VALUES ('S001', '綠野農場');
INSERT INTO BF_Customer (CustomerID, CustomerName) VALUES ('C001', '好味餐廳');
INSERT INTO BF_Product (ProductID, ProductName, SupplierID, Price, Cost, MeasurementUnitID)
    VALUES ('V001', '高麗菜', 'S001', 30, 20, 5), ('B001', '香蕉箱', 'S001', 500, 400, 10),
           ('N001', '沒單據', 'S001', 10, 5, 5);
INSERT INTO OR_HeadInStock (OrderID, SupplierID, OrderDate, Active) VALUES
    ('K26S00112001', 'S001', '2026-12-01 00:00:00', 1), ('K26S00112002', 'S001', '2026-12-02 00:00:00', 0);
INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Cost, Qty) VALUES
    ('K26S00112001', 1, 'V001', 5, 20, 100), ('K26S00112001', 2, 'V001', 1, 30, 6),
    ('K26S00112001', 3, 'B001', 10, 400, 3), ('K26S00112002', 1, 'V001', 5, 20, 999);
INSERT INTO OR_HeadOutOrder (OrderID, CustomerID, OrderDate, Active) VALUES
    ('Q26C00112001', 'C001', '2026-12-03 00:00:00', 1);
INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Price, Qty) VALUES
    ('Q26C00112001', 1, 'V001', 5, 30, 30.5), ('Q26C00112001', 2, 'B001', 10, 500, 1);
INSERT INTO OR_HeadStockTaking (OrderID, StockRoomID, OrderDate, Active) VALUES
    ('X26ZZZZ12001', 'ZZZZ', '2026-12-04 00:00:00', 1);
INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, ProductID, MeasurementUnitID, STQty, ItemActive) VALUES
    ('X26ZZZZ12001', 1, 'V001', 5, -2, 1), ('X26ZZZZ12001', 2, 'V001', 5, -50, 0);
INSERT INTO OR_HeadCustomerOrder (OrderID, CustomerID, OrderDate, Active, IsCompleteOutOrder) VALUES
    ('G26C00112001', 'C001', '2026-12-05 00:00:00', 1, 0),
    ('G26C00112002', 'C001', '2026-12-05 00:00:00', 1, 1),
    ('G26C00112003', 'C001', '2026-12-05 00:00:00', 0, 0);
INSERT INTO OR_DetailCustomerOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty, ItemActive) VALUES
    ('G26C00112001', 1, 'V001', 5, 12, 1), ('G26C00112001', 2, 'V001', 1, 1.2, 1),
    ('G26C00112001', 3, 'V001', 5, 40, 0), ('G26C00112002', 1, 'V001', 5, 7, 1),
    ('G26C00112003', 1, 'V001', 5, 9, 1);
)";

// The stock view as plain sums over the document lines: what the running totals must match.
const char *const SummedStock = R"(
SELECT ProductID, ProductName, SupplierID, ProductCategoryID, FinalMeasurementUnitID,
       FinalMeasurementUnitName, InQty, OutQty, STQty, InQty - OutQty + STQty, FinalCost, FinalPrice
FROM (
    SELECT F.ProductID, F.ProductName, F.SupplierID, F.ProductCategoryID, F.FinalMeasurementUnitID,
        F.FinalMeasurementUnitName,
        IFNULL((SELECT SUM(D.Qty * IFNULL(T.TransformFactor, 1))
            FROM OR_DetailInStock AS D
            INNER JOIN OR_HeadInStock AS H ON H.OrderID = D.OrderID
            LEFT JOIN SC_MeasurementUnitTransform AS T
                ON T.FromUnitID = D.MeasurementUnitID AND T.ToUnitID = F.FinalMeasurementUnitID
            WHERE D.ProductID = F.ProductID AND H.Active = 1), 0) AS InQty,
        IFNULL((SELECT SUM(D.Qty * IFNULL(T.TransformFactor, 1))
            FROM OR_DetailOutOrder AS D
            INNER JOIN OR_HeadOutOrder AS H ON H.OrderID = D.OrderID
            LEFT JOIN SC_MeasurementUnitTransform AS T
                ON T.FromUnitID = D.MeasurementUnitID AND T.ToUnitID = F.FinalMeasurementUnitID
            WHERE D.ProductID = F.ProductID AND H.Active = 1), 0) AS OutQty,
        IFNULL((SELECT SUM(D.STQty * IFNULL(T.TransformFactor, 1))
            FROM OR_DetailStockTaking AS D
            INNER JOIN OR_HeadStockTaking AS H ON H.OrderID = D.OrderID
            LEFT JOIN SC_MeasurementUnitTransform AS T
                ON T.FromUnitID = D.MeasurementUnitID AND T.ToUnitID = F.FinalMeasurementUnitID
            WHERE D.ProductID = F.ProductID AND H.Active = 1 AND D.ItemActive = 1), 0) AS STQty,
        F.Cost / F.FinalTransformFactor AS FinalCost,
        F.Price / F.FinalTransformFactor AS FinalPrice
    FROM V_ProductFinalUnit AS F
) AS S
ORDER BY ProductID
)";

// Only integer and double values count as numbers; any other value is compared as text.
bool isNumber(const QVariant &v)
{
    const int type = v.typeId();
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
}

// Whole sums must come out exact (no residue of decimals added and taken back);
// others may differ in the last bits, as converting before or after summing does.
bool sameCell(const QVariant &actual, const QVariant &expected)
{
    // Non-numbers must agree both on being null and on their text. A NULL against a 0 therefore
    // fails, because 0 is a number and the NULL is not, so null-ness decides.
    if (!isNumber(actual) || !isNumber(expected))
        return actual.isNull() == expected.isNull() && actual.toString() == expected.toString();
    const double a = actual.toDouble(), e = expected.toDouble();
    // A whole expected value must match exactly: 2 against 2.0000000000000004 fails. Other values
    // may differ by a relative 1e-9: an expected 0.3 against an actual 0.30000000000000004 passes,
    // since the gap of about 5.6e-17 is under 1e-9.
    return e == std::round(e) ? a == e : std::abs(a - e) <= 1e-9 * qMax(1.0, std::abs(e));
}

} // namespace

// The scripts stand for the server. Their table and view column lists must equal the live
// database's, one object at a time and in column order.
void tst_Schema::bothEnginesHaveTheSameObjects()
{
    Columns serverTables, serverViews, embeddedTables, embeddedViews;
    parseServerScripts(serverTables, serverViews);
    TestDatabase db;
    readDatabase(db, embeddedTables, embeddedViews);
    // Only the server reports folded names, so the scripted names are folded to match only in that
    // case.
    if (db.onServer()) {
        serverTables = folded(serverTables);
        serverViews = folded(serverViews);
    }
    // The other server's scripts sum document lines in their view; these engines keep running totals.
    QCOMPARE(embeddedTables.remove(db.onServer() ? QStringLiteral("sm_productstocktotal")
                                                 : QStringLiteral("SM_ProductStockTotal")), qsizetype(1));
    // The count floor and the VSM_ProductStock check make sure the parser actually read the
    // scripts before the maps are compared.
    QVERIFY(serverTables.size() >= 22);
    QCOMPARE(serverTables, embeddedTables);
    QVERIFY(serverViews.contains(db.onServer() ? QStringLiteral("vsm_productstock") : QStringLiteral("VSM_ProductStock")));
    QCOMPARE(serverViews, embeddedViews);
}

// For each index the server scripts create, the embedded database must have an index on the same
// table whose name equals it or extends it.
void tst_Schema::everyServerIndexHasAnEmbeddedOne()
{
    // The embedded engine has no INCLUDE: its index of the same name may carry those columns
    // in its key and its name.
    TestDatabase db;
    if (db.onServer())
        QSKIP("the server's indexes are the server scripts' own");
    Connection c;
    c.open(db.connectString());
    // Indexes that SQLite makes on its own for keys and unique constraints have no SQL text, so
    // only declared indexes are read.
    const ResultTable embedded = c.query(QStringLiteral(
        "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
    const QMap<QString, QString> server = serverIndexes();
    QVERIFY(server.contains(QStringLiteral("IX_OR_HeadCustomerOrder_Open")));
    for (auto it = server.cbegin(); it != server.cend(); ++it) {
        bool found = false;
        for (int r = 0; r < embedded.rowCount() && !found; ++r) {
            const QString name = embedded.cells.at(r * 2).toString();
            // Example: a server index IX_OR_HeadCustomerOrder_Open on OR_HeadCustomerOrder is met
            // by an embedded index on that table named IX_OR_HeadCustomerOrder_Open or
            // IX_OR_HeadCustomerOrder_Open_ followed by more.
            found = embedded.cells.at(r * 2 + 1).toString() == it.value() &&
                    (name == it.key() || name.startsWith(it.key() + QLatin1Char('_')));
        }
        QVERIFY2(found, qPrintable(it.key()));
    }
}

// The seed data the schema loads: the default unit and its separator, the unit transforms, the
// payment types, the system settings and the supervisor user.
void tst_Schema::seedRows()
{
    TestDatabase db;
    QCOMPARE(scalar(QStringLiteral("SELECT MeasurementUnitName FROM [BC_MeasurementUnit] WHERE SystemDefaultUnit = 1")),
             QStringLiteral("台斤"));
    QCOMPARE(scalar(QStringLiteral("SELECT UnitSeparateString FROM [BC_MeasurementUnit] WHERE MeasurementUnitID = 5")),
             QStringLiteral("/"));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [SC_MeasurementUnitTransform]")), 25);
    QCOMPARE(modDB::GetDouble(QStringLiteral("SELECT TransformFactor FROM [SC_MeasurementUnitTransform] WHERE FromUnitID = 5 AND ToUnitID = 2")), 600.0);
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [SC_PaymentType]")), 5);
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT FixedLengthProductID FROM [SS_SystemSetting] WHERE ID = 1")), 4);
    QVERIFY(modDB::HasValue(QStringLiteral("SELECT IdUser FROM [BF_User] WHERE IdUser = 'supervisor'")));
    // A unit added after the seed gets ID 15 from the database's own numbering.
    db.exec(QStringLiteral("INSERT INTO BC_MeasurementUnit (MeasurementUnitName) VALUES ('籃');"));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT MAX(MeasurementUnitID) FROM [BC_MeasurementUnit]")), 15);
    // With WHERE 1 = 0 no row comes back, and GetLong reads the empty result as 0; the query still
    // has to name a column that exists.
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT ItemActive FROM [OR_DetailCustomerOrder] WHERE 1 = 0")), 0);
}

void tst_Schema::stockView()
{
    TestDatabase db;
    db.exec(QString::fromUtf8(Fixture));
    // 100 catties + 6 kg (10 catties) in, 30.5 out, -2 adjusted; the nullified and the
    // inactive adjustment line don't count.
    QCOMPARE(modDB::GetDouble(QStringLiteral("SELECT StockQty FROM [VSM_ProductStock] WHERE ProductID = 'V001'")), 77.5);
    QCOMPARE(modDB::GetDouble(QStringLiteral("SELECT InQty FROM [VSM_ProductStock] WHERE ProductID = 'V001'")), 110.0);
    QCOMPARE(modDB::GetDouble(QStringLiteral("SELECT STQty FROM [VSM_ProductStock] WHERE ProductID = 'V001'")), -2.0);
    // B001: 3 boxes in and 1 out leave 2. N001 has no document lines and still gets a row reading
    // 0, so the view holds all three products.
    QCOMPARE(modDB::GetDouble(QStringLiteral("SELECT StockQty FROM [VSM_ProductStock] WHERE ProductID = 'B001'")), 2.0);
    QCOMPARE(scalar(QStringLiteral("SELECT FinalMeasurementUnitName FROM [VSM_ProductStock] WHERE ProductID = 'B001'")),
             QStringLiteral("箱"));
    QCOMPARE(scalar(QStringLiteral("SELECT StockQty FROM [VSM_ProductStock] WHERE ProductID = 'N001'")),
             QStringLiteral("0"));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [VSM_ProductStock]")), 3);
    // The stock reads back through GetFinalQty as 77.5 catties written as "77/8".
    QCOMPARE(scalar(QStringLiteral("SELECT dbo.GetFinalQty(StockQty, FinalMeasurementUnitID) FROM [VSM_ProductStock] WHERE ProductID = 'V001'")),
             QStringLiteral("77/8"));
}

// Runs the change steps in order on one fixture. After each step, every cell of VSM_ProductStock
// must equal SummedStock's re-summing of the lines. Each step builds on the state the earlier ones
// left, so reordering or removing a step changes what the later ones test.
void tst_Schema::stockTotalsFollowEveryChange()
{
    TestDatabase db;
    db.exec(QString::fromUtf8(Fixture));
    // The steps cover odd lines (case-folded, missing product, quantity or unit), edits, moves
    // between products and documents, nullifying and restoring, lines inserted before their heads
    // and deleted after them, renumbered and deleted heads, and changes to a product's unit or a
    // transform factor.
    const struct { const char *name, *sql; } steps[] = {
        {"the fixture", ""},
        {"lines with decimals, a case-folded product, no product, no quantity, no unit", R"(
            INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES
                ('K26S00112001', 4, 'B001', 10, 0.1), ('K26S00112001', 5, 'B001', 10, 0.2),
                ('K26S00112001', 6, 'b001', 10, 0.3), ('K26S00112001', 7, NULL, 10, 5),
                ('K26S00112001', 8, 'V001', 5, NULL), ('K26S00112001', 9, 'V001', NULL, 4);
            INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES
                ('Q26C00112001', 3, 'V001', 1, 1.5);
            INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, ProductID, MeasurementUnitID, STQty, ItemActive)
                VALUES ('X26ZZZZ12001', 3, 'B001', 10, 0.25, 1))"},
        {"quantities changed", R"(
            UPDATE OR_DetailInStock SET Qty = 0.7 WHERE OrderID = 'K26S00112001' AND ItemNo = 5;
            UPDATE OR_DetailOutOrder SET Qty = 2.25 WHERE OrderID = 'Q26C00112001' AND ItemNo = 1;
            UPDATE OR_DetailStockTaking SET STQty = -3.5 WHERE OrderID = 'X26ZZZZ12001' AND ItemNo = 1)"},
        {"lines moved to another product", R"(
            UPDATE OR_DetailInStock SET ProductID = 'N001' WHERE OrderID = 'K26S00112001' AND ItemNo = 1;
            UPDATE OR_DetailOutOrder SET ProductID = 'N001' WHERE OrderID = 'Q26C00112001' AND ItemNo = 2;
            UPDATE OR_DetailInStock SET ProductID = 'V001' WHERE OrderID = 'K26S00112001' AND ItemNo = 7)"},
        {"units of lines changed", R"(
            UPDATE OR_DetailInStock SET MeasurementUnitID = 1 WHERE OrderID = 'K26S00112001' AND ItemNo = 9;
            UPDATE OR_DetailStockTaking SET MeasurementUnitID = 1 WHERE OrderID = 'X26ZZZZ12001' AND ItemNo = 1)"},
        {"a stock-in nullified", "UPDATE OR_HeadInStock SET Active = 0 WHERE OrderID = 'K26S00112001'"},
        {"stock-ins restored", "UPDATE OR_HeadInStock SET Active = 1"},
        {"a line deleted", "DELETE FROM OR_DetailInStock WHERE OrderID = 'K26S00112001' AND ItemNo = 4"},
        {"the decimals taken back", "DELETE FROM OR_DetailInStock WHERE OrderID = 'K26S00112001' AND ItemNo IN (5, 6)"},
        {"adjustment lines made inactive and active", R"(
            UPDATE OR_DetailStockTaking SET ItemActive = 0 WHERE OrderID = 'X26ZZZZ12001' AND ItemNo = 1;
            UPDATE OR_DetailStockTaking SET ItemActive = 1 WHERE OrderID = 'X26ZZZZ12001' AND ItemNo = 2)"},
        {"lines before their heads", R"(
            INSERT INTO OR_DetailInStock (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES
                ('K26S00112003', 1, 'B001', 10, 2), ('K26S00112004', 1, 'B001', 10, 8),
                ('K26S00112005', 1, 'N001', 5, 7);
            INSERT INTO OR_DetailOutOrder (OrderID, ItemNo, ProductID, MeasurementUnitID, Qty) VALUES
                ('Q26C00112002', 1, 'V001', 5, 12.5), ('Q26C00112002', 2, 'V001', 5, 0.5);
            INSERT INTO OR_DetailStockTaking (OrderID, ItemNo, ProductID, MeasurementUnitID, STQty, ItemActive)
                VALUES ('X26ZZZZ12002', 1, 'B001', 10, 4, 1), ('X26ZZZZ12003', 1, 'V001', 5, 1.25, 1))"},
        {"the heads, one nullified", R"(
            INSERT INTO OR_HeadInStock (OrderID, SupplierID, Active) VALUES
                ('K26S00112003', 'S001', 1), ('K26S00112004', 'S001', 0);
            INSERT INTO OR_HeadOutOrder (OrderID, CustomerID, Active) VALUES ('q26c00112002', 'C001', 1);
            INSERT INTO OR_HeadStockTaking (OrderID, StockRoomID, Active) VALUES
                ('X26ZZZZ12002', 'ZZZZ', 1), ('X26ZZZZ12003', 'ZZZZ', 0))"},
        {"a line moved to a nullified document", R"(
            UPDATE OR_HeadInStock SET Active = 0 WHERE OrderID = 'K26S00112002';
            UPDATE OR_DetailInStock SET OrderID = 'K26S00112002', ItemNo = 2 WHERE OrderID = 'K26S00112001' AND ItemNo = 3)"},
        {"lines of a nullified document changed and deleted", R"(
            UPDATE OR_DetailInStock SET Qty = 5 WHERE OrderID = 'K26S00112002' AND ItemNo = 2;
            DELETE FROM OR_DetailInStock WHERE OrderID = 'K26S00112002' AND ItemNo = 1)"},
        {"documents renumbered", R"(
            UPDATE OR_HeadStockTaking SET OrderID = 'X26ZZZZ12003', Active = 1 WHERE OrderID = 'X26ZZZZ12003';
            UPDATE OR_HeadStockTaking SET OrderID = 'X26ZZZZ12009' WHERE OrderID = 'X26ZZZZ12001';
            UPDATE OR_HeadInStock SET OrderID = 'K26S00112005' WHERE OrderID = 'K26S00112003')"},
        {"heads deleted", R"(
            DELETE FROM OR_HeadInStock WHERE OrderID = 'K26S00112005';
            DELETE FROM OR_HeadOutOrder WHERE OrderID = 'Q26C00112001';
            DELETE FROM OR_HeadStockTaking WHERE OrderID = 'X26ZZZZ12002')"},
        {"their lines deleted after them", R"(
            DELETE FROM OR_DetailInStock WHERE OrderID = 'K26S00112005';
            DELETE FROM OR_DetailOutOrder WHERE OrderID = 'Q26C00112001';
            DELETE FROM OR_DetailStockTaking WHERE OrderID = 'X26ZZZZ12002')"},
        {"a product's unit and a transform changed", R"(
            UPDATE BF_Product SET MeasurementUnitID = 10 WHERE ProductID = 'N001';
            UPDATE SC_MeasurementUnitTransform SET TransformFactor = 1.5 WHERE FromUnitID = 1 AND ToUnitID = 5)"},
        // A copy to the server makes its totals in one pass: they must come to what the triggers kept.
        {"the totals made anew from the lines", nullptr},
    };
    Connection c;
    c.open(db.connectString());
    for (const auto &step : steps) {
        // The step with no SQL runs the rebuild only on the server; on the embedded engine nothing
        // runs, and the totals are compared again as they stand.
        if (step.sql)
            db.exec(QString::fromUtf8(step.sql));
        else if (db.onServer())
            db.exec(QStringLiteral("SELECT rebuild_stock_totals()"));
        // Both queries order by ProductID, so their flat cell lists line up cell for cell.
        const ResultTable expected = c.query(QString::fromUtf8(SummedStock));
        const ResultTable actual = c.query(QStringLiteral("SELECT * FROM VSM_ProductStock ORDER BY ProductID"));
        // The view keeps one row per product, three in the fixture, whatever the document lines
        // do.
        QCOMPARE(actual.rowCount(), 3);
        QCOMPARE(actual.rowCount(), expected.rowCount());
        QCOMPARE(actual.columnCount(), expected.columnCount());
        // The cells are flat and row by row: i % columnCount gives the column's name, and i - i %
        // columnCount gives the first cell of that row, the ProductID, for the failure message.
        for (int i = 0; i < actual.cells.size(); ++i)
            QVERIFY2(sameCell(actual.cells.at(i), expected.cells.at(i)),
                     qPrintable(QStringLiteral("after %1: %2 of %3 is %4, summed %5")
                                    .arg(QString::fromUtf8(step.name), actual.names.at(i % actual.columnCount()),
                                         actual.cells.at(i - i % actual.columnCount()).toString(),
                                         actual.cells.at(i).toString(), expected.cells.at(i).toString())));
    }
}

// The open-order views count only active lines of active orders that are not yet complete.
void tst_Schema::openOrderViews()
{
    TestDatabase db;
    db.exec(QString::fromUtf8(Fixture));
    // Open order G…001: 12 catties + 1.2 kg (2 catties); the inactive line, the order taken
    // over and the nullified one don't count.
    QCOMPARE(modDB::GetDouble(QStringLiteral("SELECT OrdQty FROM [V_CustomerOrderInSupplierPrdtGroup] WHERE SupplierID = 'S001' AND ProductID = 'V001'")), 14.0);
    // G26C00112002 is complete and G26C00112003 is nullified, so only G26C00112001 is open for
    // C001.
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [V_CustomerOrderInCustomer] WHERE CustomerID = 'C001'")), 1);
    // The 1.2 kg line shows as 2 catties in FinalQty.
    QCOMPARE(modDB::GetDouble(QStringLiteral("SELECT FinalQty FROM [V_CustomerOrderInSuppier] WHERE OrderID = 'G26C00112001' AND MeasurementUnitID = 1")), 2.0);
    // The inactive third line of G26C00112001 drops out, leaving its two active lines.
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [V_CustomerOrderInSuppier]")), 2);
}

// The line views multiply quantity by cost or price and join unit names.
void tst_Schema::documentLineViews()
{
    TestDatabase db;
    db.exec(QString::fromUtf8(Fixture));
    // 3 boxes × 400 = 1200.
    QCOMPARE(modDB::GetDouble(QStringLiteral("SELECT Amount FROM [VOR_InStock] WHERE OrderID = 'K26S00112001' AND ProductID = 'B001'")), 1200.0);
    // 30.5 catties × 30 = 915.
    QCOMPARE(modDB::GetDouble(QStringLiteral("SELECT Amount FROM [VOR_OutOrder] WHERE OrderID = 'Q26C00112001' AND ProductID = 'V001'")), 915.0);
    QCOMPARE(scalar(QStringLiteral("SELECT MeasurementUnitName FROM [VOR_CustomerOrder] WHERE OrderID = 'G26C00112001' AND MeasurementUnitID = 1")),
             QStringLiteral("公斤"));
    // V001 is kept in unit 5, the system default, so its price in that unit stays 30.
    QCOMPARE(modDB::GetDouble(QStringLiteral("SELECT FinallPrice FROM [V_ProductPriceInSystemDefaultUnit] WHERE ProductID = 'V001'")), 30.0);
}

QTEST_MAIN(tst_Schema)
#include "tst_schema.moc"
