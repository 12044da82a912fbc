/*
 * Rewrites a parsed SQL Server statement tree into an engine's dialect. transform works bottom-up:
 * each group's children are translated first, then the level passes through the subclass's
 * rewriteLevel, joinTextChains and rewrite. joinTextChains decides, chain by chain, whether '+'
 * joins texts. rewrite copies tokens out, dropping or replacing the server's own spellings and
 * moving TOP to a trailing LIMIT. Text is recognised from literals, text functions, casts and the
 * column names given at construction, which are held by reference.
 */
#include "data/DialectTranslator.h"

#include "data/StoredDateTime.h"

#include <QDate>
#include <QRegularExpression>

using namespace SqlTree;

Nodes DialectTranslator::transform(Nodes level)
{
    for (Node &n : level)
        if (n.group)
            n.children = transform(std::move(n.children));
    // Chains are joined before rewrite because isTextOperand still needs the N and dbo. tokens
    // that rewrite strips.
    rewriteLevel(level);
    joinTextChains(level);
    return rewrite(std::move(level));
}

// The result is a copy of [from, to) without leading or trailing blanks, and is empty when the
// range holds only blanks.
Nodes DialectTranslator::trimmed(const Nodes &nodes, size_t from, size_t to)
{
    while (from < to && isSpace(nodes[from])) ++from;
    while (to > from && isSpace(nodes[to - 1])) --to;
    return Nodes(nodes.begin() + from, nodes.begin() + to);
}

bool DialectTranslator::isTextOperand(const Nodes &nodes, size_t from, size_t to) const
{
    size_t i = nextSignificant(nodes, from);
    if (i >= to)
        return false;
    const Node &first = nodes[i];
    if (!first.group && first.kind == Kind::String)
        return true;
    if (isWord(first, "N") && i + 1 < to && nodes[i + 1].kind == Kind::String)
        return true;
    // Skips a "dbo." prefix so that head is the function or column after it.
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
    // Anything after the column, as in "Price * 2", means the operand is not a bare column.
    if (nextSignificant(nodes, last + 1) < to)
        return false;
    QStringView name = nodes[last].text;
    // A bracketed or quoted name loses one character at each end, so "[Title]" is looked up as
    // "title".
    if (nodes[last].kind == Kind::Name)
        name = name.mid(1, name.size() - 2);
    return m_textColumns.contains(name.toString().toLower());
}

// True when an expression (a group's content) yields text in its first operand or chain.
bool DialectTranslator::isTextExpression(const Nodes &nodes) const
{
    size_t start = 0;
    // The loop runs one past the end so that the last operand is tested too.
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
void DialectTranslator::joinTextChains(Nodes &level) const
{
    // If any operand of a chain is text, every '+' of that chain becomes '||'. So "'No ' + Id"
    // becomes "'No ' || Id" even when Id is a number.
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
            // A '+' that is the first significant token of an operand, as in "+5", is a sign, not
            // a join.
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
    // Closes the chain that runs to the end of the level.
    finish(level.size());
}

// A text compared with a stored one leaves its trailing blanks out, as the server's collation
// does: the stored texts end without them.
QString DialectTranslator::comparedLiteral(const Nodes &before, const QString &literal)
{
    size_t at = before.size();
    while (at > 0 && isSpace(before[at - 1]))
        --at;
    // The literal includes its quotes, so the character before the closing quote is the last one
    // inside.
    if (at == 0 || literal.size() < 3 || literal.at(literal.size() - 2) != QLatin1Char(' '))
        return literal;
    const Node &op = before[at - 1];
    // Only comparisons trim; "LIKE 'a '" keeps its blank.
    if (!(isOp(op, "=") || isOp(op, "<>") || isOp(op, "!=") || isOp(op, "<") ||
          isOp(op, ">") || isOp(op, "<=") || isOp(op, ">=")))
        return literal;
    qsizetype end = literal.size() - 1;
    // Stopping at end 1 keeps the opening quote: "'  '" becomes "''".
    while (end > 1 && literal.at(end - 1) == QLatin1Char(' '))
        --end;
    return literal.left(end) + QLatin1Char('\'');
}

Nodes DialectTranslator::rewrite(Nodes level) const
{
    Nodes out;
    out.reserve(level.size());
    QString limit;
    for (size_t i = 0; i < level.size(); ++i) {
        Node &n = level[i];
        if (n.group || n.kind == Kind::Space) {
            out.push_back(std::move(n));
        } else if (n.kind == Kind::String) {
            // The operator is looked for in out, the tokens already written, so blanks and dropped
            // tokens before the literal are judged as emitted.
            const QString literal = comparedLiteral(out, n.text.toString());
            const QString date = canonicalDateLiteral(literal);
            // A date takes the canonical form. Otherwise a trimmed literal replaces the token, and
            // an unchanged one is kept as it was.
            out.push_back(!date.isEmpty()            ? raw(date)
                          : literal.size() != n.text.size() ? raw(literal)
                                                            : n);
        } else if (n.kind == Kind::Name) {
            out.push_back(name(n));
        } else if (isWord(n, "N") && i + 1 < level.size() && level[i + 1].kind == Kind::String && !level[i + 1].group) {
            continue; // N'…' is plain text to the engines
        } else if (isWord(n, "DBO") && i + 2 < level.size() && isOp(level[i + 1], ".")) {
            // The extra step skips the '.', so neither DBO nor the dot is written.
            ++i; // strip "dbo."
        } else if (isWord(n, "GETDATE") && i + 1 < level.size() && level[i + 1].group) {
            out.push_back(raw(now()));
            ++i;
        } else if (isWord(n, "CURRENT_TIMESTAMP")) {
            out.push_back(raw(now()));
        } else if (isFunctionCall(level, i) && rewriteCall(level, i, out)) {
            ++i;
        } else if (isWord(n, "TOP") && !out.empty() && !limit.size()) {
            const size_t v = nextSignificant(level, i + 1);
            if (v < level.size() && (level[v].kind == Kind::Number || level[v].group)) {
                limit = level[v].group ? render(level[v].children) : level[v].text.toString();
                i = v;
                // One blank after the count is swallowed so the statement keeps single spacing.
                if (i + 1 < level.size() && isSpace(level[i + 1])) ++i;
            } else {
                out.push_back(n);
            }
        } else {
            out.push_back(n);
        }
    }
    // "SELECT TOP 5 Name FROM T" comes out as "SELECT Name FROM T LIMIT 5".
    if (!limit.isEmpty()) {
        if (!out.empty() && !isSpace(out.back()))
            out.push_back(raw(QStringLiteral(" ")));
        out.push_back(raw(QStringLiteral("LIMIT ") + limit));
    }
    return out;
}

const QString *TranslationCache::find(const QString &sql) const
{
    const auto hit = m_cache.constFind(sql);
    // The pointer points into the hash and stays valid only until the cache changes.
    return hit == m_cache.constEnd() ? nullptr : &*hit;
}

const QString &TranslationCache::keep(const QString &sql, const QString &translated)
{
    // Past 4096 entries the whole cache is dropped rather than trimmed entry by entry.
    if (m_cache.size() > 4096)
        m_cache.clear();
    // A second keep for the same statement replaces the earlier translation.
    return *m_cache.insert(sql, translated);
}

QString canonicalDateLiteral(const QString &text)
{
    // Accepts '-' or '/' between one- or two-digit month and day, and an optional time after a
    // blank or 'T' with optional seconds. Any fraction of a second is dropped.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^'(\d{4})[/-](\d{1,2})[/-](\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2}))?(?:\.\d+)?)?'$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Missing time parts capture empty text, which toInt reads as 0, so a date alone means
    // midnight.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // A month 13 or a 30 February gives an empty result, and the literal stays as written.
    if (!date.isValid() || !time.isValid())
        return {};
    return QLatin1Char('\'') + StoredDateTime::toText(QDateTime(date, time)) + QLatin1Char('\'');
}
