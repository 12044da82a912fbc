/*
 * Gives FieldValue its QVariant form, and gives engines a read that runs the whole query first and
 * then hands the reader each row as pointers into the table's cells.
 */
#include "data/Engine.h"

QVariant FieldValue::toVariant() const
{
    switch (type) {
    case Type::Integer:
        return QVariant(qlonglong(integer));
    case Type::Real:
        return QVariant(real);
    case Type::Text:
        return QVariant(text.toString());
    case Type::Other:
        return other ? *other : QVariant();
    case Type::Null:
        break;
    }
    return QVariant();
}

void Engine::read(const QString &sql, RowReader &reader)
{
    // The callback reports the rows fetched and returns false once the reader has stopped, which
    // ends the query early.
    const ResultTable table = query(sql, {}, [&reader](int rows) {
        reader.fetching(rows);
        return !reader.stopped();
    });
    reader.columns(table.names, table.kinds);
    const int columns = table.columnCount();
    QVector<FieldValue> fields(columns);
    for (int r = 0; r < table.rowCount() && !reader.stopped(); ++r) {
        for (int c = 0; c < columns; ++c) {
            fields[c].type = FieldValue::Type::Other;
            // These pointers point into the local table, so they hold only for the duration of the
            // row call.
            fields[c].other = &table.cells.at(qsizetype(r) * columns + c);
        }
        reader.row(fields.constData());
    }
}
