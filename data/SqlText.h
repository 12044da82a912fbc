#pragma once

#include <QString>

namespace modDB {

// The text without NUL characters and halves of surrogate pairs: an engine reads a lone half
// together with the character after it (a closing quote), and a NUL ends the statement.
QString CleanText(const QString &value);

// A value made safe to stand between single quotes in a statement: cleaned, apostrophes doubled.
QString SqlText(const QString &value);

// What follows "LIKE '" for codes that start with prefix: the prefix with its wildcards taken
// literally, "%'", and an ESCAPE clause when one was needed.
QString SqlLikePrefix(const QString &prefix);

} // namespace modDB
