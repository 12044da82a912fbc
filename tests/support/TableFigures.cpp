#include "tests/support/TableFigures.h"

#include "data/Connection.h"

QStringList TableFigures(const QString &path)
{
    Connection connection;
    connection.open(QStringLiteral("Data Source=sqlite:") + path);
    QStringList figures;
    const ResultTable tables = connection.query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
        "ORDER BY name"));
    for (const QVariant &table : tables.cells) {
        const ResultTable columns = connection.query(
            QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
        QString select = QStringLiteral("SELECT COUNT(*)");
        for (int c = 0; c < columns.rowCount(); ++c) {
            const QString type = columns.cells.at(c * 2 + 1).toString().toUpper();
            if (type.contains(QLatin1String("INT")) || type.contains(QLatin1String("DEC"))
                || type.contains(QLatin1String("BIT")) || type.contains(QLatin1String("REAL")))
                select += QStringLiteral(", TOTAL([%1])").arg(columns.cells.at(c * 2).toString());
        }
        const ResultTable row = connection.query(select + QStringLiteral(" FROM [%1]")
                                                              .arg(table.toString()));
        QStringList values;
        for (const QVariant &value : row.cells)
            values << value.toString();
        figures << table.toString() + QStringLiteral(": ") + values.join(QLatin1Char(' '));
    }
    connection.close();
    return figures;
}
