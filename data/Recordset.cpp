/*
 * Holds one statement's rows in memory and walks them with a cursor, m_row, which equals rowCount
 * at the end. open fills the table through take, which also builds the lower-case name index that
 * every name lookup uses. In Updatable mode, addNew and setValue collect pending values in
 * m_changed by column index. update turns them into an INSERT or an UPDATE keyed by the table's
 * primary key, then writes them into the in-memory table so later reads see them. Cells are kept
 * as the engine gave them and are converted only when cell reads them.
 */
#include "data/Recordset.h"

#include "data/Connection.h"
#include "base/DbError.h"
#include "base/FreeLater.h"
#include "data/StoredDateTime.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

const QLatin1String Source("Recordset");

QString bracket(const QString &name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

} // namespace

// Updatable mode needs the table's name for later writes. The pattern takes it from a leading
// SELECT * FROM, with or without brackets, so "select * from [Orders] where Id = 1" gives Orders.
// Any other statement is refused before the query runs.
void Recordset::open(const QString &sql, Connection &connection, Mode mode)
{
    close();
    if (mode == Mode::Updatable) {
        static const QRegularExpression pattern(QStringLiteral(R"(^\s*SELECT\s+\*\s+FROM\s+\[?([A-Za-z_][A-Za-z0-9_]*)\]?)"),
                                                QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = pattern.match(sql);
        if (!m.hasMatch())
            throw DbError(DbError::CommandFailed, QStringLiteral("無法更新的查詢：") + sql, Source);
        m_tableName = m.captured(1);
    }
    take(connection.query(sql), connection, mode);
}

void Recordset::open(const QString &sql, const QVariantList &parameters, Connection &connection)
{
    close();
    take(connection.query(sql, parameters), connection, Mode::ReadOnly);
}

void Recordset::take(ResultTable table, Connection &connection, Mode mode)
{
    m_table = std::move(table);
    // Keys are lower-cased so fieldIndex and hasField match names in any case; if two names differ
    // only in case, the later column's index wins.
    for (int c = 0; c < m_table.columnCount(); ++c)
        m_index.insert(m_table.names.at(c).toLower(), c);
    m_connection = &connection;
    m_mode = mode;
}

void Recordset::close()
{
    m_connection = nullptr;
    // A year's report holds millions of values: they are freed while the program is idle.
    FreeLater::Values(std::move(m_table.cells));
    m_table = ResultTable();
    m_index.clear();
    m_row = 0;
    m_tableName.clear();
    m_adding = false;
    m_changed.clear();
}

void Recordset::moveNext()
{
    // The row stops at rowCount, which eof treats as past the end, so further calls stay there.
    if (m_row < m_table.rowCount())
        ++m_row;
}

void Recordset::moveFirst() { m_row = 0; }

QString Recordset::fieldName(int index) const { return m_table.names.value(index); }

bool Recordset::hasField(const QString &name) const { return m_index.contains(name.toLower()); }

int Recordset::fieldIndex(const QString &name) const
{
    const auto it = m_index.constFind(name.toLower());
    if (it == m_index.constEnd())
        throw DbError(DbError::CommandFailed, QStringLiteral("找不到欄位：") + name, Source);
    return *it;
}

QVariant Recordset::cell(int row, int column) const
{
    // Cells lie row after row: row 2 of a 5-column table starts at index 10.
    const QVariant &raw = m_table.cells.at(qsizetype(row) * m_table.columnCount() + column);
    if (!raw.isValid())
        return raw;
    switch (m_table.kinds.at(column)) {
    case ResultTable::ColumnKind::DateTime:
        // A date-time column may come back as stored text, which is parsed here; a value of any
        // other type is passed through.
        return raw.metaType().id() == QMetaType::QString ? QVariant(StoredDateTime::parse(raw.toString())) : raw;
    case ResultTable::ColumnKind::Bit:
        return QVariant(raw.toLongLong() != 0);
    default:
        return raw;
    }
}

bool Recordset::isDateTime(int index) const
{
    return index >= 0 && index < m_table.columnCount() &&
           m_table.kinds.at(index) == ResultTable::ColumnKind::DateTime;
}

bool Recordset::isPlain(int index) const
{
    return index >= 0 && index < m_table.columnCount() &&
           m_table.kinds.at(index) == ResultTable::ColumnKind::Plain;
}

QVariant Recordset::storedValue(int index) const
{
    // Pending or added values have no stored form, so they come back as value gives them.
    if (eof() || m_adding || m_changed.contains(index))
        return value(index);
    return m_table.cells.at(qsizetype(m_row) * m_table.columnCount() + index);
}

QVariant Recordset::value(int index) const
{
    if (index < 0 || index >= m_table.columnCount())
        throw DbError(DbError::CommandFailed, QStringLiteral("欄位位置超出範圍：%1").arg(index), Source);
    // The order matters: a pending value wins, an added row's unset field is null, and only after
    // that must the current row exist.
    if (m_changed.contains(index))
        return m_changed.value(index);
    if (m_adding)
        return QVariant();
    if (eof())
        throw DbError(DbError::CommandFailed, QStringLiteral("沒有目前的資料列"), Source);
    return cell(m_row, index);
}

QVariant Recordset::value(const QString &name) const { return value(fieldIndex(name)); }

void Recordset::addNew()
{
    if (m_mode != Mode::Updatable)
        throw DbError(DbError::CommandFailed, QStringLiteral("唯讀的資料集無法新增"), Source);
    m_adding = true;
    m_changed.clear();
}

void Recordset::setValue(const QString &name, const QVariant &value)
{
    if (m_mode != Mode::Updatable)
        throw DbError(DbError::CommandFailed, QStringLiteral("唯讀的資料集無法修改"), Source);
    if (!m_adding && eof())
        throw DbError(DbError::CommandFailed, QStringLiteral("沒有目前的資料列"), Source);
    // fieldIndex throws for an unknown name before anything is recorded.
    m_changed.insert(fieldIndex(name), value);
}

void Recordset::update()
{
    if (m_mode != Mode::Updatable || !m_connection)
        throw DbError(DbError::CommandFailed, QStringLiteral("唯讀的資料集無法更新"), Source);
    if (m_adding)
        insertRow();
    else if (!m_changed.isEmpty())
        updateRow();
    // With nothing pending, update does no more than end the editing state.
    m_adding = false;
    m_changed.clear();
}

void Recordset::insertRow()
{
    QStringList columns, marks;
    QVariantList values;
    QVector<QVariant> row(m_table.columnCount());
    for (auto it = m_changed.constBegin(); it != m_changed.constEnd(); ++it) {
        columns << bracket(m_table.names.at(it.key()));
        marks << QStringLiteral("?");
        values << it.value();
        row[it.key()] = it.value();
    }
    const QString sql = columns.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(bracket(m_tableName))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(bracket(m_tableName), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    m_connection->executeBound(sql, values);
    // A single-column key left unassigned is the identity column.
    const QStringList key = m_connection->primaryKey(m_tableName);
    // The generated value is read back only when the caller left the key field unset; a key the
    // caller gave is already in row.
    if (key.size() == 1 && hasField(key.first()) && !m_changed.contains(fieldIndex(key.first())))
        row[fieldIndex(key.first())] = QVariant(m_connection->lastIdentity());
    // The new row is appended and made current, so value then reads what was written.
    m_table.cells += row;
    m_row = m_table.rowCount() - 1;
}

void Recordset::updateRow()
{
    QStringList key = m_connection->primaryKey(m_tableName);
    if (key.isEmpty())
        throw DbError(DbError::CommandFailed, QStringLiteral("資料表沒有主鍵，無法更新：") + m_tableName, Source);
    QStringList assignments, conditions;
    QVariantList values;
    for (auto it = m_changed.constBegin(); it != m_changed.constEnd(); ++it) {
        assignments << bracket(m_table.names.at(it.key())) + QStringLiteral(" = ?");
        values << it.value();
    }
    for (const QString &column : key) {
        conditions << bracket(column) + QStringLiteral(" = ?");
        // The WHERE uses the key as it was read, not any pending value, so a row whose key is
        // being changed is still found by its old key.
        values << cell(m_row, fieldIndex(column));
    }
    m_connection->executeBound(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                   .arg(bracket(m_tableName), assignments.join(QStringLiteral(", ")), conditions.join(QStringLiteral(" AND "))),
                               values);
    const qsizetype base = qsizetype(m_row) * m_table.columnCount();
    // The in-memory table takes the written values only after the statement has run, so if
    // executeBound throws, the rows in memory keep their old values.
    for (auto it = m_changed.constBegin(); it != m_changed.constEnd(); ++it)
        m_table.cells[base + it.key()] = it.value();
}
