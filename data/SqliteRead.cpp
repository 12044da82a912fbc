// Reading a statement's rows straight into a reader, value by value as they are stepped.
#include "data/SqliteEngine.h"

#include <sqlite3.h>

#include <memory>

namespace {

// Engine steps between looks at the reader: a statement that groups or sorts every row before
// its first one can be stopped midway, and a progress window repaints meanwhile.
constexpr int StepsBetweenLooks = 100000;

// What the progress callback gets: the reader to notify, and how many rows it has been given so
// far.
struct Looking
{
    RowReader &reader;
    int rows = 0;
};

// SQLite calls this every StepsBetweenLooks engine steps. It reports the row count to the reader,
// and a nonzero return interrupts the running statement, so sqlite3_step returns SQLITE_INTERRUPT.
int lookAtReader(void *looking)
{
    auto *look = static_cast<Looking *>(looking);
    look->reader.fetching(look->rows);
    return look->reader.stopped() ? 1 : 0;
}

} // namespace

void SqliteEngine::read(const QString &sql, RowReader &reader)
{
    ResultTable heads;
    // The statement is finalized on every way out, including a throw from the reader or from fail.
    // A null statement from start ends the read before the reader hears of any columns.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement(
        start(sql, {}, heads), sqlite3_finalize);
    sqlite3_stmt *const stmt = statement.get();
    if (!stmt)
        return;
    reader.columns(heads.names, heads.kinds);
    const int columns = heads.columnCount();
    // Both vectors are reused for every row. Text views point into SQLite's own memory, which is
    // valid only until the next step, so the reader must copy what it keeps while inside row().
    QVector<FieldValue> fields(columns);
    QVector<QVariant> blobs(columns);
    Looking looking{reader};
    sqlite3_progress_handler(m_db, StepsBetweenLooks, lookAtReader, &looking);
    // Clears the progress handler however read ends, so later statements on the handle are not
    // interrupted through a reader that is gone.
    const std::unique_ptr<sqlite3, void (*)(sqlite3 *)> lookingEnds(
        m_db, [](sqlite3 *db) { sqlite3_progress_handler(db, 0, nullptr, nullptr); });
    int rc = SQLITE_DONE;
    // A reader that stops inside row() ends the loop before another step. rc then still holds
    // SQLITE_ROW, which the final check accepts.
    while (!reader.stopped() && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            FieldValue &field = fields[c];
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                field.type = FieldValue::Type::Integer;
                field.integer = sqlite3_column_int64(stmt, c);
                break;
            case SQLITE_FLOAT:
                field.type = FieldValue::Type::Real;
                field.real = sqlite3_column_double(stmt, c);
                break;
            case SQLITE_TEXT: {
                field.type = FieldValue::Type::Text;
                const auto *text = static_cast<const QChar *>(sqlite3_column_text16(stmt, c));
                // The byte count is halved into UTF-16 units: 10 bytes make a view of 5 QChars.
                field.text = QStringView(text, sqlite3_column_bytes16(stmt, c) / 2);
                break;
            }
            case SQLITE_BLOB:
                blobs[c] = QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, c)),
                                      sqlite3_column_bytes(stmt, c));
                field.type = FieldValue::Type::Other;
                field.other = &blobs[c];
                break;
            default:
                field.type = FieldValue::Type::Null;
                break;
            }
        }
        reader.row(fields.constData());
        ++looking.rows;
    }
    // An interrupt that the reader asked for is a normal end. An interrupt without a stop still
    // goes to fail.
    if (rc == SQLITE_INTERRUPT && reader.stopped())
        return;
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(rc);
}
