#include "data/SqliteDialect.h"
#include "data/DialectTranslator.h"

#include <vector>

namespace {

using namespace SqlTree;

class Translator : public DialectTranslator
{
public:
    using DialectTranslator::DialectTranslator;

private:
    void rewriteLevel(Nodes &level) const override { rightJoinToLeft(level); }
    QString now() const override { return QStringLiteral("datetime('now','localtime')"); }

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

    // Function calls that SQLite spells differently; true when one was written to out.
    bool rewriteCall(const Nodes &level, size_t i, Nodes &out) const override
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

void SqliteDialect::setTextColumns(QSet<QString> names)
{
    m_textColumns = std::move(names);
    m_cache.clear();
}

QString SqliteDialect::translate(const QString &sql)
{
    if (const QString *hit = m_cache.find(sql))
        return *hit;
    std::vector<Node> tokens = tokenize(sql);
    size_t pos = 0;
    Nodes tree = buildTree(tokens, pos, false);
    return m_cache.keep(sql, render(Translator(m_textColumns).transform(std::move(tree))));
}
