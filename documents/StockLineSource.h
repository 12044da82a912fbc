#pragma once

#include <QString>

// The FROM part that joins a document's lines (alias D) to their product, stock, unit, item
// note and factor from the system default unit, for the windows that show stock per line.
QString StockLineSource(const QString &detailTable);
