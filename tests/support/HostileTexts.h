#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Texts a user might paste that have broken statements or boxes: quotes, statement text, LIKE
// wildcards, characters outside the Basic Multilingual Plane, control and layout characters.
inline const QList<QPair<const char *, QString>> &HostileTexts()
{
    static const QList<QPair<const char *, QString>> texts = {
        {"apostrophes", QStringLiteral("O'Brien's")},
        {"drop table", QStringLiteral("'; DROP TABLE BF_Product;--")},
        {"or true", QStringLiteral("x' OR '1'='1")},
        {"percent", QStringLiteral("%")},
        {"underscore", QStringLiteral("_")},
        {"brackets", QStringLiteral("[ab]")},
        {"astral", QStringLiteral("𠀋")},
        {"astral cut by the length", QStringLiteral("abcdefghijklmno𠀋' OR 1=1 --")},
        {"emoji", QStringLiteral("🥬🍎")},
        {"10,000 characters", QString(10000, QLatin1Char('x'))},
        {"whitespace only", QStringLiteral("   ")},
        {"NUL", QStringLiteral("ab") + QChar(0) + QStringLiteral("cd'")},
        {"CR LF", QStringLiteral("a\r\nb")},
        {"tab", QStringLiteral("a\tb")},
        {"combining marks", QStringLiteral("e\u0301\u0301")},
        {"right-to-left override", QStringLiteral("\u202Eabc")},
        {"full-width apostrophe", QStringLiteral("＇x＇")},
    };
    return texts;
}
