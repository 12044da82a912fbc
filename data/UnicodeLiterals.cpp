/*
 * Copies a statement one character at a time and passes bracketed names through unchanged, since
 * they may hold an apostrophe. Each quoted literal is scanned to its closing apostrophe, and a
 * doubled apostrophe counts as part of the text. A literal that holds any character above 0x7F
 * gets an N written in front of it, unless an N already stands there as a word of its own.
 */
#include "data/UnicodeLiterals.h"

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

} // namespace

QString WithUnicodeLiterals(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 8);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('[')) { // a bracketed name may hold an apostrophe
            const qsizetype end = sql.indexOf(QLatin1Char(']'), i);
            const qsizetype stop = end < 0 ? n : end + 1;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c != QLatin1Char('\'')) {
            out += c;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        bool wide = false;
        while (end < n) {
            if (sql.at(end) == QLatin1Char('\'')) {
                // In 'it''s' the doubled apostrophe is skipped as a pair, so the scan goes on to
                // the real closing quote.
                if (end + 1 < n && sql.at(end + 1) == QLatin1Char('\'')) {
                    end += 2;
                    continue;
                }
                break;
            }
            wide = wide || sql.at(end).unicode() > 0x7F;
            ++end;
        }
        // An N that ends a longer word, as in xN'é', is not a prefix, so another N is still added.
        const bool prefixed = i > 0 && (sql.at(i - 1) == QLatin1Char('N') || sql.at(i - 1) == QLatin1Char('n'))
            && (i < 2 || !isWordChar(sql.at(i - 2)));
        if (wide && !prefixed)
            out += QLatin1Char('N');
        // A literal with no closing apostrophe is copied to the end of the statement.
        const qsizetype stop = end < n ? end + 1 : n;
        out += QStringView(sql).mid(i, stop - i);
        i = stop;
    }
    return out;
}
