// Stock and open-order views, a document list's first page and count, Find's first page and the
// delivery's customer picker on the data set of a busy distributor, through the program's data
// layer against the same translated SQL run on a raw connection with the server functions.
// Usage: bench_views [FILE]   (FILE from: verdalo-db generate FILE --years 5)
#include "data/Connection.h"
#include "data/PagedStatement.h"
#include "data/Recordset.h"
#include "data/SqliteEngine.h"
#include "data/SqliteDialect.h"
#include "units/ServerQuantityFunctions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

#include <cstdio>

namespace {

double rawMs(sqlite3 *db, const QString &sql)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * 2), &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "does not prepare: %s\n  %s\n", sqlite3_errmsg(db), qPrintable(sql));
        std::exit(1);
    }
    const int columns = sqlite3_column_count(stmt);
    qint64 sink = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < columns; ++c)
            sink += sqlite3_column_type(stmt, c);
    sqlite3_finalize(stmt);
    return timer.nsecsElapsed() / 1e6 + (sink < 0 ? 1 : 0);
}

double recordsetMs(Connection &connection, const QString &sql)
{
    QElapsedTimer timer;
    timer.start();
    Recordset rs;
    rs.open(sql, connection);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/busy5.db");
    if (!QFile::exists(path)) {
        std::fprintf(stderr, "no data set at %s: make one with verdalo-db generate FILE --years 5\n",
                     qPrintable(path));
        return 2;
    }
    modSystem_TORVO::RegisterServerFunctions();
    Connection connection;
    connection.open(QStringLiteral("Data Source=sqlite:") + path);
    // The raw connection has the server functions too: a view or list that calls them runs.
    SqliteEngine engine;
    engine.open(ConnectInfo::parse(QStringLiteral("Data Source=sqlite:") + path));
    sqlite3 *raw = engine.handle();

    const ResultTable one = connection.query(QStringLiteral("SELECT ProductID, SupplierID FROM [BF_Product] LIMIT 1"));
    const QString product = one.cells.value(0).toString(), supplier = one.cells.value(1).toString();
    const PagedStatement deliveries(QStringLiteral(
        "SELECT H.OrderID + '[' + dbo.FORMAT(H.OrderDate, 'yyyy/mm/dd') + ']' +  "
        "CASE H.Active WHEN 0 THEN '（作廢）' ELSE '' END AS ListField, H.OrderID AS BoundColumn "
        "FROM [OR_HeadOutOrder] AS H INNER JOIN [OR_DetailOutOrder] AS D "
        "ON H.OrderID = D.OrderID GROUP BY H.OrderID, H.OrderDate, H.Active ORDER BY H.OrderID "));
    const PagedStatement find(QStringLiteral(
        "SELECT H.OrderID AS 單據代碼, dbo.FORMAT(H.OrderDate, 'yyyy/mm/dd') AS 單據日期, "
        "C.CustomerName AS 客戶名稱, CASE H.Active WHEN 0 THEN '作廢' ELSE '' END AS 作廢, "
        "H.Note AS 單據備註 FROM [BF_Customer] AS C INNER JOIN [OR_HeadOutOrder] AS H "
        "ON C.CustomerID = H.CustomerID ORDER BY H.OrderID "));
    const struct { const char *name; QString sql; double target; } cases[] = {
        {"delivery list, first page", deliveries.first(200), 5},
        {"delivery list, the page of the last", deliveries.last(200), 5},
        {"delivery list, count", deliveries.count(), 100},
        {"delivery Find, first page", find.first(200), 5},
        {"delivery customer picker (open orders)",
         QStringLiteral("SELECT C.CustomerID AS 客戶代碼, C.CustomerName AS 客戶名稱, "
                        "COUNT(H.OrderID) AS 訂單筆數 FROM [BF_Customer] AS C LEFT JOIN "
                        "[V_CustomerOrderInCustomer] AS H ON C.CustomerID = H.CustomerID "
                        "GROUP BY C.CustomerID, C.CustomerName ORDER BY C.CustomerID "), 5},
        {"VSM_ProductStock, all products", QStringLiteral("SELECT * FROM [VSM_ProductStock] "), 300},
        {"VSM_ProductStock, one product", QStringLiteral("SELECT * FROM [VSM_ProductStock] WHERE (ProductID = '%1') ").arg(product), 5},
        {"V_CustomerOrderInSupplierPrdtGroup, one supplier",
         QStringLiteral("SELECT * FROM [V_CustomerOrderInSupplierPrdtGroup] WHERE (SupplierID = '%1') ").arg(supplier), 50},
    };
    SqliteDialect dialect;
    for (const auto &c : cases) {
        recordsetMs(connection, c.sql); // warm the page cache
        // Best of a few runs: one run of a sub-millisecond query is mostly scheduling noise.
        double ours = 1e300, direct = 1e300;
        for (int run = 0; run < 5; ++run) {
            ours = qMin(ours, recordsetMs(connection, c.sql));
            direct = qMin(direct, rawMs(raw, dialect.translate(c.sql)));
        }
        std::printf("%-52s data layer %8.1f ms  sqlite3 %8.1f ms  ratio %.2f  (target <= %.0f ms, ratio <= 1.2)\n",
                    c.name, ours, direct, ours / qMax(direct, 0.001), c.target);
    }
    engine.close();
    return 0;
}
