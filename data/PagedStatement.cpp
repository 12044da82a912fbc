/*
 * Takes a statement apart into its select list, FROM, WHERE, GROUP BY and one ORDER BY key, using
 * a scanner that skips quoted text, bracketed names and parentheses; new SQL is then written from
 * those parts rather than by editing the statement. compose() is where every page is built: it
 * adds TOP n, ANDs a key condition onto the original WHERE, keeps GROUP BY and writes the order,
 * adding DESC where needed. orderedBy() returns a copy that orders first by a select-list column;
 * its pages add a sort value and a null flag, and find their keys in an inner query first. Each
 * method only returns SQL text; none of it is run here.
 */
#include "data/PagedStatement.h"

#include "data/SqlText.h"
#include "data/SqliteDialect.h"

#include <QRegularExpression>

#include <QStringList>

namespace {

// Where a keyword starts outside quotes, brackets and parentheses, or -1.
qsizetype topLevel(const QString &sql, QLatin1String keyword, qsizetype from = 0)
{
    // depth counts open parentheses; quote holds the character that ends the quoted or bracketed
    // stretch being skipped, and is null outside one.
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // Inside a quote only its closing character matters; a doubled '' closes and at once
        // reopens, so 'it''s' stays balanced.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        // A keyword counts only at depth 0, at or after from, at the start or after whitespace,
        // and followed by whitespace or the end: FROMAGE never matches FROM, and ORDER BY needs
        // exactly one space between its words. Text before from is still scanned so that its
        // quotes and depth are counted.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char('['))
            quote = QLatin1Char(']');
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && i >= from && (i == 0 || sql.at(i - 1).isSpace()) &&
                 QStringView(sql).mid(i).startsWith(keyword, Qt::CaseInsensitive) &&
                 (i + keyword.size() == sql.size() || sql.at(i + keyword.size()).isSpace()))
            return i;
    }
    return -1;
}

QString between(const QString &sql, qsizetype start, qsizetype end)
{
    // An end of -1 means up to the end of the statement.
    return sql.mid(start, (end < 0 ? sql.size() : end) - start).trimmed();
}

// The comma-separated terms of a list, commas inside quotes or parentheses kept.
QStringList terms(const QString &list)
{
    QStringList out;
    int depth = 0;
    QChar quote;
    qsizetype start = 0;
    // The loop runs one place past the end, where a comma is supposed, so the last term is emitted
    // too. "a, f(b,c), 'x,y'" gives a, f(b,c) and 'x,y'; an empty list gives one empty term.
    for (qsizetype i = 0; i <= list.size(); ++i) {
        const QChar c = i < list.size() ? list.at(i) : QLatin1Char(',');
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            quote = QLatin1Char(']');
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            out << list.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    return out;
}

// A select-list term without its alias.
QString withoutAlias(const QString &term)
{
    // The last top-level AS wins: in "CAST(x AS int) AS n" the inner AS sits at depth 1 and is
    // skipped, leaving CAST(x AS int).
    qsizetype alias = -1;
    for (qsizetype at = topLevel(term, QLatin1String("AS")); at >= 0;
         at = topLevel(term, QLatin1String("AS"), at + 2))
        alias = at;
    return alias < 0 ? term : term.left(alias).trimmed();
}

// A text to compare texts with; one the embedded engine's dialect would take for a date is
// written as two joined halves, so that it stays a text.
QString textLiteral(const QString &text)
{
    const QString literal = QLatin1Char('\'') + modDB::SqlText(text) + QLatin1Char('\'');
    if (canonicalDateLiteral(literal).isEmpty())
        return literal;
    // The halves split at half the length: abcde becomes ('ab' + 'cde').
    const qsizetype half = text.size() / 2;
    return QStringLiteral("('") + modDB::SqlText(text.left(half)) + QStringLiteral("' + '") +
           modDB::SqlText(text.mid(half)) + QStringLiteral("')");
}

} // namespace

PagedStatement::PagedStatement(const QString &statement) : m_statement(statement)
{
    // SELECT must open the statement; FROM is sought past its six letters, and ORDER BY past FROM.
    // If any is missing, m_key stays empty and the statement is invalid.
    const qsizetype select = topLevel(statement, QLatin1String("SELECT"));
    const qsizetype from = topLevel(statement, QLatin1String("FROM"), select + 6);
    const qsizetype order = topLevel(statement, QLatin1String("ORDER BY"), from);
    if (select != 0 || from < 0 || order < 0)
        return;
    const QStringList orderTerms = terms(between(statement, order + 8, -1));
    // Exactly one order term with no space, so "k DESC" or a COLLATE clause leaves it invalid: the
    // key is always ascending here.
    if (orderTerms.size() != 1 || orderTerms.first().contains(QLatin1Char(' ')))
        return;
    const qsizetype where = topLevel(statement, QLatin1String("WHERE"), from);
    const qsizetype group = topLevel(statement, QLatin1String("GROUP BY"), from);
    // HAVING, UNION or an existing TOP leave the statement invalid, since pages add their own TOP
    // and conditions.
    if (topLevel(statement, QLatin1String("HAVING"), from) >= 0 ||
        topLevel(statement, QLatin1String("UNION"), from) >= 0 ||
        QStringView(statement).mid(select + 6).trimmed().startsWith(QLatin1String("TOP "),
                                                                     Qt::CaseInsensitive))
        return;
    // FROM runs up to the first of WHERE, GROUP BY and ORDER BY.
    const qsizetype fromEnd = where >= 0 ? where : group >= 0 ? group : order;
    m_select = between(statement, select + 6, from);
    m_from = between(statement, from, fromEnd);
    if (where >= 0)
        m_where = between(statement, where + 5, group >= 0 ? group : order);
    if (group >= 0)
        m_groupBy = between(statement, group, order);
    m_key = orderTerms.first();
    // Grouped by the key and more, pages follow all the grouping terms: the same order when the
    // key is unique, and an index on them then serves both the grouping and the order.
    const QStringList groupTerms = terms(m_groupBy.mid(8));
    // For example, "GROUP BY DocNo, Line ORDER BY DocNo" orders pages by DocNo, Line. Ungrouped,
    // terms("") still yields one empty term, so first() has something to read.
    m_orderTerms = !m_groupBy.isEmpty() && groupTerms.first().compare(m_key, Qt::CaseInsensitive) == 0
                       ? groupTerms
                       : QStringList{m_key};
}

const char *PagedStatement::later(bool inclusive) const
{
    // With the key descending, later rows have smaller keys.
    if (m_keyDescending)
        return inclusive ? "<=" : "<";
    return inclusive ? ">=" : ">";
}

PagedStatement PagedStatement::reversed() const
{
    PagedStatement reversed(*this);
    // Only the leading direction flips; compose() then writes DESC from the flipped flag.
    if (isOrderedByColumn())
        reversed.m_sortDescending = !m_sortDescending;
    else
        reversed.m_keyDescending = !m_keyDescending;
    return reversed;
}

QString PagedStatement::condition(const char *comparison, const QString &key) const
{
    // For example, condition(">", "A1") on key DocNo gives DocNo > 'A1', the key always compared
    // as quoted text.
    return m_key + QLatin1Char(' ') + QLatin1String(comparison) + QStringLiteral(" '") +
           modDB::SqlText(key) + QLatin1Char('\'');
}

QString PagedStatement::compose(const QString &condition, bool descending, int top,
                                int flags) const
{
    const bool keysOnly = flags & KeysOnly;
    QString sql = QStringLiteral("SELECT ");
    if (top > 0)
        sql += QStringLiteral("TOP ") + QString::number(top) + QLatin1Char(' ');
    sql += keysOnly ? m_key : m_select;
    // The two extra columns follow the select list, so they are always the last two columns of a
    // page.
    if (isOrderedByColumn() && !keysOnly)
        sql += QStringLiteral(", ") + m_sortTerm + QStringLiteral(" AS PagedSort, CASE WHEN ") +
               m_sortTerm + QStringLiteral(" IS NULL THEN 1 ELSE 0 END AS PagedNull");
    sql += QLatin1Char(' ') + m_from + QLatin1Char(' ');
    // The original condition is parenthesized before the AND, so an OR in either part can't reach
    // the other.
    if (!m_where.isEmpty() && !condition.isEmpty())
        sql += QStringLiteral("WHERE (") + m_where + QStringLiteral(") AND (") + condition +
               QStringLiteral(") ");
    else if (!m_where.isEmpty())
        sql += QStringLiteral("WHERE ") + m_where + QLatin1Char(' ');
    else if (!condition.isEmpty())
        sql += QStringLiteral("WHERE (") + condition + QStringLiteral(") ");
    if (!m_groupBy.isEmpty())
        sql += m_groupBy + QLatin1Char(' ');
    QStringList order = m_orderTerms;
    if (isOrderedByColumn() && !(flags & AmongNulls)) // among nulls the key alone orders
        order.prepend(m_sortTerm);
    // Descending by a column, ties come in descending key order too: the whole order reversed,
    // which an index serves in one pass.
    if (descending != reversedOrder())
        for (QString &term : order)
            term += QStringLiteral(" DESC");
    return sql + QStringLiteral("ORDER BY ") + order.join(QStringLiteral(", ")) + QLatin1Char(' ');
}

int PagedStatement::keyColumn() const
{
    if (!isValid()) // a statement that can't be paged is read whole
        return -1;
    const QStringList columns = terms(m_select);
    // The key matches a term as it stands, or as "key AS alias", in any letter case.
    for (int column = 0; column < columns.size(); ++column)
        if (columns.at(column).compare(m_key, Qt::CaseInsensitive) == 0 ||
            columns.at(column).startsWith(m_key + QStringLiteral(" AS "), Qt::CaseInsensitive))
            return column;
    return -1;
}

QString PagedStatement::first(int count) const
{
    // Ordered by a column, the first page also goes through the key lookup of orderedPage().
    return isOrderedByColumn() ? orderedPage({}, count)
                               : compose({}, false, count);
}

// The last count rows, nearest the end first.
QString PagedStatement::last(int count) const { return compose({}, true, count); }

QString PagedStatement::after(const QString &key, bool inclusive, int count) const
{
    return compose(condition(later(inclusive), key), false, count);
}

QString PagedStatement::before(const QString &key, int count) const
{
    // Strictly before, read in reverse order, so the nearest key comes first.
    return compose(condition(m_keyDescending ? ">" : "<", key), true, count);
}

QString PagedStatement::row(const QString &key) const
{
    // TOP 1 of the rows whose key equals the given one.
    return compose(condition("=", key), false, 1);
}

QString PagedStatement::count() const { return countBefore({}); }

QString PagedStatement::countBefore(const QString &key) const
{
    // A null key, which count() passes, counts every row; an empty but not null key still adds a
    // condition.
    return countWhere(key.isNull() ? QString() : condition(m_keyDescending ? ">" : "<", key));
}

QString PagedStatement::countAfter(const QString &key) const
{
    // Strictly after, so the key's own row counts in neither countBefore nor countAfter.
    return countWhere(condition(m_keyDescending ? "<" : ">", key));
}

QString PagedStatement::countWhere(const QString &keyCondition) const
{
    // Only the key is read: the counted rows need none of the shown columns worked out.
    QString inner = QStringLiteral("SELECT ") + m_key + QStringLiteral(" AS PagedKey ") + m_from +
                    QLatin1Char(' ');
    if (!m_where.isEmpty() && !keyCondition.isEmpty())
        inner += QStringLiteral("WHERE (") + m_where + QStringLiteral(") AND (") + keyCondition +
                 QStringLiteral(") ");
    else if (!m_where.isEmpty() || !keyCondition.isEmpty())
        inner += QStringLiteral("WHERE ") + m_where + keyCondition + QLatin1Char(' ');
    if (!m_groupBy.isEmpty())
        inner += m_groupBy + QLatin1Char(' ');
    // Counting the rows of a subquery, rather than adding COUNT(*) to the select, counts groups
    // when the statement is grouped.
    return QStringLiteral("SELECT COUNT(*) FROM (") + inner + QStringLiteral(") AS PagedRows");
}

PagedStatement PagedStatement::orderedBy(int column, bool descending) const
{
    // Matches a whole term FORMAT(expr, 'yyyy/mm/dd'), with or without a dbo. prefix, and captures
    // expr.
    static const QRegularExpression shownDate(
        QStringLiteral(R"(^(?:dbo\.)?FORMAT\s*\((.+),\s*'yyyy/mm/dd'\s*\)$)"),
        QRegularExpression::CaseInsensitiveOption);
    PagedStatement ordered(*this);
    const QStringList columns = terms(m_select);
    // A column out of range, or a grouped statement, gives no sort term, and the key is cleared
    // below, so the result is invalid.
    ordered.m_sortTerm = column >= 0 && column < columns.size() && m_groupBy.isEmpty()
                             ? withoutAlias(columns.at(column))
                             : QString();
    const QRegularExpressionMatch date = shownDate.match(ordered.m_sortTerm);
    ordered.m_sortByDate = false;
    if (date.hasMatch()) { // the date's own order, which an index can serve
        ordered.m_sortTerm = date.captured(1).trimmed();
        ordered.m_sortByDate = true;
    }
    ordered.m_sortDescending = descending;
    // The key's own direction is reset: ties then follow the sort direction, since compose() adds
    // DESC to every order term together.
    ordered.m_keyDescending = false;
    // An empty sort term or a term ending in * can't be ordered by; clearing the key marks the
    // copy invalid.
    if (ordered.m_sortTerm.isEmpty() || ordered.m_sortTerm.endsWith(QLatin1Char('*')))
        ordered.m_key.clear();
    return ordered;
}

QString PagedStatement::from(const QString &key, const QString &sortValue, bool sortNull,
                             int count) const
{
    if (!isOrderedByColumn())
        return after(key, true, count);
    const QString &term = m_sortTerm;
    // Within one sort value, the rows from the given key on, in the direction of the sort.
    const QString sameKey = condition(m_sortDescending ? "<=" : ">=", key);
    // Among nulls the rows form one block ordered by key alone, so only the key condition is
    // needed.
    if (sortNull)
        return orderedPage(term + QStringLiteral(" IS NULL AND ") + sameKey, count, true);
    // A date is compared by its own quoted value; any other value goes through textLiteral() so
    // that it stays a text.
    const QString value = m_sortByDate
                              ? QLatin1Char('\'') + modDB::SqlText(sortValue) + QLatin1Char('\'')
                              : textLiteral(sortValue);
    // Ascending with value X and key K, this reads term > 'X' OR (term = 'X' AND key >= 'K').
    // Neither comparison is true for a null, so the null rows are left to rest().
    return orderedPage(term + (m_sortDescending ? QStringLiteral(" < ") : QStringLiteral(" > ")) +
                           value + QStringLiteral(" OR (") + term + QStringLiteral(" = ") + value +
                           QStringLiteral(" AND ") + sameKey + QLatin1Char(')'),
                       count);
}

QString PagedStatement::rest(bool sortNull, int count) const
{
    // Nulls come before every value, in both engines.
    if (!isOrderedByColumn() || sortNull == m_sortDescending)
        return {};
    return sortNull ? orderedPage(m_sortTerm + QStringLiteral(" IS NOT NULL"), count)
                    : orderedPage(m_sortTerm + QStringLiteral(" IS NULL"), count, true);
}

QString PagedStatement::orderedPage(const QString &place, int count, bool amongNulls) const
{
    constexpr int MostKeysInAList = 10000;
    const int flags = amongNulls ? AmongNulls : 0;
    // For more rows than that, one plain query is written, with no IN list of keys.
    if (count > MostKeysInAList)
        return compose(place, false, count, flags);
    // The keys are found first: ordering only them lets the engine take an index on the
    // ordering column, which it passes by when the rows to order are wide.
    const QString keys = m_key + QStringLiteral(" IN (") +
                         compose(place, false, count, flags | KeysOnly) + QLatin1Char(')');
    const QString condition =
        place.isEmpty() ? keys : QLatin1Char('(') + place + QStringLiteral(") AND ") + keys;
    return compose(condition, false, count, flags);
}
