#pragma once

#include <QString>

// The statement with N in front of every text literal that holds a character outside ASCII, so
// that SQL Server takes it as Unicode instead of through its code page.
QString WithUnicodeLiterals(const QString &sql);
