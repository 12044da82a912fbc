#pragma once

#include <QString>
#include <QStringList>

// Every table of a database file or server database (postgresql://…) with its row count and
// the total of each numeric column, one line a table, read through the program's own engine.
QStringList TableFigures(const QString &database);
