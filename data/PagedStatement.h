#pragma once

#include <QString>

// A statement that ends in "ORDER BY <key>", read a page at a time by its key: the same rows,
// columns and order, so that a list of every document ever entered shows its first screen at
// once. Its FROM, WHERE and GROUP BY parts are kept; pages add a condition on the key.
class PagedStatement
{
public:
    explicit PagedStatement(const QString &statement);

    // Whether the statement ends in ORDER BY one key and can be paged.
    bool isValid() const { return !m_key.isEmpty(); }
    const QString &statement() const { return m_statement; }
    const QString &key() const { return m_key; }
    // Which column of the select list is the key itself, or -1.
    int keyColumn() const;

    QString first(int count) const;
    QString last(int count) const;
    // The same rows in the reverse order: its first page is the last page of this one, read
    // from the end of the order the engine keeps.
    PagedStatement reversed() const;
    // The rows after (or from, when inclusive) a key, in order.
    QString after(const QString &key, bool inclusive, int count) const;
    // The rows before a key, the nearest first.
    QString before(const QString &key, int count) const;
    // The row of one key.
    QString row(const QString &key) const;
    // How many rows the statement has; how many of them come before, or after, a key.
    QString count() const;
    QString countBefore(const QString &key) const;
    QString countAfter(const QString &key) const;

    // The same rows ordered first by a column of the select list, ties in key order (descending
    // reverses both); a date shown as year/month/day orders by the date itself. Pages then
    // carry two columns more: the ordering value and 1 where it is null. Invalid for grouped
    // rows.
    PagedStatement orderedBy(int column, bool descending) const;
    bool isOrderedByColumn() const { return !m_sortTerm.isEmpty(); }
    // The rows from a place in the order on, that place included; sortValue and sortNull are
    // the ordering value there when ordered by a column.
    QString from(const QString &key, const QString &sortValue, bool sortNull, int count) const;
    // The rows after those from() reads when it stops where null values and the others meet:
    // asked in one condition, the engine would order every row to find them. Empty when none
    // follow.
    QString rest(bool sortNull, int count) const;

private:
    enum ComposeFlags { KeysOnly = 1, AmongNulls = 2 };
    QString compose(const QString &condition, bool descending, int top, int flags = 0) const;
    QString orderedPage(const QString &place, int count, bool amongNulls = false) const;
    QString condition(const char *comparison, const QString &key) const;
    QString countWhere(const QString &keyCondition) const;
    // The comparison of keys that come later in the order (earlier, when reversed).
    const char *later(bool inclusive) const;
    bool reversedOrder() const { return isOrderedByColumn() ? m_sortDescending : m_keyDescending; }

    QString m_statement;
    QString m_select; // the select list
    QString m_from;   // "FROM …" up to WHERE, GROUP BY or ORDER BY
    QString m_where;  // the condition, without WHERE
    QString m_groupBy;
    QString m_key;
    QStringList m_orderTerms;
    QString m_sortTerm; // the column ordered by first, when not the key
    bool m_sortDescending = false;
    bool m_sortByDate = false;
    bool m_keyDescending = false; // ordered by the key alone, reversed
};
