#pragma once

#include <QString>

// Copies an embedded database file into an empty server database, every table, then checks
// each table's rows and sums on both sides. Refuses a target that holds documents.
void copyDatabase(const QString &from, const QString &to);
