/*
 * Splits a statement into tokens that view the statement's own text, then nests each parenthesised
 * run into a group node whose parentheses are dropped and restored by render. The text passed to
 * tokenize must outlive the tokens and trees made from it. Nodes made by raw() view their own
 * storage instead. The predicates let rewrites find keywords, function calls, the ends of
 * operands, cast types and text-returning functions.
 */
#include "data/SqlTree.h"

namespace SqlTree {

static bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    // '@' and '#' keep variable and temporary-table names as one word, and any code unit at or
    // above 0x80 joins words.
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '@' || u == '#' || u >= 0x80;
}

static bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII blanks directly; other characters count only when at or above 0x80 and white space to
    // Qt.
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || (u >= 0x80 && c.isSpace());
}

std::vector<Node> tokenize(const QString &sql)
{
    std::vector<Node> out;
    const int n = int(sql.size());
    out.reserve(n / 3);
    int i = 0;
    auto push = [&](Kind k, int from, int to) {
        out.push_back({k, QStringView(sql).mid(from, to - from), false, {}, {}, {}});
        if (k == Kind::Word)
            out.back().upper = out.back().text.toString().toUpper();
    };
    while (i < n) {
        const QChar c = sql.at(i);
        int j = i + 1;
        if (isBlank(c)) {
            while (j < n && isBlank(sql.at(j))) ++j;
            push(Kind::Space, i, j);
        } else if (c == QLatin1Char('\'')) {
            while (j < n) {
                if (sql.at(j) == QLatin1Char('\'')) {
                    // A doubled '' stays inside the string; an unterminated string runs to the end
                    // of the statement.
                    if (j + 1 < n && sql.at(j + 1) == QLatin1Char('\'')) { j += 2; continue; }
                    ++j;
                    break;
                }
                ++j;
            }
            push(Kind::String, i, j);
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            while (j < n && sql.at(j) != close) ++j;
            push(Kind::Name, i, qMin(j + 1, n));
            j = qMin(j + 1, n);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (j < n && sql.at(j) != QLatin1Char('\n')) ++j;
            push(Kind::Space, i, j);
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql.at(i + 1).isDigit())) {
            while (j < n && (sql.at(j).isDigit() || sql.at(j) == QLatin1Char('.'))) ++j;
            push(Kind::Number, i, j);
        } else if (isWordChar(c)) {
            while (j < n && isWordChar(sql.at(j))) ++j;
            push(Kind::Word, i, j);
        } else {
            const QChar d = j < n ? sql.at(j) : QChar();
            // Only "<=", ">=", "!=", "<>" and "||" are two-character operators; every other
            // character is an Op of its own.
            const bool twoChar = (d == QLatin1Char('=') && QStringView(u"<>!").contains(c))
                || (c == QLatin1Char('<') && d == QLatin1Char('>')) || (c == QLatin1Char('|') && d == QLatin1Char('|'));
            if (twoChar)
                ++j;
            push(Kind::Op, i, j);
        }
        i = j;
    }
    return out;
}

Nodes buildTree(std::vector<Node> &tokens, size_t &pos, bool nested)
{
    Nodes level;
    while (pos < tokens.size()) {
        // Tokens are moved into the tree, so the vector is used up, but their views still point
        // into the statement.
        Node &t = tokens[pos++];
        if (t.kind == Kind::Op && t.text == QLatin1String("(")) {
            Node g;
            g.group = true;
            g.children = buildTree(tokens, pos, true);
            level.push_back(std::move(g));
        } else if (t.kind == Kind::Op && t.text == QLatin1String(")") && nested) {
            return level;
        } else {
            level.push_back(std::move(t));
        }
    }
    return level;
}

static void renderInto(QString &out, const Nodes &nodes)
{
    for (const Node &n : nodes) {
        if (!n.group) {
            out += n.text;
            continue;
        }
        out += QLatin1Char('(');
        renderInto(out, n.children);
        out += QLatin1Char(')');
    }
}

QString render(const Nodes &nodes)
{
    QString out;
    renderInto(out, nodes);
    return out;
}

bool isWord(const Node &n, const char *word) { return !n.group && n.kind == Kind::Word && n.upper == QLatin1String(word); }
bool isOp(const Node &n, const char *op) { return !n.group && n.kind == Kind::Op && n.text == QLatin1String(op); }
bool isSpace(const Node &n) { return !n.group && n.kind == Kind::Space; }
Node raw(const QString &text)
{
    Node n{Kind::Raw, {}, false, {}, {}, text};
    // text views the node's own storage, not the statement.
    n.text = n.storage;
    return n;
}
Node group(Nodes children) { return {Kind::Raw, {}, true, std::move(children), {}, {}}; }

size_t nextSignificant(const Nodes &nodes, size_t from)
{
    while (from < nodes.size() && isSpace(nodes[from])) ++from;
    return from;
}

// The group must follow the word directly: "LEFT(x, 2)" is a call, while "LEFT (x)" with a space
// and "LEFT JOIN" are not.
bool isFunctionCall(const Nodes &nodes, size_t i) { return i + 1 < nodes.size() && nodes[i].kind == Kind::Word && !nodes[i].group && nodes[i + 1].group; }

const QSet<QString> &boundaryWords()
{
    static const QSet<QString> words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"),
        QStringLiteral("AS"), QStringLiteral("ON"), QStringLiteral("JOIN"), QStringLiteral("INNER"), QStringLiteral("OUTER"), QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"), QStringLiteral("FULL"), QStringLiteral("CROSS"), QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"),
        QStringLiteral("END"), QStringLiteral("CASE"), QStringLiteral("ORDER"), QStringLiteral("GROUP"), QStringLiteral("BY"), QStringLiteral("HAVING"),
        QStringLiteral("LIKE"), QStringLiteral("IN"), QStringLiteral("IS"), QStringLiteral("BETWEEN"), QStringLiteral("UNION"), QStringLiteral("ALL"),
        QStringLiteral("SET"), QStringLiteral("VALUES"), QStringLiteral("DISTINCT"), QStringLiteral("TOP"), QStringLiteral("ASC"), QStringLiteral("DESC"),
        QStringLiteral("INTO"), QStringLiteral("UPDATE"), QStringLiteral("INSERT"), QStringLiteral("DELETE"), QStringLiteral("EXISTS"), QStringLiteral("LIMIT")};
    return words;
}

// Groups never end an operand. Every operator except '*', '/', '%' and '.' does, so in "a.b * 2 +
// c" the '+' is the first boundary.
bool isBoundary(const Nodes &nodes, size_t i)
{
    const Node &n = nodes[i];
    if (n.group)
        return false;
    if (n.kind == Kind::Op)
        return n.text != QLatin1String("*") && n.text != QLatin1String("/") && n.text != QLatin1String("%") && n.text != QLatin1String(".");
    if (n.kind == Kind::Word && boundaryWords().contains(n.upper))
        return !isFunctionCall(nodes, i); // LEFT( and RIGHT( are functions, LEFT JOIN is not
    return false;
}

const QSet<QString> &textFunctions()
{
    static const QSet<QString> names = {
        QStringLiteral("GETFINALQTY"), QStringLiteral("GETFINALQTYROUNDUP"), QStringLiteral("FORMAT"), QStringLiteral("SUBSTRING"),
        QStringLiteral("SUBSTR"), QStringLiteral("UPPER"), QStringLiteral("LOWER"), QStringLiteral("LTRIM"), QStringLiteral("RTRIM"),
        QStringLiteral("TRIM"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("REPLACE"), QStringLiteral("STR")};
    return names;
}

size_t castTypeIndex(const Nodes &inner)
{
    // Only the AS at this level is seen, since AS inside a nested group sits in its children. For
    // "x AS VARCHAR(10)" the result is the index of VARCHAR.
    for (size_t i = 0; i < inner.size(); ++i)
        if (isWord(inner[i], "AS"))
            return nextSignificant(inner, i + 1);
    return inner.size();
}

bool isTextType(const Node &n)
{
    static const QSet<QString> types = {QStringLiteral("VARCHAR"), QStringLiteral("NVARCHAR"), QStringLiteral("CHAR"), QStringLiteral("NCHAR"), QStringLiteral("TEXT")};
    // Tests the type word only; a length such as (10) is the group after it.
    return !n.group && n.kind == Kind::Word && types.contains(n.upper);
}

} // namespace SqlTree
