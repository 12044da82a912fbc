#include "tests/support/TableFigures.h"

#include "data/Connection.h"
#include "tests/support/TestDatabase.h"

namespace {

struct Table
{
    QString name;
    QStringList numbers;
};

QList<Table> fileTables(Connection &connection)
{
    QList<Table> tables;
    const ResultTable names = connection.query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
        "ORDER BY name"));
    for (const QVariant &name : names.cells) {
        const ResultTable columns = connection.query(
            QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {name});
        Table table{name.toString(), {}};
        for (int c = 0; c < columns.rowCount(); ++c) {
            const QString type = columns.cells.at(c * 2 + 1).toString().toUpper();
            if (type.contains(QLatin1String("INT")) || type.contains(QLatin1String("DEC"))
                || type.contains(QLatin1String("BIT")) || type.contains(QLatin1String("REAL")))
                table.numbers << columns.cells.at(c * 2).toString();
        }
        tables << table;
    }
    return tables;
}

QList<Table> serverTables(Connection &connection)
{
    QList<Table> tables;
    const ResultTable names = connection.query(QStringLiteral(
        "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() ORDER BY tablename"));
    for (const QVariant &name : names.cells) {
        const ResultTable columns = connection.query(
            QStringLiteral("SELECT column_name FROM information_schema.columns "
                           "WHERE table_schema = current_schema() AND table_name = ? AND "
                           "data_type IN ('integer', 'smallint', 'bigint', 'numeric') "
                           "ORDER BY ordinal_position"),
            {name});
        Table table{name.toString(), {}};
        for (const QVariant &column : columns.cells)
            table.numbers << column.toString();
        tables << table;
    }
    return tables;
}

} // namespace

QStringList TableFigures(const QString &database)
{
    const bool server = database.startsWith(QLatin1String("postgres"), Qt::CaseInsensitive);
    Connection connection;
    connection.open(server ? ConnectStringFor(database)
                           : QStringLiteral("Data Source=sqlite:") + database);
    QStringList figures;
    for (const Table &table : server ? serverTables(connection) : fileTables(connection)) {
        QString select = QStringLiteral("SELECT COUNT(*)");
        for (const QString &column : table.numbers)
            select += (server ? QStringLiteral(", SUM([%1])") : QStringLiteral(", TOTAL([%1])"))
                          .arg(column);
        const ResultTable row =
            connection.query(select + QStringLiteral(" FROM [%1]").arg(table.name));
        QStringList values;
        for (const QVariant &value : row.cells)
            values << value.toString();
        figures << table.name + QStringLiteral(": ") + values.join(QLatin1Char(' '));
    }
    connection.close();
    return figures;
}
