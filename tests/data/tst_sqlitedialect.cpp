/*
 * Checks SqliteDialect, which rewrites SQL Server-style statements so they run on SQLite: TOP
 * becomes a trailing LIMIT, and + between texts becomes ||. Functions, casts, slashed date
 * literals and nested right joins also take SQLite forms. translates compares the rewritten text,
 * given a set of known text columns; runsOnARealDatabase runs statements through a Connection and
 * a Recordset on a seeded TestDatabase and checks the first value. cachesByStatementText checks
 * that translating the same text twice gives the same result.
 */
#include "data/Connection.h"
#include "data/Recordset.h"
#include "data/SqliteDialect.h"
#include "tests/support/TestDatabase.h"

#include <QTest>

class tst_SqliteDialect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void translates_data();
    void translates();
    void runsOnARealDatabase_data();
    void runsOnARealDatabase();
    void cachesByStatementText();
};

void tst_SqliteDialect::translates_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // TOP n moves to the end of its own SELECT as LIMIT n; in a sub-select it lands before the
    // closing parenthesis.
    QTest::newRow("top") << "SELECT TOP 1 ProductID FROM [BF_Product] "
                         << "SELECT ProductID FROM [BF_Product] LIMIT 1";
    QTest::newRow("top in sub-select")
        << "SELECT a FROM t WHERE b = (SELECT TOP 1 b FROM u ORDER BY b)"
        << "SELECT a FROM t WHERE b = (SELECT b FROM u ORDER BY b LIMIT 1)";
    // + becomes || when either side is a string literal or a listed text column; a number operand
    // keeps +.
    QTest::newRow("text join by literal")
        << "SELECT SupplierID + '：' + SupplierName AS ListField"
        << "SELECT SupplierID || '：' || SupplierName AS ListField";
    QTest::newRow("numbers stay added") << "SELECT Qty + 1 FROM t" << "SELECT Qty + 1 FROM t";
    // Literals compared with =, <> or >= lose their trailing blanks but keep leading ones;
    // literals that are joined or selected keep them all.
    QTest::newRow("a compared text without its trailing blanks")
        << "SELECT a FROM t WHERE (b = 'x  ') AND (c <> ' y ') AND (d >= '  ')"
        << "SELECT a FROM t WHERE (b = 'x') AND (c <> ' y') AND (d >= '')";
    QTest::newRow("a joined text keeps its blanks")
        << "SELECT 'x ' AS a, b || ' - ' FROM t" << "SELECT 'x ' AS a, b || ' - ' FROM t";
    // The qualified, mixed-case C.CustomerID still matches the lowercase entry customerid.
    QTest::newRow("text columns join") << "SELECT C.CustomerID + CustomerName FROM c AS C"
                                       << "SELECT C.CustomerID || CustomerName FROM c AS C";
    // A page of a document list: the count after TOP is no part of the first column.
    QTest::newRow("text join after top")
        << "SELECT TOP 200 H.OrderID + CASE H.Active WHEN 0 THEN '（作廢）' ELSE '' END FROM c AS H"
        << "SELECT H.OrderID || CASE H.Active WHEN 0 THEN '（作廢）' ELSE '' END FROM c AS H LIMIT 200";
    // VARCHAR(n) becomes TEXT, and the cast counts as text, so the pluses around it join.
    QTest::newRow("cast to varchar")
        << "SELECT '（' + CAST(ProductCategoryID AS VARCHAR(9)) + '）' + ProductCategoryName"
        << "SELECT '（' || CAST(ProductCategoryID AS TEXT) || '）' || ProductCategoryName";
    QTest::newRow("isnull") << "SELECT ISNULL(a, 0) FROM t" << "SELECT IFNULL(a, 0) FROM t";
    QTest::newRow("dbo call") << "SELECT dbo.GetFinalQty(Qty, 5) FROM t"
                              << "SELECT GetFinalQty(Qty, 5) FROM t";
    QTest::newRow("clock") << "SELECT CURRENT_TIMESTAMP , GETDATE()"
                           << "SELECT datetime('now','localtime') , datetime('now','localtime')";
    // DECIMAL(p,s) becomes a REAL cast rounded to s places; p is dropped.
    QTest::newRow("decimal cast") << "SELECT CAST(P.Price AS DECIMAL(10,2)) FROM p AS P"
                                  << "SELECT ROUND(CAST(P.Price AS REAL), 2) FROM p AS P";
    // YEAR reads the first four characters of the stored date text as an integer.
    QTest::newRow("year") << "SELECT YEAR(H.OrderDate) FROM h AS H"
                          << "SELECT CAST(substr((H.OrderDate), 1, 4) AS INTEGER) FROM h AS H";
    // Slashed dates become zero-padded dashed ones, and a bare date gains 00:00:00, matching the
    // stored text form.
    QTest::newRow("date literal") << "WHERE d BETWEEN '2024/1/5 00:00:00' AND '2024/01/31'"
                                  << "WHERE d BETWEEN '2024-01-05 00:00:00' AND '2024-01-31 00:00:00'";
    // 30 February is no date, so that literal stays as written, and so does the doubled
    // apostrophe.
    QTest::newRow("not a date") << "WHERE n = '2024/02/30' AND m = 'a''b'"
                                << "WHERE n = '2024/02/30' AND m = 'a''b'";
    // A right join whose right side is a bracketed right join turns into a chain of left joins,
    // starting from the innermost right table; the WHERE clause keeps its place.
    QTest::newRow("right joins turn round")
        << "SELECT D.Qty FROM [V] AS MTS RIGHT JOIN ([BF_Product] AS P RIGHT JOIN [OR_DetailInStock] AS D "
           "ON P.ProductID = D.ProductID ) ON MTS.ToUnitID = D.MeasurementUnitID WHERE (D.OrderID = 'K1') "
        << "SELECT D.Qty FROM [OR_DetailInStock] AS D LEFT JOIN [BF_Product] AS P ON P.ProductID = D.ProductID "
           "LEFT JOIN [V] AS MTS ON MTS.ToUnitID = D.MeasurementUnitID WHERE (D.OrderID = 'K1') ";
    // Only that nested form is rewritten; a flat chain or a sub-select stays as written.
    QTest::newRow("a right join in a chain stays")
        << "SELECT 1 FROM a RIGHT JOIN b ON a.x = b.x RIGHT JOIN c ON b.y = c.y"
        << "SELECT 1 FROM a RIGHT JOIN b ON a.x = b.x RIGHT JOIN c ON b.y = c.y";
    QTest::newRow("a right join on a sub-select stays")
        << "SELECT 1 FROM a RIGHT JOIN (SELECT x FROM b) AS s ON a.x = s.x"
        << "SELECT 1 FROM a RIGHT JOIN (SELECT x FROM b) AS s ON a.x = s.x";
    QTest::newRow("plus inside a literal") << "SELECT 'a + b' FROM t" << "SELECT 'a + b' FROM t";
}

void tst_SqliteDialect::translates()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    SqliteDialect dialect;
    dialect.setTextColumns({QStringLiteral("supplierid"), QStringLiteral("suppliername"),
                            QStringLiteral("customerid"), QStringLiteral("customername"),
                            QStringLiteral("productcategoryname"), QStringLiteral("orderid")});
    QCOMPARE(dialect.translate(sql), expected);
}

void tst_SqliteDialect::runsOnARealDatabase_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("joined text")
        << "SELECT SupplierID + '：' + SupplierName AS ListField, SupplierID FROM [BF_Supplier] "
           "ORDER BY SupplierID "
        << "S001：Apple's Farm";
    QTest::newRow("top") << "SELECT TOP 1 SupplierID FROM [BF_Supplier] ORDER BY SupplierID DESC"
                         << "S002";
    // 's002' finds the stored 'S002', and its NULL Note gives 'none'.
    QTest::newRow("isnull") << "SELECT ISNULL(Note, 'none') FROM [BF_Supplier] WHERE SupplierID = 's002'"
                            << "none";
    QTest::newRow("cast varchar") << "SELECT '（' + CAST(MeasurementUnitID AS VARCHAR(9)) + '）' + "
                                     "MeasurementUnitName FROM [BC_MeasurementUnit] WHERE MeasurementUnitID = 5"
                                  << "（5）台斤";
    // Rounding to two places turns 2.345 into 2.35.
    QTest::newRow("decimal") << "SELECT CAST(2.345 AS DECIMAL(10,2))" << "2.35";
    // Date parts come back as integers, so the month and day lose their leading zeros: 2024-03-07
    // reads 2024/3/7.
    QTest::newRow("date parts")
        << "SELECT CAST(YEAR(TimeModifyFirst) AS VARCHAR) + '/' + CAST(MONTH(TimeModifyFirst) AS VARCHAR) "
           "+ '/' + CAST(DAY(TimeModifyFirst) AS VARCHAR) FROM [BF_Supplier] WHERE SupplierID = 'S001'"
        << "2024/3/7";
    // The slashed bounds become the stored dashed form, so S001's 10:00:00 falls inside and the
    // NULL date of S002 does not.
    QTest::newRow("date range") << "SELECT COUNT(*) FROM [BF_Supplier] WHERE TimeModifyFirst BETWEEN "
                                   "'2024/03/07 00:00:00' AND '2024/03/07 23:59:59'"
                                << "1";
    QTest::newRow("substring") << "SELECT SUBSTRING(SupplierName, 1, 5) FROM [BF_Supplier] "
                                  "WHERE SupplierID = 'S001'"
                               << "Apple";
}

void tst_SqliteDialect::runsOnARealDatabase()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    TestDatabase db;
    db.exec(QStringLiteral(
        "INSERT INTO BF_Supplier (SupplierID, SupplierName, TimeModifyFirst) VALUES "
        "('S001', 'Apple''s Farm', '2024-03-07 10:00:00'), ('S002', '綠野', NULL);"));
    Connection connection;
    // Opened on the same file as the TestDatabase, so the rows inserted above are visible.
    connection.open(QStringLiteral("Data Source=") + db.path());
    Recordset rs;
    rs.open(sql, connection);
    // Each statement must return a row; only the first column of that row is compared.
    QVERIFY(!rs.eof());
    QCOMPARE(rs.value(0).toString(), expected);
}

void tst_SqliteDialect::cachesByStatementText()
{
    SqliteDialect dialect;
    const QString sql = QStringLiteral("SELECT TOP 1 a + 'x' FROM t");
    const QString first = dialect.translate(sql);
    QCOMPARE(dialect.translate(sql), first);
}

QTEST_MAIN(tst_SqliteDialect)
#include "tst_sqlitedialect.moc"
