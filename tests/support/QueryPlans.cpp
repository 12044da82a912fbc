/*
 * Gathers what the program asked of the database and how each engine plans it. tracedStatements
 * pulls the SQL out of a trace file. plan and serverPlan turn an engine's plan into a flat list of
 * Steps, where each Step names its parent by step number. sortsEveryRowForAPage and planText read
 * such a list. Each plan call opens its own Connection on the path or connect string it is given.
 */
#include "tests/support/QueryPlans.h"

#include "data/Connection.h"

#include <QFile>

namespace QueryPlans {

QStringList tracedStatements(const QString &traceFile)
{
    QFile file(traceFile);
    QStringList statements;
    if (!file.open(QIODevice::ReadOnly))
        return statements;
    // A trace line has tab-separated fields, with "SQL" in the second field and the statement in
    // the third. Shorter lines and other kinds of line are skipped.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() >= 3 && parts.at(1) == QLatin1String("SQL"))
            statements << parts.at(2);
    }
    return statements;
}

QVector<Step> plan(const QString &databasePath, const QString &sql)
{
    Connection connection;
    connection.open(QStringLiteral("Data Source=") + databasePath);
    const ResultTable table = connection.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    QVector<Step> steps;
    // Cells are laid out row by row, so row r's column c is at r × columnCount + c. The second
    // column gives the parent and the fourth gives the detail.
    for (int row = 0; row < table.rowCount(); ++row)
        steps.append({table.cells.at(row * table.columnCount() + 1).toInt(),
                      table.cells.at(row * table.columnCount() + 3).toString()});
    return steps;
}

QVector<Step> serverPlan(const QString &connectString, const QString &sql)
{
    Connection connection;
    connection.open(connectString);
    // With sequential scans and sorts priced out, the server takes an index wherever one can
    // serve.
    connection.executeScript(QStringLiteral("SET enable_seqscan = off; SET enable_sort = off"));
    const ResultTable table = connection.query(QStringLiteral("EXPLAIN ") + sql);
    QVector<Step> steps;
    QVector<std::pair<qsizetype, int>> open; // indent and step number of the nodes above
    for (int row = 0; row < table.rowCount(); ++row) {
        const QString line = table.cells.at(row).toString();
        const qsizetype arrow = line.indexOf(QLatin1String("->  "));
        // In the EXPLAIN text the first line is the root node. After that, only lines with "->  "
        // start a node; the rest are details of the node above.
        if (row > 0 && arrow < 0)
            continue; // a node's details
        const qsizetype indent = arrow < 0 ? 0 : arrow;
        // Nodes at the same or a deeper indent are finished, so the nearest open node left is the
        // parent. Example: "Limit" becomes step 1 (parent 0). "  ->  Sort" at indent 2 becomes
        // step 2 (parent 1). "        ->  Seq Scan" at indent 8 becomes step 3 (parent 2).
        while (!open.isEmpty() && open.last().first >= indent)
            open.removeLast();
        const QString node = line.mid(arrow < 0 ? 0 : arrow + 4).trimmed();
        steps.append({open.isEmpty() ? 0 : open.last().second,
                      node.left(node.indexOf(QLatin1String("  (cost")))});
        open.append({indent, int(steps.size())});
    }
    return steps;
}

bool sortsEveryRowForAPage(const QVector<Step> &steps)
{
    // The lambda recurses by taking itself as an argument. Step numbers start at 1, so the child
    // at index i is step i + 1.
    const auto under = [&](int parent, auto &&self) -> bool { // a limit below step parent
        for (int i = 0; i < steps.size(); ++i)
            if (steps.at(i).parent == parent &&
                (steps.at(i).detail.startsWith(QLatin1String("Limit")) || self(i + 1, self)))
                return true;
        return false;
    };
    for (int i = 0; i < steps.size(); ++i) {
        if (!steps.at(i).detail.startsWith(QLatin1String("Sort")))
            continue;
        const int parent = steps.at(i).parent;
        // A Sort counts only when its parent step is a Limit and no Limit lies anywhere beneath
        // it. Limit → Sort → Seq Scan gives true, while Limit → Sort → Limit → Index Scan does not
        // count that Sort.
        if (parent > 0 && steps.at(parent - 1).detail.startsWith(QLatin1String("Limit")) &&
            !under(i + 1, under))
            return true;
    }
    return false;
}

QString planText(const QVector<Step> &steps)
{
    QStringList details;
    for (const Step &step : steps)
        details << step.detail;
    return details.join(QStringLiteral(" | "));
}

} // namespace QueryPlans
