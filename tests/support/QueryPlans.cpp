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
    for (int row = 0; row < table.rowCount(); ++row)
        steps.append({table.cells.at(row * table.columnCount() + 1).toInt(),
                      table.cells.at(row * table.columnCount() + 3).toString()});
    return steps;
}

QString planText(const QVector<Step> &steps)
{
    QStringList details;
    for (const Step &step : steps)
        details << step.detail;
    return details.join(QStringLiteral(" | "));
}

} // namespace QueryPlans
