/*
 * Translates statements composed in SQL Server's dialect into PostgreSQL text: translate tokenizes
 * a statement, builds its tree and hands it to a Translator, whose rewriteLevel, name and
 * rewriteCall overrides rework each level of the tree before it is rendered back to text. The
 * Translator reads the column sets, primary keys and order_key flag held by PostgresDialect, so
 * those setters should run before statements are translated. Each setter clears the cache, since
 * every cached translation was made with the old schema knowledge. numberedMarkers is a separate
 * last step that turns "?" markers into the server's numbered ones.
 */
#include "data/PostgresDialect.h"

#include <QHash>

#include <algorithm>

#include <vector>

namespace {

using namespace SqlTree;

// True only for a name of ASCII letters, digits and underscores that does not start with a digit:
// "BF_Product" passes, while "成本", "My Table" and "2nd" do not, and an empty name never does.
bool isPlainName(QStringView name)
{
    if (name.isEmpty() || name.front().isDigit())
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('_'))
            return false;
    return true;
}

// Built anew by each translate call; its members are references to the PostgresDialect's own sets,
// so a Translator must not outlive the dialect that made it.
class Translator : public DialectTranslator
{
public:
    Translator(const QSet<QString> &textColumns, const QSet<QString> &numberColumns,
               const QHash<QString, QString> &primaryKeys, const QSet<QString> &neverNullColumns,
               bool textOrderKey)
        : DialectTranslator(textColumns), m_numberColumns(numberColumns),
          m_primaryKeys(primaryKeys), m_neverNullColumns(neverNullColumns),
          m_textOrderKey(textOrderKey)
    {
    }

private:
    // LOCALTIMESTAMP(0) is the current time without a time zone and without fractions of a second.
    QString now() const override { return QStringLiteral("LOCALTIMESTAMP(0)"); }

    const QSet<QString> &m_numberColumns;
    const QHash<QString, QString> &m_primaryKeys;
    const QSet<QString> &m_neverNullColumns;
    bool m_textOrderKey;

    // "SELECT TOP n … FROM [T]" without an ORDER BY reads the first rows in the table's key
    // order on the design's server; here rows come as stored, and an updated row goes last.
    void orderTopByKey(Nodes &level) const
    {
        // Only a level whose first significant words are SELECT TOP qualifies; anything else keeps
        // its own order.
        const size_t select = nextSignificant(level, 0);
        if (select >= level.size() || !isWord(level[select], "SELECT"))
            return;
        const size_t top = nextSignificant(level, select + 1);
        if (top >= level.size() || !isWord(level[top], "TOP"))
            return;
        size_t from = level.size();
        // Nested groups are skipped, so an ORDER or JOIN inside a subquery does not stop the
        // rewrite; a comma after FROM means several tables, where no single key would fit.
        for (size_t i = top + 1; i < level.size(); ++i) {
            const Node &n = level[i];
            if (n.group)
                continue;
            if (isWord(n, "ORDER") || isWord(n, "GROUP") || isWord(n, "JOIN") ||
                isWord(n, "UNION") || (from < level.size() && isOp(n, ",")))
                return;
            if (isWord(n, "FROM") && from == level.size())
                from = i;
        }
        // Without a FROM, from stays at the level's end and the search past it finds no table.
        const size_t table = nextSignificant(level, from + 1);
        if (table >= level.size() || level[table].group ||
            !(level[table].kind == Kind::Name || level[table].kind == Kind::Word))
            return;
        QStringView name = level[table].text;
        // A Name node is bracketed, as "[BF_Product]", so its first and last characters are
        // dropped before the lower-cased lookup.
        if (level[table].kind == Kind::Name)
            name = name.mid(1, name.size() - 2);
        // The key is the table's key columns joined by commas, as setPrimaryKeys stores it; with
        // "id" for bf_product, "SELECT TOP 1 * FROM [BF_Product] WHERE x = 1" gains " ORDER BY id"
        // at its end.
        const QString key = m_primaryKeys.value(name.toString().toLower());
        if (key.isEmpty())
            return;
        // A blank is added only where the level does not already end in one.
        if (!level.empty() && !isSpace(level.back()))
            level.push_back(raw(QStringLiteral(" ")));
        level.push_back(raw(QStringLiteral("ORDER BY ") + key));
    }

    // A column of the never-null ones, named alone or after its table's alias.
    bool isNeverNullColumn(const Nodes &term) const
    {
        // Spaces and a sort direction are left out, so "a.[Qty] DESC" comes down to the three
        // parts a, . and [Qty].
        std::vector<const Node *> parts;
        for (const Node &n : term)
            if (!isSpace(n) && !isWord(n, "ASC") && !isWord(n, "DESC"))
                parts.push_back(&n);
        // Only a bare column or alias.column counts; an expression such as "a.Qty + 1" is not
        // taken as never null even when its column is.
        if (!(parts.size() == 1 || (parts.size() == 3 && isOp(*parts[1], "."))))
            return false;
        const Node &column = *parts.back();
        if (column.group || !(column.kind == Kind::Word || column.kind == Kind::Name))
            return false;
        QStringView text = column.text;
        if (column.kind == Kind::Name)
            text = text.mid(1, text.size() - 2);
        return m_neverNullColumns.contains(text.toString().toLower());
    }

    // A sort by a text column lowers both texts at every comparison; its order key lowers
    // each row's text once. Only a whole result's order, by a column named with its table's
    // alias: a limited one is left to the index that serves it, and an order by an alias or
    // of DISTINCT or UNION rows may name output columns only.
    void orderTextsByTheirKeys(Nodes &level) const
    {
        // Without order_key() in the database the text order stays as written.
        if (!m_textOrderKey)
            return;
        size_t by = level.size();
        // Any limit or set operation anywhere on the level cancels the rewrite; only the first
        // ORDER followed by BY is taken.
        for (size_t i = 0; i < level.size(); ++i) {
            const Node &n = level[i];
            if (isWord(n, "TOP") || isWord(n, "LIMIT") || isWord(n, "OFFSET") ||
                isWord(n, "FETCH") || isWord(n, "DISTINCT") || isWord(n, "UNION") ||
                isWord(n, "INTERSECT") || isWord(n, "EXCEPT"))
                return;
            if (isWord(n, "ORDER") && by == level.size()) {
                by = nextSignificant(level, i + 1);
                if (by >= level.size() || !isWord(level[by], "BY"))
                    return;
            }
        }
        // Each pass takes one comma-separated term; with no ORDER BY, by is the level's size and
        // the loop never runs.
        for (size_t start = by + 1; start < level.size();) {
            size_t at = start;
            while (at < level.size() && !isOp(level[at], ","))
                ++at;
            std::vector<size_t> parts;
            for (size_t i = start; i < at; ++i)
                if (!isSpace(level[i]))
                    parts.push_back(i);
            // A trailing ASC or DESC stays in the level after the term's replacement, as only the
            // nodes from parts[0] to parts[2] are replaced.
            while (!parts.empty() && (isWord(level[parts.back()], "ASC") ||
                                      isWord(level[parts.back()], "DESC")))
                parts.pop_back();
            if (parts.size() == 3 && isQualifiedTextColumn(level, parts)) {
                Nodes column;
                for (size_t i = parts[0]; i <= parts[2]; ++i)
                    column.push_back(level[i].kind == Kind::Name ? name(level[i]) : level[i]);
                level[parts[0]] =
                    raw(QStringLiteral("order_key(") + render(column) + QLatin1Char(')'));
                level.erase(level.begin() + parts[0] + 1, level.begin() + parts[2] + 1);
                // The term shrank by parts[2] - parts[0] nodes, so its end moves back with it:
                // "ORDER BY p.[Name] DESC, p.ID" turns its first term into "order_key(p.name)
                // DESC", at drops by 2, and the next term starts in the right place.
                at -= parts[2] - parts[0];
            }
            start = at + 1;
        }
    }

    // True for alias.column where the column is among the text columns; the alias itself is not
    // checked against any table.
    bool isQualifiedTextColumn(const Nodes &level, const std::vector<size_t> &parts) const
    {
        const Node &table = level[parts[0]];
        const Node &column = level[parts[2]];
        if (table.group || column.group || !isOp(level[parts[1]], ".") ||
            !(table.kind == Kind::Word || table.kind == Kind::Name) ||
            !(column.kind == Kind::Word || column.kind == Kind::Name))
            return false;
        QStringView text = column.text;
        if (column.kind == Kind::Name)
            text = text.mid(1, text.size() - 2);
        return isTextColumn(text.toString().toLower());
    }

    // Nulls come first in an ascending order and last in a descending one on the design's
    // server and the embedded engine; this server orders them the other way unless told. A
    // column that is never null keeps its plain term, so that its index still serves the order.
    void orderNullsAsTheOtherEngines(Nodes &level) const
    {
        // Only the first ORDER BY on the level is handled; the outer loop breaks after it.
        std::vector<std::pair<size_t, bool>> ends; // after which node, and whether descending
        for (size_t i = 0; i < level.size(); ++i) {
            if (!isWord(level[i], "ORDER"))
                continue;
            const size_t by = nextSignificant(level, i + 1);
            if (by >= level.size() || !isWord(level[by], "BY"))
                continue;
            size_t start = by + 1;
            for (size_t at = start;; ++at) {
                // The order's terms end at the level's end or at LIMIT, OFFSET or FOR, which
                // follow the order clause.
                const bool last = at >= level.size() || isWord(level[at], "LIMIT") ||
                                  isWord(level[at], "OFFSET") || isWord(level[at], "FOR");
                if (!last && !isOp(level[at], ","))
                    continue;
                const Nodes term(level.begin() + start, level.begin() + at);
                size_t end = at;
                // Trailing blanks are stepped over so that the marker lands right after the term's
                // last word.
                while (end > start && isSpace(level[end - 1]))
                    --end;
                const bool named = std::any_of(term.begin(), term.end(),
                                               [](const Node &n) { return isWord(n, "NULLS"); });
                // A term is left alone when empty, when it already names its NULLS place, or when
                // its column can never be null.
                if (end > start && !named && !isNeverNullColumn(term))
                    ends.emplace_back(end, isWord(level[end - 1], "DESC"));
                if (last)
                    break;
                start = at + 1;
            }
            break;
        }
        // Insertion runs from the last position back, so each insert leaves the recorded positions
        // before it valid.
        for (auto it = ends.rbegin(); it != ends.rend(); ++it)
            level.insert(level.begin() + it->first,
                         raw(it->second ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST")));
    }

    // A number column compared with an empty text compares with 0, as the server's own
    // conversion of '' makes it (a new record's empty key: "WHERE (SelfCompanyID = '')").
    bool isNumberColumn(const Nodes &level, size_t op) const
    {
        // Spaces before the operator are skipped to reach the operand on its left; only a lone
        // word or bracketed name counts, so with "t.[Qty] = ''" the column [Qty] is found after
        // its alias.
        size_t at = op;
        while (at > 0 && isSpace(level[at - 1]))
            --at;
        if (at == 0 || level[at - 1].group)
            return false;
        const Node &name = level[at - 1];
        QStringView text = name.text;
        if (name.kind == Kind::Name)
            text = text.mid(1, text.size() - 2);
        else if (name.kind != Kind::Word)
            return false;
        return m_numberColumns.contains(text.toString().toLower());
    }

    void rewriteLevel(Nodes &level) const override
    {
        // The order steps run before the comparison and alias rewrites; orderTextsByTheirKeys
        // returns on TOP, so a level that orderTopByKey ordered keeps its plain key order.
        orderTopByKey(level);
        orderTextsByTheirKeys(level);
        orderNullsAsTheOtherEngines(level);
        for (size_t i = 0; i < level.size(); ++i) {
            if (!(isOp(level[i], "=") || isOp(level[i], "<>")) || !isNumberColumn(level, i))
                continue;
            const size_t value = nextSignificant(level, i + 1);
            // A String node keeps its quotes, so a text of size 2 is exactly the empty literal '';
            // a nonempty text such as '5' stays as written.
            if (value < level.size() && !level[value].group && level[value].kind == Kind::String &&
                level[value].text.size() == 2)
                level[value] = raw(QStringLiteral("0"));
        }
        // A column named by a text after AS ("AS '成本'") is a quoted name to the server.
        for (size_t i = 0; i < level.size(); ++i) {
            if (!isWord(level[i], "AS"))
                continue;
            const size_t alias = nextSignificant(level, i + 1);
            if (alias >= level.size() || level[alias].group || level[alias].kind != Kind::String)
                continue;
            // The quotes are dropped, doubled single quotes become one, and double quotes are
            // doubled: AS 'It''s "A"' becomes AS "It's ""A""".
            QString name = level[alias].text.mid(1, level[alias].text.size() - 2).toString();
            name.replace(QLatin1String("''"), QLatin1String("'"));
            name.replace(QLatin1Char('"'), QLatin1String("\"\""));
            level[alias] = raw(QLatin1Char('"') + name + QLatin1Char('"'));
        }
    }

    // [BF_Product] is the table bf_product, as the server folds a plain name; anything else
    // (a caption in Chinese, a name with a blank) keeps its spelling in double quotes.
    Node name(const Node &n) const override
    {
        // The brackets are dropped first; "[My Table]" is not plain, so it becomes "My Table" in
        // double quotes and keeps its case.
        const QStringView inner = n.text.mid(1, n.text.size() - 2);
        if (isPlainName(inner))
            return raw(inner.toString());
        QString quoted = inner.toString();
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return raw(QLatin1Char('"') + quoted + QLatin1Char('"'));
    }

    bool rewriteCall(const Nodes &level, size_t i, Nodes &out) const override
    {
        // level[i] is the called name and level[i + 1] its argument group; false means no rewrite
        // applies, and out is then left untouched on every path.
        const QString &name = level[i].upper;
        const Node &args = level[i + 1];
        static const QHash<QString, QString> renamed = {
            {QStringLiteral("ISNULL"), QStringLiteral("COALESCE")},
            {QStringLiteral("IFNULL"), QStringLiteral("COALESCE")},
            {QStringLiteral("FORMAT"), QStringLiteral("format_picture")}};
        if (renamed.contains(name)) {
            // Renamed calls keep their arguments as written: ISNULL(a, 0) becomes COALESCE(a, 0).
            out.push_back(raw(renamed.value(name)));
            out.push_back(args);
            return true;
        }
        // The server's LEN leaves trailing blanks out.
        if (name == QLatin1String("LEN")) {
            out.push_back(raw(QStringLiteral("LENGTH")));
            // LEN('ab  ') gives 2 once RTRIM drops the trailing blanks.
            out.push_back(group({raw(QStringLiteral("RTRIM")), args}));
            return true;
        }
        if (name == QLatin1String("YEAR") || name == QLatin1String("MONTH") || name == QLatin1String("DAY")) {
            // EXTRACT returns a non-integer number on this server, so YEAR(d) becomes a cast of
            // EXTRACT(YEAR FROM d) to INTEGER and stays a whole number.
            out.push_back(raw(QStringLiteral("CAST")));
            out.push_back(group({raw(QStringLiteral("EXTRACT(") + name + QStringLiteral(" FROM ")),
                                 args, raw(QStringLiteral(") AS INTEGER"))}));
            return true;
        }
        if (name == QLatin1String("CHARINDEX")) { // CHARINDEX(find, text) is strpos(text, find)
            const Nodes &inner = args.children;
            // The first comma at this level splits the arguments; commas inside nested groups are
            // not seen here.
            size_t comma = 0;
            while (comma < inner.size() && !isOp(inner[comma], ","))
                ++comma;
            // Without a comma the call is left as written.
            if (comma >= inner.size())
                return false;
            // Both calls count from 1 and give 0 when the text is not found, so swapping the
            // arguments is all it takes: CHARINDEX('-', Code) becomes strpos(Code, '-').
            Nodes swapped = trimmed(inner, comma + 1, inner.size());
            swapped.push_back(raw(QStringLiteral(", ")));
            const Nodes find = trimmed(inner, 0, comma);
            swapped.insert(swapped.end(), find.begin(), find.end());
            out.push_back(raw(QStringLiteral("strpos")));
            out.push_back(group(std::move(swapped)));
            return true;
        }
        if (name == QLatin1String("CAST"))
            return rewriteCast(args.children, out);
        return false;
    }

    // Types the server spells otherwise; the rest of a CAST stands as written.
    bool rewriteCast(const Nodes &args, Nodes &out) const
    {
        // castTypeIndex gives the position of the type; a position at or past the end means no
        // type was found and the CAST is left alone.
        const size_t t = castTypeIndex(args);
        if (t >= args.size())
            return false;
        static const QHash<QString, QString> types = {
            {QStringLiteral("NVARCHAR"), QStringLiteral("VARCHAR")},
            {QStringLiteral("NCHAR"), QStringLiteral("CHAR")},
            {QStringLiteral("DATETIME"), QStringLiteral("TIMESTAMP(0)")},
            {QStringLiteral("SMALLDATETIME"), QStringLiteral("TIMESTAMP(0)")},
            {QStringLiteral("BIT"), QStringLiteral("SMALLINT")},
            {QStringLiteral("TINYINT"), QStringLiteral("SMALLINT")},
            {QStringLiteral("MONEY"), QStringLiteral("NUMERIC(19,4)")},
            {QStringLiteral("FLOAT"), QStringLiteral("DOUBLE PRECISION")}};
        const QString type = args[t].upper;
        // A type outside the table, such as INT or DECIMAL, keeps the CAST as written.
        if (!types.contains(type))
            return false;
        // Everything before the type, the cast value and its AS, is copied as it stands.
        Nodes rewritten(args.begin(), args.begin() + t);
        rewritten.push_back(raw(types.value(type)));
        size_t rest = t + 1;
        // NVARCHAR(MAX) has no length on the server.
        if (rest < args.size() && args[rest].group && type == QLatin1String("NVARCHAR") &&
            render(args[rest].children).trimmed().compare(QLatin1String("MAX"), Qt::CaseInsensitive) == 0) {
            rewritten.back() = raw(QStringLiteral("TEXT"));
            ++rest;
        }
        rewritten.insert(rewritten.end(), args.begin() + rest, args.end());
        out.push_back(raw(QStringLiteral("CAST")));
        out.push_back(group(std::move(rewritten)));
        return true;
    }
};

} // namespace

void PostgresDialect::setColumns(QSet<QString> textColumns, QSet<QString> numberColumns)
{
    m_textColumns = std::move(textColumns);
    m_numberColumns = std::move(numberColumns);
    // Cached translations used the old column sets, so all of them are dropped.
    m_cache.clear();
}

void PostgresDialect::setNeverNullColumns(QSet<QString> neverNullColumns)
{
    m_neverNullColumns = std::move(neverNullColumns);
    m_cache.clear();
}

void PostgresDialect::setTextOrderKey(bool available)
{
    m_textOrderKey = available;
    m_cache.clear();
}

void PostgresDialect::setPrimaryKeys(QHash<QString, QString> primaryKeys)
{
    m_primaryKeys = std::move(primaryKeys);
    m_cache.clear();
}

QString PostgresDialect::translate(const QString &sql)
{
    // The cache is keyed by the untranslated statement, so a statement sent again is not parsed
    // again.
    if (const QString *hit = m_cache.find(sql))
        return *hit;
    std::vector<Node> tokens = tokenize(sql);
    size_t pos = 0;
    // The whole statement becomes one tree, built from its first token.
    Nodes tree = buildTree(tokens, pos, false);
    // keep stores the rendered translation under the original text and returns it.
    return m_cache.keep(
        sql,
        render(
            Translator(m_textColumns, m_numberColumns, m_primaryKeys, m_neverNullColumns,
                       m_textOrderKey)
                .transform(std::move(tree))));
}

QString PostgresDialect::numberedMarkers(const QString &sql)
{
    QString out;
    // The margin covers the extra digits when each "?" becomes "$1", "$2" and so on.
    out.reserve(sql.size() + 16);
    int marker = 0;
    QChar quote;
    for (QChar c : sql) {
        // Inside a quoted text or name every character, "?" included, is copied; the same quote
        // character ends it, so a doubled '' closes and reopens the text with no effect on the
        // result.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            // Markers are numbered from 1 in order of appearance: "a = ? AND b = '?' AND c = ?"
            // becomes "a = $1 AND b = '?' AND c = $2".
            out += QLatin1Char('$') + QString::number(++marker);
            continue;
        }
        out += c;
    }
    return out;
}
