/*
 * Prepares text to be spliced into SQL literals. CleanText drops NUL characters and unpaired
 * surrogate halves, SqlText adds apostrophe doubling on top of it, and SqlLikePrefix builds a
 * prefix pattern from SqlText's output.
 */
#include "data/SqlText.h"

#include <algorithm>

namespace modDB {

QString CleanText(const QString &value)
{
    const auto broken = [](QChar c) { return c.isNull() || c.isSurrogate(); };
    // Returns the same string when nothing needs removing.
    if (std::none_of(value.cbegin(), value.cend(), broken))
        return value; // the common case: nothing to copy
    QString clean;
    clean.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c.isNull())
            continue;
        // A high half is kept only with the low half that follows; either half alone is dropped.
        // For example "a", lone high, "'" gives "a'".
        if (c.isHighSurrogate()) {
            if (i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
                clean += c;
                clean += value.at(++i);
            }
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        clean += c;
    }
    return clean;
}

QString SqlText(const QString &value)
{
    QString escaped = CleanText(value);
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    return escaped;
}

QString SqlLikePrefix(const QString &prefix)
{
    QString pattern = SqlText(prefix);
    bool escaped = false;
    // Backslash is escaped first, so the backslashes added for %, _ and [ are not doubled again.
    for (QChar special : {QLatin1Char('\\'), QLatin1Char('%'), QLatin1Char('_'), QLatin1Char('[')}) {
        if (!pattern.contains(special))
            continue;
        pattern.replace(special, QString(QLatin1Char('\\')) + special);
        escaped = true;
    }
    // For example "A_1" gives "A\_1%' ESCAPE '\' ", and "AB" gives "AB%' ".
    return escaped ? pattern + QStringLiteral("%' ESCAPE '\\' ") : pattern + QStringLiteral("%' ");
}

} // namespace modDB
