/*
 * Buffers rows and writes them as multi-row INSERT statements with bound values. Every full batch
 * reuses one prebuilt statement text, and flush writes whatever rows are left with a statement
 * sized to them. Rows not yet flushed are not written.
 */
#include "tools/BatchInsert.h"

#include "data/Connection.h"
#include "base/DbError.h"

namespace {

// The engine takes at most 32766 bound values in one statement.
constexpr int MaxValuesPerStatement = 32000;
// The batch stays under the value limit: 10 columns give 200 rows (2,000 values), while 250
// columns give 32000 / 250 = 128 rows.
constexpr int PreferredBatchRows = 200;

} // namespace

BatchInsert::BatchInsert(Connection &connection, const QString &table, const QStringList &columns)
    : m_connection(connection), m_table(table), m_columns(columns),
      m_batchRows(qMin(PreferredBatchRows, MaxValuesPerStatement / int(columns.size())))
{
    m_fullBatchStatement = statementFor(m_batchRows);
}

QString BatchInsert::statementFor(int rows) const
{
    // For columns a, b and two rows this builds "INSERT INTO [t] ([a], [b]) VALUES (?,?),(?,?)".
    const QString marks = QLatin1Char('(') + QStringList(m_columns.size(), QStringLiteral("?"))
                              .join(QLatin1Char(',')) + QLatin1Char(')');
    return QStringLiteral("INSERT INTO [%1] ([%2]) VALUES ")
               .arg(m_table, m_columns.join(QStringLiteral("], [")))
           + QStringList(rows, marks).join(QLatin1Char(','));
}

void BatchInsert::add(const QVariantList &row)
{
    // A row of the wrong width is rejected before anything is appended, so the pending values stay
    // aligned to whole rows.
    if (row.size() != m_columns.size())
        throw DbError(DbError::CommandFailed,
                      QStringLiteral("%1: %2 values for %3 columns")
                          .arg(m_table).arg(row.size()).arg(m_columns.size()),
                      QStringLiteral("BatchInsert"));
    m_pending += row;
    // A batch goes out the moment it is full, so pending never holds more than one batch.
    if (m_pending.size() == qsizetype(m_batchRows) * m_columns.size()) {
        m_connection.executeBound(m_fullBatchStatement, m_pending);
        m_written += m_batchRows;
        m_pending.clear();
    }
}

void BatchInsert::flush()
{
    if (m_pending.isEmpty())
        return;
    // Pending only ever holds whole rows, so this division is exact.
    const int rows = int(m_pending.size() / m_columns.size());
    m_connection.executeBound(statementFor(rows), m_pending);
    m_written += rows;
    m_pending.clear();
}
