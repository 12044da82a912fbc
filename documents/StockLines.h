#pragma once

#include "documents/DocumentWindow.h"

#include <QString>

// The lines of the windows that show stock per line (stock-in, delivery): one layout of eleven
// columns under a subtotal row, and one way to join the lines to what they show.
namespace StockLines {

enum Col { Code, Name, UnitName, UnitId, Amount, Ordered, Stock, Qty, Subtotal, Note, NoteId };

// The columns and line roles; the headers of the unit amount, the ordered and the quantity.
void SetLayout(DocumentWindow::Definition &d, const QString &amount, const QString &ordered,
               const QString &quantity);
// The FROM part joining lines (alias D) to their product, stock, unit, item note and factor
// from the system default unit.
QString Source(const QString &detailTable);

// A hand-entered line's unit amounts, per the line's unit by the stored factors: the selling
// price as an order's copied lines get it (through the system default unit, rounded to whole
// money), and the supplier cost rounded to whole money per the product's own unit.
double PriceInUnit(const QString &productID, qint16 unit);
double CostInUnit(const QString &productID, qint16 unit);

} // namespace StockLines
