#include "data/SqliteDialect.h"
#include "data/SqlTree.h"
#include "data/StoredDateTime.h"

#include <QRegularExpression>
#include <QDate>

#include <vector>

namespace {

using namespace SqlTree;

class Translator
{
public:
    explicit Translator(const QSet<QString> &textColumns) : m_textColumns(textColumns) {}

    Nodes transform(Nodes level)
    {
        for (Node &n : level)
            if (n.group)
                n.children = transform(std::move(n.children));
        rightJoinToLeft(level);
        joinTextChains(level);
        return rewrite(std::move(level));
    }

private:
    const QSet<QString> &m_textColumns;

    static Nodes trimmed(const Nodes &nodes, size_t from, size_t to)
    {
        while (from < to && isSpace(nodes[from])) ++from;
        while (to > from && isSpace(nodes[to - 1])) --to;
        return Nodes(nodes.begin() + from, nodes.begin() + to);
    }

    // A table with an optional alias: "[T]", "[T] X", "[T] AS X".
    static bool isTableFactor(const Nodes &factor)
    {
        std::vector<const Node *> parts;
        for (const Node &n : factor)
            if (!isSpace(n))
                parts.push_back(&n);
        const auto name = [](const Node *n) { return !n->group && (n->kind == Kind::Name || (n->kind == Kind::Word && !boundaryWords().contains(n->upper))); };
        if (parts.empty() || parts.size() > 3 || !name(parts[0]))
            return false;
        if (parts.size() == 3)
            return isWord(*parts[1], "AS") && name(parts[2]);
        return parts.size() == 1 || name(parts[1]);
    }

    // SQLite runs "A RIGHT JOIN B" with A as the outer loop, so a filter on B can't narrow the
    // search (a document's lines took a minute on five busy years). "B LEFT JOIN A" gives the
    // same rows (only SELECT * would order its columns otherwise). Rewrites the form the
    // program writes: a table, RIGHT JOIN, a table or a bracketed join, ON, and the end of
    // the join expression; anything else stays as written.
    void rightJoinToLeft(Nodes &level) const
    {
        size_t right = 0;
        while (right < level.size() && !(isWord(level[right], "RIGHT") && !isFunctionCall(level, right)))
            ++right;
        size_t join = nextSignificant(level, right + 1);
        if (join < level.size() && isWord(level[join], "OUTER"))
            join = nextSignificant(level, join + 1);
        if (join >= level.size() || !isWord(level[join], "JOIN"))
            return;
        size_t start = right;
        while (start > 0 && !isWord(level[start - 1], "FROM"))
            --start;
        size_t on = join + 1;
        while (on < level.size() && !isWord(level[on], "ON"))
            ++on;
        size_t end = on + 1;
        static const QSet<QString> ends = {QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("ORDER"), QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("LIMIT")};
        static const QSet<QString> joins = {QStringLiteral("JOIN"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("INNER"), QStringLiteral("CROSS"), QStringLiteral("FULL")};
        while (end < level.size() && !(level[end].kind == Kind::Word && !level[end].group && ends.contains(level[end].upper))) {
            if (level[end].kind == Kind::Word && !level[end].group && joins.contains(level[end].upper) && !isFunctionCall(level, end))
                return; // a chain of joins
            ++end;
        }
        const Nodes left = trimmed(level, start, right);
        Nodes inner = trimmed(level, join + 1, on);
        if (on >= level.size() || !isTableFactor(left))
            return;
        const bool bracketedJoin = inner.size() == 1 && inner[0].group && !inner[0].children.empty()
            && !isWord(inner[0].children[nextSignificant(inner[0].children, 0)], "SELECT");
        if (bracketedJoin)
            inner = trimmed(inner[0].children, 0, inner[0].children.size());
        else if (!isTableFactor(inner))
            return;
        Nodes out(level.begin(), level.begin() + start);
        if (!out.empty() && !isSpace(out.back()))
            out.push_back(raw(QStringLiteral(" ")));
        out.insert(out.end(), inner.begin(), inner.end());
        out.push_back(raw(QStringLiteral(" LEFT JOIN ")));
        out.insert(out.end(), left.begin(), left.end());
        out.push_back(raw(QStringLiteral(" ON ")));
        const size_t condition = nextSignificant(level, on + 1);
        out.insert(out.end(), level.begin() + condition, level.end());
        level = std::move(out);
    }

    bool isTextOperand(const Nodes &nodes, size_t from, size_t to) const
    {
        size_t i = nextSignificant(nodes, from);
        if (i >= to)
            return false;
        const Node &first = nodes[i];
        if (!first.group && first.kind == Kind::String)
            return true;
        if (isWord(first, "N") && i + 1 < to && nodes[i + 1].kind == Kind::String)
            return true;
        if (isWord(first, "DBO") && i + 2 < to && isOp(nodes[i + 1], "."))
            i += 2;
        const Node &head = nodes[i];
        if (first.group)
            return isTextExpression(first.children);
        if (isFunctionCall(nodes, i)) {
            const QString &name = head.upper;
            const Nodes &args = nodes[i + 1].children;
            if (name == QLatin1String("CAST")) {
                const size_t t = castTypeIndex(args);
                return t < args.size() && isTextType(args[t]);
            }
            if (name == QLatin1String("ISNULL") || name == QLatin1String("IFNULL") || name == QLatin1String("COALESCE"))
                return isTextExpression(args);
            return textFunctions().contains(name);
        }
        // A column, bare or qualified: its last name part decides.
        size_t last = i;
        while (last + 2 < to && isOp(nodes[last + 1], ".")) last += 2;
        if (nextSignificant(nodes, last + 1) < to)
            return false;
        QStringView name = nodes[last].text;
        if (nodes[last].kind == Kind::Name)
            name = name.mid(1, name.size() - 2);
        return m_textColumns.contains(name.toString().toLower());
    }

    // True when an expression (a group's content) yields text in its first operand or chain.
    bool isTextExpression(const Nodes &nodes) const
    {
        size_t start = 0;
        for (size_t i = 0; i <= nodes.size(); ++i) {
            if (i < nodes.size() && isOp(nodes[i], "||"))
                return true;
            if (i == nodes.size() || isBoundary(nodes, i)) {
                if (isTextOperand(nodes, start, i))
                    return true;
                if (i < nodes.size() && isOp(nodes[i], ","))
                    return false; // only the first argument of ISNULL decides
                start = i + 1;
            }
        }
        return false;
    }

    // Turns '+' into '||' in every chain of operands of which one is text.
    void joinTextChains(Nodes &level) const
    {
        std::vector<std::pair<size_t, size_t>> operands;
        std::vector<size_t> plusSigns;
        size_t start = 0;
        auto finish = [&](size_t end) {
            operands.emplace_back(start, end);
            if (!plusSigns.empty()) {
                bool text = false;
                for (auto [from, to] : operands)
                    text = text || isTextOperand(level, from, to);
                if (text)
                    for (size_t p : plusSigns) level[p].text = u"||";
            }
            operands.clear();
            plusSigns.clear();
        };
        for (size_t i = 0; i < level.size(); ++i) {
            if (isOp(level[i], "+")) {
                if (nextSignificant(level, start) == i) { // unary plus
                    start = i + 1;
                    continue;
                }
                operands.emplace_back(start, i);
                plusSigns.push_back(i);
                start = i + 1;
            } else if (isBoundary(level, i)) {
                finish(i);
                start = i + 1;
                if (isWord(level[i], "TOP")) // the count is no operand of the first column
                    start = nextSignificant(level, i + 1) + 1;
            }
        }
        finish(level.size());
    }

    // A text compared with a stored one leaves its trailing blanks out, as the server's
    // collation does: the stored texts end without them.
    static QString comparedLiteral(const Nodes &before, const QString &literal)
    {
        size_t at = before.size();
        while (at > 0 && isSpace(before[at - 1]))
            --at;
        if (at == 0 || literal.size() < 3 || literal.at(literal.size() - 2) != QLatin1Char(' '))
            return literal;
        const Node &op = before[at - 1];
        if (!(isOp(op, "=") || isOp(op, "<>") || isOp(op, "!=") || isOp(op, "<") ||
              isOp(op, ">") || isOp(op, "<=") || isOp(op, ">=")))
            return literal;
        qsizetype end = literal.size() - 1;
        while (end > 1 && literal.at(end - 1) == QLatin1Char(' '))
            --end;
        return literal.left(end) + QLatin1Char('\'');
    }

    Nodes rewrite(Nodes level) const
    {
        Nodes out;
        out.reserve(level.size());
        QString limit;
        for (size_t i = 0; i < level.size(); ++i) {
            Node &n = level[i];
            if (n.group || n.kind == Kind::Space) {
                out.push_back(std::move(n));
            } else if (n.kind == Kind::String) {
                const QString literal = comparedLiteral(out, n.text.toString());
                const QString date = canonicalDateLiteral(literal);
                out.push_back(!date.isEmpty()            ? raw(date)
                              : literal.size() != n.text.size() ? raw(literal)
                                                                : n);
            } else if (isWord(n, "N") && i + 1 < level.size() && level[i + 1].kind == Kind::String && !level[i + 1].group) {
                continue; // N'…' is plain text to SQLite
            } else if (isWord(n, "DBO") && i + 2 < level.size() && isOp(level[i + 1], ".")) {
                ++i; // strip "dbo."
            } else if (isWord(n, "GETDATE") && i + 1 < level.size() && level[i + 1].group) {
                out.push_back(raw(QStringLiteral("datetime('now','localtime')")));
                ++i;
            } else if (isWord(n, "CURRENT_TIMESTAMP")) {
                out.push_back(raw(QStringLiteral("datetime('now','localtime')")));
            } else if (isFunctionCall(level, i) && rewriteCall(level, i, out)) {
                ++i;
            } else if (isWord(n, "TOP") && !out.empty() && !limit.size()) {
                const size_t v = nextSignificant(level, i + 1);
                if (v < level.size() && (level[v].kind == Kind::Number || level[v].group)) {
                    limit = level[v].group ? render(level[v].children) : level[v].text.toString();
                    i = v;
                    if (i + 1 < level.size() && isSpace(level[i + 1])) ++i;
                } else {
                    out.push_back(n);
                }
            } else {
                out.push_back(n);
            }
        }
        if (!limit.isEmpty()) {
            if (!out.empty() && !isSpace(out.back()))
                out.push_back(raw(QStringLiteral(" ")));
            out.push_back(raw(QStringLiteral("LIMIT ") + limit));
        }
        return out;
    }

    // Function calls that SQLite spells differently; true when one was written to out.
    bool rewriteCall(const Nodes &level, size_t i, Nodes &out) const
    {
        const QString &name = level[i].upper;
        const Nodes &args = level[i + 1].children;
        if (name == QLatin1String("ISNULL") || name == QLatin1String("LEN")) {
            out.push_back(raw(name == QLatin1String("LEN") ? QStringLiteral("LENGTH") : QStringLiteral("IFNULL")));
            out.push_back(level[i + 1]);
            return true;
        }
        // Date-times are stored as "yyyy-MM-dd HH:mm:ss": a part is read where it stands, which
        // costs a fraction of strftime's parse on a report of many lines.
        static const QHash<QString, QString> parts = {{QStringLiteral("YEAR"), QStringLiteral("1, 4")}, {QStringLiteral("MONTH"), QStringLiteral("6, 2")}, {QStringLiteral("DAY"), QStringLiteral("9, 2")}};
        if (parts.contains(name)) {
            out.push_back(raw(QStringLiteral("CAST")));
            out.push_back(group({raw(QStringLiteral("substr(")), group(args), raw(QStringLiteral(", %1) AS INTEGER").arg(parts.value(name)))}));
            return true;
        }
        if (name != QLatin1String("CAST"))
            return false;
        const size_t t = castTypeIndex(args);
        if (t >= args.size())
            return false;
        size_t asWord = t;
        while (asWord > 0 && !isWord(args[asWord], "AS")) --asWord;
        Nodes expr(args.begin(), args.begin() + asWord);
        while (!expr.empty() && isSpace(expr.back()))
            expr.pop_back();
        const QString &type = args[t].upper;
        if (isTextType(args[t])) {
            expr.push_back(raw(QStringLiteral(" AS TEXT")));
            out.push_back(raw(QStringLiteral("CAST")));
            out.push_back(group(expr));
            return true;
        }
        if (type == QLatin1String("DECIMAL") || type == QLatin1String("NUMERIC")) {
            QString scale = QStringLiteral("0");
            if (t + 1 < args.size() && args[t + 1].group) {
                const QStringList ps = render(args[t + 1].children).split(QLatin1Char(','));
                if (ps.size() > 1)
                    scale = ps.at(1).trimmed();
            }
            expr.push_back(raw(QStringLiteral(" AS REAL")));
            out.push_back(raw(QStringLiteral("ROUND")));
            out.push_back(group({raw(QStringLiteral("CAST")), group(expr), raw(QStringLiteral(", ") + scale)}));
            return true;
        }
        return false;
    }
};

} // namespace

QString canonicalDateLiteral(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^'(\d{4})[/-](\d{1,2})[/-](\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2}))?(?:\.\d+)?)?'$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    return QLatin1Char('\'') + StoredDateTime::toText(QDateTime(date, time)) + QLatin1Char('\'');
}

void SqliteDialect::setTextColumns(QSet<QString> names)
{
    m_textColumns = std::move(names);
    m_cache.clear();
}

QString SqliteDialect::translate(const QString &sql)
{
    const auto hit = m_cache.constFind(sql);
    if (hit != m_cache.constEnd())
        return *hit;
    std::vector<Node> tokens = tokenize(sql);
    size_t pos = 0;
    Nodes tree = buildTree(tokens, pos, false);
    const QString result = render(Translator(m_textColumns).transform(std::move(tree)));
    if (m_cache.size() > 4096)
        m_cache.clear();
    m_cache.insert(sql, result);
    return result;
}
