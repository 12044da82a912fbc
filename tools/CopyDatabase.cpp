#include "tools/CopyDatabase.h"

#include "base/DbError.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "tools/BatchInsert.h"
#include "tools/NewDatabase.h"

#include <QFileInfo>

#include <cmath>
#include <cstdio>

namespace {

const QLatin1String Source("verdalo-db copy");

[[noreturn]] void refuse(const QString &message) { throw DbError(DbError::CommandFailed, message, Source); }

// The target's tables and their columns, as the server names them.
QMap<QString, QStringList> targetTables(Connection &target)
{
    const ResultTable rows = target.query(QStringLiteral(
        "SELECT table_name, column_name FROM information_schema.columns AS C WHERE table_schema = "
        "current_schema() AND EXISTS (SELECT 1 FROM information_schema.tables AS T WHERE "
        "T.table_schema = C.table_schema AND T.table_name = C.table_name AND T.table_type = 'BASE TABLE') "
        "ORDER BY table_name, ordinal_position"));
    QMap<QString, QStringList> tables;
    for (int r = 0; r < rows.rowCount(); ++r)
        tables[rows.cells.at(r * 2).toString()] << rows.cells.at(r * 2 + 1).toString();
    return tables;
}

// Rows and the sum of every number column, to be the same on both sides.
QList<double> fingerprint(Connection &connection, const QString &table, const QStringList &numbers)
{
    QString sql = QStringLiteral("SELECT COUNT(*)");
    for (const QString &column : numbers)
        sql += QStringLiteral(", SUM([%1])").arg(column);
    const ResultTable t = connection.query(sql + QStringLiteral(" FROM [%1]").arg(table));
    QList<double> values;
    for (const QVariant &v : t.cells)
        values << v.toDouble();
    return values;
}

// Kept by the server's triggers from the document lines: made anew from the copied lines in
// one grouped pass, which is far faster than one trigger upsert per copied line.
bool isStockTotals(const QString &table)
{
    return table.compare(QLatin1String("SM_ProductStockTotal"), Qt::CaseInsensitive) == 0;
}

// The file's own totals, where it has them, must add up to those made from the lines; rows
// that came to zero may stay in one and not the other, so the rows are not counted.
void checkStockTotals(Connection &source, Connection &target)
{
    if (source.query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                                    "AND name = 'SM_ProductStockTotal'")).cells.value(0).toLongLong() == 0)
        return;
    const QString sums = QStringLiteral("SELECT SUM([InQty]), SUM([OutQty]), SUM([STQty]) FROM [SM_ProductStockTotal]");
    const QList<QVariant> here = source.query(sums).cells;
    const QList<QVariant> there = target.query(sums).cells;
    for (int i = 0; i < here.size(); ++i) {
        const double a = here.at(i).toDouble(), b = there.value(i).toDouble();
        if (std::abs(a - b) > 1e-6 * qMax(1.0, std::abs(a)))
            refuse(QStringLiteral("SM_ProductStockTotal differs after the copy (column %1: %2 against %3); "
                                  "nothing was kept").arg(i + 1).arg(a, 0, 'f', 6).arg(b, 0, 'f', 6));
    }
}

} // namespace

void copyDatabase(const QString &from, const QString &to)
{
    if (isServerAddress(from) || !QFileInfo(from).isFile())
        refuse(QStringLiteral("%1 is no database file").arg(from));
    if (!isServerAddress(to))
        refuse(QStringLiteral("%1 is no server address (postgresql://host[:port]/name)").arg(to));
    Connection source;
    source.open(readingConnectStringFor(from));
    Connection target;
    try {
        target.open(connectStringFor(to));
    } catch (const DbError &) {
        createDatabase(to); // a database not made yet is made, with its seed rows
        target.open(connectStringFor(to));
    }
    QMap<QString, QStringList> tables = targetTables(target);
    if (tables.isEmpty()) {
        target.close();
        createDatabase(to);
        target.open(connectStringFor(to));
        tables = targetTables(target);
    }
    if (documentCount(target) > 0)
        refuse(QStringLiteral("%1 holds documents already; copy into an empty database").arg(to));
    target.beginTransaction();
    // Rows come over as they are, so the triggers stay off while they do; this transaction
    // turns them back on, and a failed copy keeps them on.
    for (auto it = tables.cbegin(); it != tables.cend(); ++it)
        target.executeScript(QStringLiteral("ALTER TABLE \"%1\" DISABLE TRIGGER USER").arg(it.key()));
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        const QString &table = it.key();
        target.execute(QStringLiteral("DELETE FROM [%1]").arg(table)); // the seed rows come from the file
        if (isStockTotals(table))
            continue;
        const ResultTable rows = source.query(
            QStringLiteral("SELECT [%1] FROM [%2]").arg(it.value().join(QStringLiteral("], [")), table));
        BatchInsert insert(target, table, it.value());
        const int columns = int(it.value().size());
        for (int r = 0; r < rows.rowCount(); ++r)
            insert.add(rows.cells.mid(qsizetype(r) * columns, columns));
        insert.flush();
        std::fprintf(stderr, "%s: %d rows\n", qPrintable(table), rows.rowCount());
    }
    target.executeScript(QStringLiteral("SELECT rebuild_stock_totals()"));
    for (auto it = tables.cbegin(); it != tables.cend(); ++it)
        target.executeScript(QStringLiteral("ALTER TABLE \"%1\" ENABLE TRIGGER USER").arg(it.key()));
    std::fprintf(stderr, "stock totals made from the lines\n");
    target.executeScript(QStringLiteral("SELECT sync_identities()"));
    // Counts and sums must agree before the copy is kept.
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        if (isStockTotals(it.key())) {
            checkStockTotals(source, target);
            continue;
        }
        const ResultTable kinds = target.query(QStringLiteral(
            "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
            "AND table_name = ? AND data_type IN ('integer', 'smallint', 'bigint', 'numeric')"), {it.key()});
        QStringList numbers;
        for (const QVariant &name : kinds.cells)
            numbers << name.toString();
        const QList<double> there = fingerprint(target, it.key(), numbers);
        const QList<double> here = fingerprint(source, it.key(), numbers);
        for (int i = 0; i < here.size(); ++i)
            if (std::abs(here.at(i) - there.value(i)) > 1e-6 * qMax(1.0, std::abs(here.at(i))))
                refuse(QStringLiteral("%1 differs after the copy (%2: %3 against %4); nothing was kept")
                           .arg(it.key(), i == 0 ? QStringLiteral("rows") : numbers.at(i - 1))
                           .arg(here.at(i), 0, 'f', 6).arg(there.value(i), 0, 'f', 6));
    }
    target.commitTransaction();
    target.executeScript(QStringLiteral("ANALYZE"));
    std::fprintf(stderr, "%lld documents copied; every table's rows and sums agree\n",
                 documentCount(target));
}
