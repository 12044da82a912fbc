/*
 * Sorts grid columns whose quantities may be catty/tael text. holdsCattyTael scans the data rows
 * to decide whether such a sort is needed. sortByQuantity turns each data row's text into a
 * number, stable-sorts a list of row positions by those numbers and hands that order to the grid.
 * Texts that are neither a number nor a catty/tael value get minus infinity. They come first in
 * ascending order and last in descending order.
 */
#include "reports/GridQuantities.h"

#include "ui/FlexGrid.h"
#include "units/QuantityText.h"
#include "units/modSystem_TORVO.h"

#include "base/modMain.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace GridQuantities {
namespace {

double quantityOf(const QString &text)
{
    // A plain number is tried before a catty/tael conversion.
    if (const std::optional<double> number = QuantityText::parseNumber(text))
        return *number;
    if (const std::optional<double> catty = modSystem_TORVO::ConvertCattyTaelToCatty(text))
        return *catty;
    return -std::numeric_limits<double>::infinity();
}

// Catties, the separator and taels, e.g. "12/8"; a name or a code is none.
bool isCattyTael(const QString &text)
{
    const QString separator = QuantityText::effectiveSeparator(modMain::UnitSeparateString);
    // The separator must follow at least one character, and the text on both sides of it must
    // parse as a number.
    const qsizetype at = text.indexOf(separator);
    return at > 0 && QuantityText::parseNumber(QStringView(text).left(at)) &&
           QuantityText::parseNumber(QStringView(text).mid(at + 1));
}

} // namespace

bool holdsCattyTael(const FlexGrid *grid, int col)
{
    // Only data rows are scanned, never the fixed header rows.
    for (int row = grid->fixedRows(); row < grid->rows(); ++row)
        if (isCattyTael(grid->textMatrix(row, col)))
            return true;
    return false;
}

void sortByQuantity(FlexGrid *grid, int col, bool descending)
{
    const int first = grid->fixedRows();
    std::vector<double> keys;
    // qMax keeps the reserve at zero when the grid has fewer rows than fixed rows.
    keys.reserve(size_t(qMax(0, grid->rows() - first)));
    for (int row = first; row < grid->rows(); ++row)
        keys.push_back(quantityOf(grid->textMatrix(row, col)));
    // Position i stands for data row first + i, so the order is counted from the first data row.
    QVector<int> order(qsizetype(keys.size()));
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps rows with equal quantities in the order they already had.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return descending ? keys[size_t(a)] > keys[size_t(b)] : keys[size_t(a)] < keys[size_t(b)];
    });
    grid->orderRows(order);
}

} // namespace GridQuantities
