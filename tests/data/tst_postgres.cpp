/*
 * Tests the PostgreSQL engine. translates and numbersTheMarkers use PostgresDialect alone: it
 * rewrites the program's bracketed, TOP-style SQL and numbers "?" markers. Every other test needs
 * the test server. init skips the test when TestServerAddress is empty and otherwise creates a
 * TestDatabase there; cleanup resets the lock wait to 5000 and drops the database. The server
 * tests check typed values, text compared without case or trailing blanks, quantity formatting,
 * lock and read-only errors, reconnection after a dropped backend, a cancelled statement, and text
 * ordering.
 */
#include "base/DbError.h"
#include "data/Connection.h"
#include "data/Engine.h"
#include "data/PostgresDialect.h"
#include "data/Recordset.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "tests/support/StoppingReader.h"
#include "tests/support/TestDatabase.h"
#include "units/QuantityText.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

// The server engine: its dialect, and on the tests' server its types, text comparisons,
// functions and the way it meets other workstations and a dropped connection.
class tst_Postgres : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void translates_data();
    void translates();
    void numbersTheMarkers();
    void init();
    void cleanup();
    void valuesComeBackTyped();
    void textComparesWithoutCaseOrTrailingBlanks();
    void quantityTextsMatchTheEmbeddedEngine();
    void aWriterWaitsBoundedThenHearsBusy();
    void readOnlyDatabaseSaysSo();
    void aDroppedConnectionIsMadeAgain();
    void aReaderStopsAStatementBeforeItsFirstRow();
    void textsSortWithoutCaseWhateverTheirOrderIsWritten();

private:
    // Stays null in the dialect-only tests, which need no server.
    std::unique_ptr<TestDatabase> m_db;
};

void tst_Postgres::translates_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // Brackets are dropped from table and column names, which PostgreSQL folds to lower case when
    // unquoted. A bracketed caption after AS becomes a double-quoted name, so its text is kept.
    QTest::newRow("names fold, captions keep") << "SELECT X AS [單據代碼] FROM [BF_Product] "
                                                << "SELECT X AS \"單據代碼\" FROM BF_Product ";
    // TOP n becomes a trailing LIMIT n placed after the ORDER BY.
    QTest::newRow("top") << "SELECT TOP 1 ProductID FROM [BF_Product] ORDER BY ProductID"
                         << "SELECT ProductID FROM BF_Product ORDER BY ProductID LIMIT 1";
    // With no ORDER BY, TOP gets an order by the table's primary key from setPrimaryKeys, so LIMIT
    // always picks the same row. A key of two columns lists both.
    QTest::newRow("top without an order reads in key order")
        << "SELECT TOP 1 ProductID FROM [BF_Product] "
        << "SELECT ProductID FROM BF_Product ORDER BY productid LIMIT 1";
    QTest::newRow("top of a filtered table, a key of two columns")
        << "SELECT TOP 1 Qty FROM [OR_DetailOutOrder] WHERE (OrderID = 'Q1')"
        << "SELECT Qty FROM OR_DetailOutOrder WHERE (OrderID = 'Q1') ORDER BY orderid, itemno "
           "LIMIT 1";
    // Over a join no key order is added, and the statement is limited as written.
    QTest::newRow("top over a join keeps its order as written")
        << "SELECT TOP 1 P.ProductID FROM [BF_Product] AS P INNER JOIN [T] AS X ON X.a = P.a"
        << "SELECT P.ProductID FROM BF_Product AS P INNER JOIN T AS X ON X.a = P.a LIMIT 1";
    // LEN becomes LENGTH of RTRIM so trailing blanks are not counted, and GETDATE becomes
    // LOCALTIMESTAMP(0), whole seconds.
    QTest::newRow("isnull, len, now")
        << "SELECT ISNULL(Note, ''), LEN(Note), GETDATE() FROM t"
        << "SELECT COALESCE(Note, ''), LENGTH(RTRIM(Note)), LOCALTIMESTAMP(0) FROM t";
    QTest::newRow("date parts") << "SELECT YEAR(d) FROM t"
                                << "SELECT CAST(EXTRACT(YEAR FROM (d)) AS INTEGER) FROM t";
    QTest::newRow("format and dbo") << "SELECT dbo.FORMAT(H.OrderDate, 'yyyy/mm/dd') FROM t"
                                    << "SELECT format_picture(H.OrderDate, 'yyyy/mm/dd') FROM t";
    // NVARCHAR(n) becomes VARCHAR(n), DATETIME becomes TIMESTAMP(0), and NVARCHAR(MAX) becomes
    // TEXT.
    QTest::newRow("casts") << "SELECT CAST(a AS NVARCHAR(9)), CAST(b AS DATETIME), CAST(c AS NVARCHAR(MAX))"
                           << "SELECT CAST(a AS VARCHAR(9)), CAST(b AS TIMESTAMP(0)), CAST(c AS TEXT)";
    QTest::newRow("text chain") << "SELECT SupplierID + '：' + SupplierName FROM t"
                                << "SELECT SupplierID || '：' || SupplierName FROM t";
    // A compared literal loses its N prefix and its trailing blanks, which fits text comparisons
    // that ignore trailing blanks.
    QTest::newRow("a compared text loses its trailing blanks")
        << "SELECT a FROM t WHERE b = N'x  '" << "SELECT a FROM t WHERE b = 'x'";
    QTest::newRow("a text as a column's name")
        << "SELECT CAST(a AS DECIMAL(8,0)) AS '成本', b AS 'it''s' FROM t"
        << "SELECT CAST(a AS DECIMAL(8,0)) AS \"成本\", b AS \"it's\" FROM t";
    // selfcompanyid is in the second list given to setColumns, so comparing it with '' becomes "=
    // 0". supplierid stays a text comparison.
    QTest::newRow("a number column against an empty text")
        << "SELECT * FROM [T] WHERE (SelfCompanyID = '') OR SupplierID = ''"
        << "SELECT * FROM T WHERE (SelfCompanyID = 0) OR SupplierID = ''";
    // CHARINDEX(find, in) becomes strpos(in, find), with the two arguments swapped.
    QTest::newRow("charindex") << "SELECT CHARINDEX('/', Qty) FROM t"
                               << "SELECT strpos(Qty, '/') FROM t";
    // Nulls as the other engines order them; a never-null column keeps its index's order.
    QTest::newRow("nulls first ascending, a never-null key as written")
        << "SELECT a FROM t ORDER BY H.Note, [OrderID] DESC, H.ItemNo"
        << "SELECT a FROM t ORDER BY H.Note NULLS FIRST, OrderID DESC, H.ItemNo";
    QTest::newRow("nulls last descending, an expression, then the limit")
        << "SELECT TOP 5 a FROM t ORDER BY [Note] DESC, dbo.FORMAT(d, 'yyyy') "
        << "SELECT a FROM t ORDER BY Note DESC NULLS LAST, format_picture(d, 'yyyy') NULLS FIRST LIMIT 5";
    // With setTextOrderKey on, a column in setColumns' first list is ordered through
    // order_key(...). SelfCompanyID, a number column, only gets its null order.
    QTest::newRow("a whole result's order by a table's text column sorts by its key")
        << "SELECT a FROM t AS S ORDER BY S.[SupplierID], S.[SelfCompanyID] DESC, S.SupplierName DESC"
        << "SELECT a FROM t AS S ORDER BY order_key(S.SupplierID) NULLS FIRST, S.SelfCompanyID "
           "DESC NULLS LAST, order_key(S.SupplierName) DESC NULLS LAST";
    // Under TOP, DISTINCT, or an unqualified name that may be an output column, the column is
    // ordered as itself and gets only its null order.
    QTest::newRow("a limited order keeps its texts, for the index that serves it")
        << "SELECT TOP 2 a FROM t AS S ORDER BY S.SupplierID"
        << "SELECT a FROM t AS S ORDER BY S.SupplierID NULLS FIRST LIMIT 2";
    QTest::newRow("so does an order of distinct rows")
        << "SELECT DISTINCT S.SupplierID FROM t AS S ORDER BY S.SupplierID"
        << "SELECT DISTINCT S.SupplierID FROM t AS S ORDER BY S.SupplierID NULLS FIRST";
    QTest::newRow("and a name that may be an output column's")
        << "SELECT a FROM t ORDER BY SupplierID" << "SELECT a FROM t ORDER BY SupplierID NULLS FIRST";
    // A window's ORDER BY also gets NULLS FIRST, and an order that already names its nulls is left
    // alone.
    QTest::newRow("nulls in a window's order, and an order that names them")
        << "SELECT ROW_NUMBER() OVER (ORDER BY Note ASC) FROM t ORDER BY Note NULLS LAST"
        << "SELECT ROW_NUMBER() OVER (ORDER BY Note ASC NULLS FIRST) FROM t ORDER BY Note NULLS LAST";
}

void tst_Postgres::translates()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    PostgresDialect dialect;
    // First list: text columns; second list: number columns. All names are lower case, as the
    // dialect compares them.
    dialect.setColumns({QStringLiteral("supplierid"), QStringLiteral("suppliername")},
                       {QStringLiteral("selfcompanyid")});
    dialect.setPrimaryKeys(
        {{QStringLiteral("bf_product"), QStringLiteral("productid")},
         {QStringLiteral("or_detailoutorder"), QStringLiteral("orderid, itemno")}});
    dialect.setNeverNullColumns(
        {QStringLiteral("productid"), QStringLiteral("orderid"), QStringLiteral("itemno")});
    // Turns on the order_key rewrite that the whole-result ordering row checks.
    dialect.setTextOrderKey(true);
    QCOMPARE(dialect.translate(sql), expected);
}

void tst_Postgres::numbersTheMarkers()
{
    // Only "?" outside single quotes and double-quoted names is numbered, in order of appearance:
    // $1, $2, $3.
    QCOMPARE(PostgresDialect::numberedMarkers(
                 QStringLiteral("UPDATE t SET a = ?, b = '?' WHERE \"c?\" = ? AND d = ?")),
             QStringLiteral("UPDATE t SET a = $1, b = '?' WHERE \"c?\" = $2 AND d = $3"));
}

void tst_Postgres::init()
{
    // The dialect-only tests return before the server check, so they run even without a server.
    if (QByteArray(QTest::currentTestFunction()).startsWith("translates") ||
        QByteArray(QTest::currentTestFunction()) == "numbersTheMarkers")
        return;
    if (TestServerAddress().isEmpty())
        QSKIP("no test server (the test command starts one)");
    m_db = std::make_unique<TestDatabase>();
}

void tst_Postgres::cleanup()
{
    Engine::setLockWait(5000);
    m_db.reset();
}

void tst_Postgres::valuesComeBackTyped()
{
    // Seeds a product through the test database before the connection under test opens.
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_Product (ProductID, ProductName, Price, MeasurementUnitID, TimeModifyFirst) "
        "VALUES ('V001', '高麗菜', 29.5, 5, '2026-03-07 10:11:12')"));
    Connection connection;
    connection.open(m_db->connectString());
    Recordset rs;
    rs.open(QStringLiteral("SELECT ProductID, Price, P.MeasurementUnitID, TimeModifyFirst, U.InActive "
                           "FROM [BF_Product] AS P INNER JOIN [BC_MeasurementUnit] AS U "
                           "ON U.MeasurementUnitID = P.MeasurementUnitID"),
            connection);
    QCOMPARE(rs.fieldName(0), QStringLiteral("ProductID"));
    QCOMPARE(rs.value(QStringLiteral("ProductID")), QVariant(QStringLiteral("V001")));
    QCOMPARE(rs.value(1), QVariant(29.5));
    // The unit ID is compared through toLongLong, which leaves its integer width open. U.InActive
    // comes back as the boolean false.
    QCOMPARE(rs.value(2).toLongLong(), 5);
    QCOMPARE(rs.value(3).toDateTime(), QDateTime(QDate(2026, 3, 7), QTime(10, 11, 12)));
    QCOMPARE(rs.value(4), QVariant(false));
    // Bound values go in as the embedded engine takes them: texts without trailing blanks.
    QCOMPARE(connection.executeBound(QStringLiteral("UPDATE [BF_Product] SET ProductName = ?, "
                                                    "TimeModifyLast = ? WHERE ProductID = ?"),
                                     {QStringLiteral("菜 "), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)),
                                      QStringLiteral("v001")}),
             1);
    QCOMPARE(connection.query(QStringLiteral("SELECT ProductName FROM [BF_Product]")).cells.value(0),
             QVariant(QStringLiteral("菜")));
    // A column the schema writes in capitals comes back so, and a record's update names it so.
    Recordset user;
    user.open(QStringLiteral("SELECT * FROM [BF_User]"), connection);
    // fieldIndex finds "pwd" whatever its case, and fieldName gives it back in the schema's
    // capitals.
    QCOMPARE(user.fieldName(user.fieldIndex(QStringLiteral("pwd"))), QStringLiteral("PWD"));
}

void tst_Postgres::textComparesWithoutCaseOrTrailingBlanks()
{
    // modConn's shared connection is opened on the test database and closed before the
    // duplicate-key insert, which opens its own.
    QVERIFY(modConn::OpenConnection());
    modConn::ExecuteCommand(QStringLiteral("INSERT INTO [BF_Customer] (CustomerID, CustomerName) "
                                           "VALUES ('c001', 'apple'), ('C002', 'Banana'), ('b003', 'cherry')"));
    // 'C001  ' finds 'c001', so both case and trailing blanks are ignored. LIKE 'B%' matches only
    // Banana, and in descending order C002 sorts above c001 and b003.
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT CustomerName FROM [BF_Customer] WHERE CustomerID = 'C001  '")),
             QStringLiteral("apple"));
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [BF_Customer] WHERE CustomerName LIKE 'B%'")), 1);
    QCOMPARE(modDB::GetString(QStringLiteral("SELECT TOP 1 CustomerID FROM [BF_Customer] ORDER BY CustomerID DESC")),
             QStringLiteral("C002"));
    // The three names differ by more than case, so grouping keeps three groups.
    QCOMPARE(modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM (SELECT UPPER(CustomerName) AS N FROM "
                                           "[BF_Customer] GROUP BY CustomerName) AS G")),
             3);
    modConn::CloseConnection();
    // A key that differs only in case is the same key.
    QVERIFY_THROWS_EXCEPTION(DbError, modConn::ExecuteCommand(QStringLiteral(
                                          "INSERT INTO [BF_Customer] (CustomerID) VALUES ('C001')")));
}

// The server's quantity texts are the program's own, for any quantity and rounding.
void tst_Postgres::quantityTextsMatchTheEmbeddedEngine()
{
    // A fixed seed makes the 200 random quantities the same on every run. Each is rounded to six
    // decimals, so the six-decimal text sent to the server carries the value QuantityText is
    // given.
    QRandomGenerator random(7);
    // Chosen edge values: zero, both signs, halves, a small binary fraction, and values just under
    // a whole number.
    QList<double> quantities = {0, 1, -1, 0.5, -0.5, 0.03125, 12.99999, 15.9999, -0.0625, 1234.5678};
    for (int i = 0; i < 200; ++i)
        quantities << std::round((random.generateDouble() * 400 - 200) * 1e6) / 1e6;
    Connection connection;
    connection.open(m_db->connectString());
    for (int digits : {0, 1, 2}) {
        // Every rounding of 0, 1 and 2 digits is tried. GetFinalQty for unit 5 must match
        // cattyTaelText with the "/" separator and that many digits.
        connection.execute(QStringLiteral("UPDATE [SS_SystemSetting] SET RoundLengthQty = %1").arg(digits));
        for (double qty : quantities) {
            const QString value = QString::number(qty, 'f', 6);
            const ResultTable t = connection.query(
                QStringLiteral("SELECT dbo.GetFinalQty(%1, 5), dbo.GetFinalQty(%1, 1), "
                               "dbo.FORMAT(%1, '###,##0')").arg(value));
            QCOMPARE(t.cells.value(0).toString(), QuantityText::cattyTaelText(qty, QStringLiteral("/"), digits));
            // Unit 1 must match plainNumber with 4, and FORMAT with '###,##0' must match
            // groupedWhole.
            QCOMPARE(t.cells.value(1).toString(), QuantityText::plainNumber(qty, 4));
            QCOMPARE(t.cells.value(2).toString(), QuantityText::groupedWhole(qty));
        }
    }
}

void tst_Postgres::aWriterWaitsBoundedThenHearsBusy()
{
    // other holds an open transaction, so mine has to wait for the lock. With the wait set to 300
    // it must give up with DatabaseBusy; cleanup puts the wait back to 5000.
    Connection other;
    other.open(m_db->connectString());
    other.beginTransaction();
    Engine::setLockWait(300);
    Connection mine;
    mine.open(m_db->connectString());
    try {
        mine.beginTransaction();
        QFAIL("the second writer was let in");
    } catch (const DbError &e) {
        QCOMPARE(e.number(), DbError::DatabaseBusy);
    }
    // After the rollback the lock is free, and the same connection can begin again.
    other.rollbackTransaction();
    mine.beginTransaction(); // and once the first is done, it goes on
    mine.commitTransaction();
}

void tst_Postgres::readOnlyDatabaseSaysSo()
{
    Connection connection;
    connection.open(m_db->connectString());
    // Makes the session read-only, so the update must fail with DatabaseReadOnly.
    connection.execute(QStringLiteral("SET default_transaction_read_only = on"));
    try {
        connection.execute(QStringLiteral("UPDATE [SS_SystemSetting] SET RoundLengthQty = 1"));
        QFAIL("a read-only database took a write");
    } catch (const DbError &e) {
        QCOMPARE(e.number(), DbError::DatabaseReadOnly);
    }
}

void tst_Postgres::aDroppedConnectionIsMadeAgain()
{
    Connection connection;
    connection.open(m_db->connectString());
    // pg_backend_pid gives the server process behind connection, and terminating it from other
    // drops that connection.
    const qint64 pid = connection.query(QStringLiteral("SELECT pg_backend_pid()")).cells.value(0).toLongLong();
    Connection other;
    other.open(m_db->connectString());
    other.query(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
    // A read goes on, on a connection made anew.
    QCOMPARE(connection.query(QStringLiteral("SELECT COUNT(*) FROM [BF_User]")).cells.value(0).toLongLong(), 1);
    // A write is never sent twice: it is told the server went away, and the next one works.
    const qint64 again = connection.query(QStringLiteral("SELECT pg_backend_pid()")).cells.value(0).toLongLong();
    // Drops the newly made backend too, so the next write meets a dropped connection.
    other.query(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(again));
    try {
        connection.execute(QStringLiteral("UPDATE [SS_SystemSetting] SET RoundLengthQty = 1"));
        QFAIL("a write on a dropped connection was said to be done");
    } catch (const DbError &e) {
        QCOMPARE(e.number(), DbError::ServerUnreachable);
    }
    connection.close();
    // After a reopen the write works. It updates one row, since this UPDATE has no WHERE and
    // SS_SystemSetting holds one row.
    connection.open(m_db->connectString());
    QCOMPARE(connection.execute(QStringLiteral("UPDATE [SS_SystemSetting] SET RoundLengthQty = 1")), 1);
}

// A statement that works seconds toward its first row asks its reader meanwhile; stopped, it is
// cancelled on the server, gives no rows and no failure, and the connection goes on as it was.
void tst_Postgres::aReaderStopsAStatementBeforeItsFirstRow()
{
    // The test expects this reader to be asked three times and to receive no rows.
    StoppingReader reader(3);
    Connection connection;
    connection.open(m_db->connectString());
    const QString pid = QStringLiteral("SELECT pg_backend_pid()");
    const qint64 before = connection.query(pid).cells.value(0).toLongLong();
    QElapsedTimer timer;
    timer.start();
    // Counting a cross join of 20000 by 20000 rows takes far longer than a second, so finishing
    // under 1000 ms shows the statement was cancelled.
    connection.read(QStringLiteral("SELECT COUNT(*) FROM generate_series(1, 20000) AS A "
                                   "CROSS JOIN generate_series(1, 20000) AS B"),
                    reader);
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(reader.asked, 3);
    QCOMPARE(reader.rows, 0);
    // The backend pid is unchanged afterwards, so the cancel neither dropped nor remade the
    // connection.
    QCOMPARE(connection.query(pid).cells.value(0).toLongLong(), before);
    const ResultTable users = connection.query(QStringLiteral("SELECT COUNT(*) FROM [BF_User]"));
    QCOMPARE(users.cells.value(0).toLongLong(), 1);
}

// An order by a table's text column sorts by a key of its own: the same order as citext's,
// with nulls first, case left out, and a blank or bracket before the letters.
void tst_Postgres::textsSortWithoutCaseWhateverTheirOrderIsWritten()
{
    // Apple, apple and APPLE differ only in case, so they tie and fall back to CustomerID, also
    // compared without case: C3, c4, C5.
    m_db->exec(QStringLiteral(
        "INSERT INTO BF_Customer (CustomerID, CustomerName) VALUES ('C5', 'Apple'), "
        "('c4', 'apple'), ('C3', 'APPLE'), ('C1', 'Zed'), ('c2', '_under'), ('C6', '[x'), "
        "('C7', 'banana'), ('C8', 'B'), ('C9', 'Banana2'), ('C10', '香蕉'), ('C11', NULL)"));
    // NULL first, then "[" and "_" before the letters, the three apples by ID, then B, banana,
    // Banana2 and Zed, and the name in other script last.
    const QStringList expected = {QStringLiteral("C11"), QStringLiteral("C6"),
                                  QStringLiteral("c2"),  QStringLiteral("C3"),
                                  QStringLiteral("c4"),  QStringLiteral("C5"),
                                  QStringLiteral("C8"),  QStringLiteral("C7"),
                                  QStringLiteral("C9"),  QStringLiteral("C1"),
                                  QStringLiteral("C10")};
    Connection connection;
    connection.open(m_db->connectString());
    // The same order must hold whether the columns are written with the table alias or without it.
    for (const char *order : {"C.CustomerName, C.CustomerID", "CustomerName, CustomerID"}) {
        const ResultTable t = connection.query(
            QStringLiteral("SELECT C.CustomerID FROM [BF_Customer] AS C ORDER BY ") +
            QLatin1String(order));
        QStringList ids;
        for (const QVariant &id : t.cells)
            ids << id.toString();
        QCOMPARE(ids, expected);
    }
}

QTEST_MAIN(tst_Postgres)
#include "tst_postgres.moc"
