#include "data/PostgresEngine.h"

#include <QStringDecoder>

#include <libpq-fe.h>

#include <memory>

// The rows handed over straight from the server's result: no table of values between.
void PostgresEngine::read(const QString &sql, RowReader &reader)
{
    const std::unique_ptr<PGresult, void (*)(PGresult *)> result(
        runReading(sql, {},
                   [&reader](int rows) {
                       reader.fetching(rows);
                       return !reader.stopped();
                   }),
        PQclear);
    if (!result)
        return;
    const ResultTable heads = headsOf(result.get(), sql);
    reader.columns(heads.names, heads.kinds);
    const int columns = heads.columnCount();
    QVector<FieldValue> fields(columns);
    QVector<QString> texts(columns); // each column's text of the row, its room kept
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const int rows = PQntuples(result.get());
    for (int r = 0; r < rows && !reader.stopped(); ++r) {
        for (int c = 0; c < columns; ++c) {
            FieldValue &field = fields[c];
            if (!isText(result.get(), r, c, field))
                continue;
            const int length = PQgetlength(result.get(), r, c);
            QString &text = texts[c];
            text.resize(length); // UTF-16 never takes more units than UTF-8 takes bytes
            QChar *end = utf8.appendToBuffer(
                text.data(), QByteArrayView(PQgetvalue(result.get(), r, c), length));
            field.text = QStringView(text.constData(), end - text.constData());
        }
        reader.row(fields.constData());
    }
}
