#pragma once

#include <QString>

// The number a counting statement gives, remembered while the database is unchanged since, by
// this program or any other (the embedded engine tells); asked of the database otherwise.
// Long lists count every row for the scroll bar: sorting the same rows again needs no recount.
qint32 RememberedCount(const QString &countStatement);
