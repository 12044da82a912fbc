#pragma once

#include <QString>

// verdalo-db backup and restore: an embedded file through SQLite's online backup, a server
// through its own tools; progress and the outcome on stderr. Failures throw DbError.
void backupDatabase(const QString &source, const QString &destination);
void restoreDatabase(const QString &backup, const QString &target, bool replace);
