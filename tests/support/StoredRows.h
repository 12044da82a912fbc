#pragma once

#include <QString>
#include <QStringList>

// A statement's rows read back through the program's own data layer and joined here, so that a
// test reads stored values the same way on every engine, without an engine's text functions.
// A field reads as the program shows it: Null empty, a flag 0 or 1, a number in its shortest
// form, a date-time as yyyy-MM-dd HH:mm:ss.

// Each row, its fields joined by the separator.
QStringList StoredRows(const QString &sql, QChar separator = QLatin1Char('|'));
// Every row on one line, rows joined by a blank.
QString StoredLine(const QString &sql, QChar separator = QLatin1Char(':'));
