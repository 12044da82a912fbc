/*
 * Brings an existing database up to the current schema in place. It reads every schema object into
 * a map keyed "kind name", runs the engine's functions and stock-totals scripts, adds or remakes
 * the indexes and statistics found in the tables script, and drops and remakes the views. It then
 * reads the objects again and reports what differs. Both snapshots come from SchemaObjects through
 * key(), so they compare key for key. When the stock-totals table or one of its triggers is new,
 * the totals are rebuilt from document lines. Everything runs in one transaction, rolled back when
 * nothing changed or anything throws.
 */
#include "data/SchemaUpgrade.h"

#include "data/Connection.h"
#include "data/Schema.h"

#include <QRegularExpression>

namespace modSchema {

namespace {

// One row of (kind, name, definition) per object in the current schema, three columns as
// SchemaObjects expects. A table's definition is its column list as "name type, ...". A function
// is named by its full signature, so overloads get distinct keys. Functions owned by an extension
// (pg_depend deptype 'e') and internal triggers are left out.
const char PostgresObjects[] = R"(
SELECT 'table', c.relname,
       (SELECT string_agg(a.attname || ' ' || format_type(a.atttypid, a.atttypmod), ', ' ORDER BY a.attnum)
        FROM pg_attribute AS a WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped)
FROM pg_class AS c WHERE c.relnamespace = CAST(current_schema() AS regnamespace) AND c.relkind = 'r'
UNION ALL
SELECT 'index', indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema()
UNION ALL
SELECT 'view', viewname, definition FROM pg_views WHERE schemaname = current_schema()
UNION ALL
SELECT 'trigger', t.tgname, pg_get_triggerdef(t.oid)
FROM pg_trigger AS t INNER JOIN pg_class AS c ON c.oid = t.tgrelid
WHERE NOT t.tgisinternal AND c.relnamespace = CAST(current_schema() AS regnamespace)
UNION ALL
SELECT 'function', CAST(CAST(p.oid AS regprocedure) AS text), pg_get_functiondef(p.oid)
FROM pg_proc AS p
WHERE p.pronamespace = CAST(current_schema() AS regnamespace) AND p.prokind = 'f'
  AND NOT EXISTS (SELECT 1 FROM pg_depend AS d WHERE d.objid = p.oid AND d.deptype = 'e')
UNION ALL
SELECT 'statistics', s.stxname, pg_get_statisticsobjdef(s.oid) FROM pg_statistic_ext AS s
WHERE s.stxnamespace = CAST(current_schema() AS regnamespace))";

// The same three columns from sqlite_master. Rows with no stored SQL, such as automatic indexes,
// are skipped, and so are the engine's own sqlite_ objects.
const char SqliteObjects[] =
    "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%'";

// The embedded file's totals made anew from every counting line, as the server's function does.
const char SqliteRebuildStockTotals[] = R"(
DELETE FROM SM_ProductStockTotal;
INSERT INTO SM_ProductStockTotal (ProductID, MeasurementUnitID, InQty, OutQty, STQty)
SELECT L.ProductID, L.MeasurementUnitID, ROUND(SUM(L.InQty), 6), ROUND(SUM(L.OutQty), 6),
       ROUND(SUM(L.STQty), 6)
FROM (
    SELECT D.ProductID, IFNULL(D.MeasurementUnitID, 0) AS MeasurementUnitID,
           ROUND(IFNULL(D.Qty, 0), 6) AS InQty, 0 AS OutQty, 0 AS STQty
    FROM OR_DetailInStock AS D
    INNER JOIN OR_HeadInStock AS H ON H.OrderID = D.OrderID AND H.Active = 1
    WHERE D.ProductID IS NOT NULL
    UNION ALL
    SELECT D.ProductID, IFNULL(D.MeasurementUnitID, 0), 0, ROUND(IFNULL(D.Qty, 0), 6), 0
    FROM OR_DetailOutOrder AS D
    INNER JOIN OR_HeadOutOrder AS H ON H.OrderID = D.OrderID AND H.Active = 1
    WHERE D.ProductID IS NOT NULL
    UNION ALL
    SELECT D.ProductID, IFNULL(D.MeasurementUnitID, 0), 0, 0, ROUND(IFNULL(D.STQty, 0), 6)
    FROM OR_DetailStockTaking AS D
    INNER JOIN OR_HeadStockTaking AS H ON H.OrderID = D.OrderID AND H.Active = 1
    WHERE D.ProductID IS NOT NULL AND D.ItemActive = 1
) AS L
GROUP BY L.ProductID, L.MeasurementUnitID;)";

// The four scripts of one engine; SQLite has no functions script, so that member stays empty and
// UpgradeDatabase skips it.
struct EngineScripts
{
    // tables is never run whole here: only its CREATE INDEX and CREATE STATISTICS statements are
    // picked out and run one by one.
    QString tables, functions, totals, views;
};

// The engines' script names differ: the SQLite totals script is 04_stock_totals.sql, the server's
// is 02_stock_totals.sql.
EngineScripts scriptsOf(const Connection &connection)
{
    if (connection.isSqlite())
        return {Script(QStringLiteral("sqlite/01_tables.sql")), {},
                Script(QStringLiteral("sqlite/04_stock_totals.sql")),
                Script(QStringLiteral("sqlite/03_views.sql"))};
    return {Script(QStringLiteral("postgresql/01_tables.sql")),
            Script(QStringLiteral("postgresql/02_functions.sql")),
            Script(QStringLiteral("postgresql/02_stock_totals.sql")),
            Script(QStringLiteral("postgresql/03_views.sql"))};
}

// The server folds unquoted names to lower case; the embedded file keeps them as written.
QString key(const Connection &connection, const QString &kind, const QString &name)
{
    // Only the name is lowered, never the kind. For example, on the server ("index", "IX_Order")
    // gives "index ix_order", which meets the lower-case name the catalogue reports.
    return kind + QLatin1Char(' ') + (connection.isSqlite() ? name : name.toLower());
}

// An index as the server defines it, from USING on (its name and table left out): the
// script's statement is made on an empty copy of the table to read it back the same way.
QString serverIndexShape(Connection &connection, const QString &table, const QString &rest)
{
    // LIKE copies the real table's columns into an empty temporary table, and the script's index
    // is built on it, so pg_get_indexdef returns it in the same canonical form as the live one.
    // rest is everything after the table name up to the ';', e.g. "(ProductID, OrderDate)". This
    // runs inside the upgrade's transaction.
    connection.executeScript(QStringLiteral("CREATE TEMP TABLE verdalo_probe (LIKE %1); "
                                            "CREATE INDEX verdalo_probe_index ON verdalo_probe %2")
                                 .arg(table, rest));
    const QString made = connection
                             .query(QStringLiteral("SELECT pg_get_indexdef(to_regclass('pg_temp.verdalo_probe_index'))"))
                             .cells.value(0).toString();
    // Dropped at once so the next index compared can reuse the same probe names.
    connection.executeScript(QStringLiteral("DROP TABLE verdalo_probe"));
    // Cuts at " USING " so that the index and table names, which differ between probe and live
    // index, take no part in the comparison: "CREATE INDEX verdalo_probe_index ON ... USING btree
    // (productid)" becomes " USING btree (productid)".
    return made.mid(made.indexOf(QLatin1String(" USING ")));
}

// Makes the script's indexes that are missing and remakes those defined otherwise.
void upgradeIndexes(Connection &connection, const QString &tablesScript,
                    const QMap<QString, QString> &before)
{
    // Only statements spelled "CREATE INDEX name ON table ...;" are taken: group 1 is the name,
    // group 2 the table, group 3 the rest up to the semicolon.
    static const QRegularExpression statement(
        QStringLiteral(R"(CREATE INDEX (\w+)\s+ON\s+(\w+)\s*([^;]*);)"));
    for (auto it = statement.globalMatch(tablesScript); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // chopped(1) removes the ';', so written can be both run and compared with the statement
        // text SQLite keeps.
        const QString name = m.captured(1), written = m.captured(0).chopped(1);
        const auto live = before.constFind(key(connection, QStringLiteral("index"), name));
        if (live != before.cend()) {
            // SQLite compares whole statements with white space collapsed by simplified(). The
            // server compares the live definition from " USING " on with the probe's shape.
            const bool same = connection.isSqlite()
                ? live->simplified() == written.simplified()
                : live->mid(live->indexOf(QLatin1String(" USING ")))
                    == serverIndexShape(connection, m.captured(2), m.captured(3));
            if (same)
                continue;
            // The old index is dropped first because the remade one takes the same name.
            connection.executeScript(QStringLiteral("DROP INDEX %1").arg(name));
        }
        // Reached both for an index that is missing and for one just dropped because it differed.
        connection.executeScript(written);
    }
}

// Makes the script's statistics of columns together that are missing.
void upgradeStatistics(Connection &connection, const QString &tablesScript,
                       const QMap<QString, QString> &before)
{
    // Statistics are made only when missing; an existing one with the same name is never compared
    // or remade.
    static const QRegularExpression statement(QStringLiteral(R"(CREATE STATISTICS (\w+)[^;]*;)"));
    for (auto it = statement.globalMatch(tablesScript); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!before.contains(key(connection, QStringLiteral("statistics"), m.captured(1))))
            connection.executeScript(m.captured(0));
    }
}

// The script's views are remade from it, the last made dropped first; views of the shop's
// own that read them make the drop fail rather than vanish.
void remakeViews(Connection &connection, const QString &viewsScript)
{
    static const QRegularExpression view(QStringLiteral(R"(CREATE VIEW (\w+))"));
    // prepend reverses script order, so a view that reads an earlier one is dropped before it.
    QStringList names;
    for (auto it = view.globalMatch(viewsScript); it.hasNext();)
        names.prepend(it.next().captured(1));
    // IF EXISTS lets a view that is new in this script pass the drop.
    for (const QString &name : names)
        connection.executeScript(QStringLiteral("DROP VIEW IF EXISTS %1").arg(name));
    // The whole script runs once all of its views are gone.
    connection.executeScript(viewsScript);
}

// Totals not kept all along (the table or one of its triggers missing) are made anew.
bool totalsWereKept(const Connection &connection, const QMap<QString, QString> &before,
                    const QMap<QString, QString> &after)
{
    // A totals table new in this upgrade holds no kept totals, so they must be rebuilt.
    if (!before.contains(key(connection, QStringLiteral("table"), QStringLiteral("SM_ProductStockTotal"))))
        return false;
    // Any trigger present only after the upgrade whose name contains "stocktotal" in any case
    // (e.g. "trigger trg_stocktotal_in") means the totals were not maintained before.
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (it.key().startsWith(QLatin1String("trigger ")) && !before.contains(it.key())
            && it.key().contains(QLatin1String("stocktotal"), Qt::CaseInsensitive))
            return false;
    return true;
}

// Walks after for "made" and "remade" lines, then before for "removed" ones, each pass in key
// order. A view dropped and remade with the same definition produces no line.
QStringList differences(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QStringList lines;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const auto was = before.constFind(it.key());
        if (was == before.cend())
            lines << QStringLiteral("made ") + it.key();
        else if (*was != it.value())
            lines << QStringLiteral("remade ") + it.key();
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            lines << QStringLiteral("removed ") + it.key();
    return lines;
}

} // namespace

// rows.cells is flat and row-major, three cells per row, hence row * 3 + column.
QMap<QString, QString> SchemaObjects(Connection &connection)
{
    QMap<QString, QString> objects;
    const ResultTable rows = connection.query(QString::fromLatin1(
        connection.isSqlite() ? SqliteObjects : PostgresObjects));
    for (int row = 0; row < rows.rowCount(); ++row) {
        const auto cell = [&](int column) { return rows.cells.at(row * 3 + column).toString(); };
        objects.insert(key(connection, cell(0), cell(1)), cell(2));
    }
    return objects;
}

// The connection and scripts are set up before the transaction, so a failure there has nothing to
// roll back.
QStringList UpgradeDatabase(const QString &connectString)
{
    Connection connection;
    connection.open(connectString);
    const EngineScripts scripts = scriptsOf(connection);
    connection.beginTransaction();
    try {
        // The snapshot is taken inside the transaction, so it and every change are seen together.
        const QMap<QString, QString> before = SchemaObjects(connection);
        if (!scripts.functions.isEmpty())
            connection.executeScript(scripts.functions);
        // The totals script runs on every upgrade, not only when the totals were missing.
        connection.executeScript(scripts.totals);
        upgradeIndexes(connection, scripts.tables, before);
        upgradeStatistics(connection, scripts.tables, before);
        remakeViews(connection, scripts.views);
        const QMap<QString, QString> after = SchemaObjects(connection);
        // The differences are taken before any rebuild, so the rebuild's line comes last.
        QStringList done = differences(before, after);
        if (!totalsWereKept(connection, before, after)) {
            // SQLite runs the embedded rebuild statements; the server calls its
            // rebuild_stock_totals() function.
            connection.executeScript(connection.isSqlite() ? QString::fromLatin1(SqliteRebuildStockTotals)
                                                           : QStringLiteral("SELECT rebuild_stock_totals()"));
            const qint64 rows = connection.query(QStringLiteral("SELECT COUNT(*) FROM SM_ProductStockTotal"))
                                    .cells.value(0).toLongLong();
            done << QStringLiteral("stock totals made from the document lines: %1 rows").arg(rows);
        }
        // When nothing differs, the scripts' effects are rolled back, so an up-to-date database is
        // left unwritten.
        if (done.isEmpty()) {
            connection.rollbackTransaction();
        } else {
            connection.commitTransaction();
            // ANALYZE runs after the commit, outside the transaction, to refresh planner
            // statistics for the new indexes.
            connection.executeScript(QStringLiteral("ANALYZE"));
        }
        connection.close();
        return done;
    } catch (...) {
        connection.rollbackTransaction();
        throw;
    }
}

} // namespace modSchema
