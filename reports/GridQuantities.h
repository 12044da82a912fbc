#pragma once

class FlexGrid;

// Quantity columns whose lines mix catty/tael text ("12/8") with plain numbers.
namespace GridQuantities {

// True when a data row of the column holds catty/tael text.
bool holdsCattyTael(const FlexGrid *grid, int col);
// Orders the data rows by the quantity the column's texts stand for, keeping equal ones in
// their order; texts that are no quantity come first.
void sortByQuantity(FlexGrid *grid, int col, bool descending);

} // namespace GridQuantities
