/*
 * Lists a statement's rows for Qt views while holding only the pages read so far in m_blocks, a
 * map from each block's first row to its rows. reset counts the rows and reads the first page.
 * data reads whatever is missing around a row a view asks for, through fetchAround, and store
 * merges each read with the blocks it meets. rowOfKey and rowStartingWith place a key by counting
 * the rows before it, and refreshKey updates, removes or inserts one row, shifting later blocks so
 * that row numbers stay right. Each read opens the shared connection and closes it again.
 */
#include "ui/PagedListModel.h"

#include "base/Procedure.h"
#include "data/Connection.h"
#include "data/Recordset.h"
#include "data/modConn.h"
#include "data/modDB.h"

#include <QTimer>

#include <algorithm>
#include <iterator>

PagedListModel::PagedListModel(const QString &procedure, QObject *parent)
    : QAbstractListModel(parent), m_procedure(procedure)
{
}

QVector<PagedListModel::Entry> PagedListModel::read(const QString &sql) const
{
    QVector<Entry> rows;
    // If the connection can't be opened, the read is empty rather than an error.
    if (!modConn::OpenConnection())
        return rows;
    Recordset rs;
    try {
        rs.open(sql, modConn::SharedConnection());
        const int text = rs.fieldIndex(m_textField);
        const int key = rs.fieldIndex(m_keyField);
        rows.reserve(rs.recordCount());
        for (; !rs.eof(); rs.moveNext())
            rows.append({modDB::NullToString(rs.value(text)), modDB::NullToString(rs.value(key))});
    } catch (...) {
        // The connection is closed on failure too, and the error goes on to the caller.
        modConn::CloseConnection();
        throw;
    }
    modConn::CloseConnection();
    return rows;
}

void PagedListModel::reset(const QString &statement, const QString &textField,
                           const QString &keyField)
{
    // This first reset empties the views before the read, which may throw. A failed read leaves an
    // empty list under the new statement, and m_failed cleared so rows are read again later.
    beginResetModel();
    m_blocks.clear();
    m_count = 0;
    m_failed = false;
    m_statement = PagedStatement(statement);
    m_textField = textField;
    m_keyField = keyField;
    endResetModel();
    if (!m_statement.isValid()) {
        // A statement that can't be paged is read whole.
        Block rows = read(statement);
        // All the rows then sit in one block at 0; fetchAround does nothing for such a statement,
        // and key searches scan this block.
        beginResetModel();
        m_count = int(rows.size());
        store(0, std::move(rows));
        endResetModel();
        return;
    }
    Block first = read(m_statement.first(PageRows));
    // A first page shorter than PageRows is the whole list and needs no count. A full page of 200
    // leads to a count query over all rows, asked with a null key.
    const int count = first.size() < PageRows ? int(first.size())
                                              : countBefore(QString());
    beginResetModel();
    m_count = count;
    store(0, std::move(first));
    endResetModel();
}

void PagedListModel::clear()
{
    beginResetModel();
    m_blocks.clear();
    m_count = 0;
    endResetModel();
}

int PagedListModel::countBefore(const QString &key) const
{
    // The owner's counter goes first. Only a null key counts every row; an empty but non-null key
    // is counted as a key.
    return modDB::GetLong(m_counter ? m_counter(key, false)
                          : key.isNull() ? m_statement.count()
                                         : m_statement.countBefore(key));
}

int PagedListModel::countAfter(const QString &key) const
{
    return modDB::GetLong(m_counter ? m_counter(key, true) : m_statement.countAfter(key));
}

int PagedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant PagedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::UserRole))
        return {};
    const Entry *found = entry(index.row());
    // m_failed keeps a failing read from being retried on each paint until the next reset.
    if (!found && !m_failed) {
        try {
            fetchAround(index.row());
        } catch (const DbError &error) {
            // Painting can't show a dialog; the failure is reported once the paint is over.
            m_failed = true;
            // The lambda keeps copies of the name and the error, not the model.
            const QString procedure = m_procedure;
            QTimer::singleShot(0, [procedure, error] {
                Procedure::Run(procedure, [error] { throw error; });
            });
        }
        found = entry(index.row());
    }
    if (!found)
        return {};
    return role == Qt::DisplayRole ? found->text : found->key;
}

const PagedListModel::Entry *PagedListModel::entry(int row) const
{
    // Example: with blocks at 0 (200 rows) and 1000 (200 rows), row 1050 finds no block starting
    // after it, steps back to 1000 and takes entry 50. Row 300 steps back to 0, and 300 is not
    // below 200, so it gives null.
    auto it = m_blocks.upper_bound(row);
    if (it == m_blocks.begin())
        return nullptr;
    --it;
    const int at = row - it->first;
    return at < it->second.size() ? &it->second.at(at) : nullptr;
}

void PagedListModel::fetchAround(int row) const
{
    if (!m_statement.isValid() || row < 0 || row >= m_count)
        return;
    auto next = m_blocks.upper_bound(row);
    // The gap holding the row runs from the end of the block before it (or 0) to the start of the
    // block after it (or m_count).
    const int nextStart = next == m_blocks.end() ? m_count : next->first;
    int prevEnd = 0;
    const Block *prev = nullptr;
    if (next != m_blocks.begin()) {
        auto it = std::prev(next);
        prev = &it->second;
        prevEnd = it->first + int(it->second.size());
    }
    // Read from whichever end already read is nearer; rows between are read on the way.
    if (row - prevEnd <= nextStart - row) {
        // Example: a block ends at 200, the next starts at 5000, and row 250 is asked for. Since
        // 50 ≤ 4750, 250 rows are read after the first block's last key, filling rows 200 to 449.
        // Ties read forward.
        const int count = row - prevEnd + PageRows;
        const QString sql = prev ? m_statement.after(prev->last().key, false, count)
                                 : m_statement.first(count);
        store(prevEnd, read(sql));
        return;
    }
    const int count = nextStart - row + PageRows;
    const QString sql = next != m_blocks.end() ? m_statement.before(next->second.first().key, count)
                                               : m_statement.last(count);
    Block rows = read(sql);
    // The rows are reversed into list order. The last one lands just before nextStart, so a short
    // read still ends against the next block.
    std::reverse(rows.begin(), rows.end());
    const int start = nextStart - int(rows.size());
    store(start, std::move(rows));
}

void PagedListModel::store(int start, Block rows) const
{
    if (rows.isEmpty())
        return;
    start = qMax(0, start);
    const int end = start + int(rows.size());
    // Blocks that overlap or touch the new rows become one with them; the new rows win.
    auto it = m_blocks.upper_bound(start);
    if (it != m_blocks.begin() && std::prev(it)->first + int(std::prev(it)->second.size()) >= start)
        --it;
    int first = start;
    Block merged;
    Block tail;
    while (it != m_blocks.end() && it->first <= end) {
        // Only a block that starts before the new rows gives a head, and only one that reaches
        // past them gives a tail.
        if (it->first < start) {
            first = it->first;
            merged = it->second.mid(0, start - it->first);
        }
        if (it->first + int(it->second.size()) > end)
            tail = it->second.mid(end - it->first);
        it = m_blocks.erase(it);
    }
    merged += rows;
    merged += tail;
    m_blocks[first] = std::move(merged);
}

int PagedListModel::loadedRowOf(const QString &key) const
{
    // Rows not read yet are never found here. The comparison ignores case, like every key match in
    // this model.
    for (const auto &[start, rows] : m_blocks)
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).key.compare(key, Qt::CaseInsensitive) == 0)
                return start + i;
    return -1;
}

int PagedListModel::rowOfKey(const QString &key)
{
    const int loaded = loadedRowOf(key);
    if (loaded >= 0 || key.trimmed().isEmpty() || !m_statement.isValid())
        return loaded;
    // The number of rows before the key is the key's row if the key exists. A page from the key on
    // is stored there, and then the row is checked, because the statement may not list the key.
    const int before = countBefore(key);
    store(before, read(m_statement.after(key, true, PageRows)));
    const Entry *found = entry(before);
    return found && found->key.compare(key, Qt::CaseInsensitive) == 0 ? before : -1;
}

int PagedListModel::rowStartingWith(const QString &prefix)
{
    if (prefix.isEmpty())
        return -1;
    if (!m_statement.isValid()) {
        for (int row = 0; row < m_count; ++row)
            if (const Entry *found = entry(row); found && found->key.startsWith(prefix, Qt::CaseInsensitive))
                return row;
        return -1;
    }
    // Only the one row read from the prefix on is checked. If its key doesn't start with the
    // prefix, the answer is -1.
    const Block first = read(m_statement.after(prefix, true, 1));
    if (first.isEmpty() || !first.first().key.startsWith(prefix, Qt::CaseInsensitive))
        return -1;
    return rowOfKey(first.first().key);
}

void PagedListModel::shift(int from, int by)
{
    std::map<int, Block> moved;
    // A block that starts before from but spans it stays put. refreshKey edits such a block itself
    // before shifting.
    for (auto &[start, rows] : m_blocks)
        moved[start >= from ? start + by : start] = std::move(rows);
    m_blocks = std::move(moved);
}

void PagedListModel::refreshKey(const QString &key)
{
    if (!m_statement.isValid()) {
        // A statement that can't be paged is read again whole.
        reset(m_statement.statement(), m_textField, m_keyField);
        return;
    }
    const Block now = read(m_statement.row(key));
    // listed: the statement still returns this key, so the row belongs in the list.
    const bool listed = !now.isEmpty() && now.first().key.compare(key, Qt::CaseInsensitive) == 0;
    const int row = loadedRowOf(key);
    // Loaded and still listed: the row's text is replaced in place.
    if (row >= 0 && listed) {
        auto it = std::prev(m_blocks.upper_bound(row));
        it->second[row - it->first] = now.first();
        Q_EMIT dataChanged(index(row), index(row));
        return;
    }
    // Loaded but no longer listed: the row leaves its block, an emptied block is dropped, and
    // later rows move up by one.
    if (row >= 0) {
        beginRemoveRows({}, row, row);
        auto it = std::prev(m_blocks.upper_bound(row));
        it->second.remove(row - it->first);
        if (it->second.isEmpty())
            m_blocks.erase(it);
        shift(row + 1, -1);
        --m_count;
        endRemoveRows();
        return;
    }
    // Neither loaded nor listed: the list never showed it.
    if (!listed)
        return;
    // A saved document is mostly a new one, near the end: the few rows after it are counted.
    const int at = std::clamp(m_count - countAfter(key), 0, m_count);
    // Example: with 5340 rows and 3 counted after the key, the row goes in at 5337. The clamp
    // keeps a count that has gone stale within 0 to m_count.
    beginInsertRows({}, at, at);
    auto it = m_blocks.upper_bound(at);
    if (it != m_blocks.begin() && std::prev(it)->first + int(std::prev(it)->second.size()) > at) {
        // Inside a block: the row goes in among its neighbours.
        auto inside = std::prev(it);
        inside->second.insert(at - inside->first, now.first());
        shift(at + 1, 1);
        // The block itself starts at or before the row and stays where it is.
    } else {
        // Outside every block, later blocks move first, so that store puts the row at its place
        // and merges it with any block it touches.
        shift(at, 1);
        store(at, now);
    }
    ++m_count;
    endInsertRows();
}
