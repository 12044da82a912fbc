#include "reports/GridQuantities.h"

#include "ui/FlexGrid.h"
#include "units/QuantityText.h"
#include "units/modSystem_TORVO.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <vector>

namespace GridQuantities {
namespace {

double quantityOf(const QString &text)
{
    if (const std::optional<double> number = QuantityText::parseNumber(text))
        return *number;
    if (const std::optional<double> catty = modSystem_TORVO::ConvertCattyTaelToCatty(text))
        return *catty;
    return -std::numeric_limits<double>::infinity();
}

} // namespace

bool holdsCattyTael(const FlexGrid *grid, int col)
{
    for (int row = grid->fixedRows(); row < grid->rows(); ++row) {
        const QString text = grid->textMatrix(row, col);
        if (!QuantityText::parseNumber(text) && modSystem_TORVO::ConvertCattyTaelToCatty(text))
            return true;
    }
    return false;
}

void sortByQuantity(FlexGrid *grid, int col, bool descending)
{
    const int first = grid->fixedRows();
    std::vector<QStringList> lines;
    std::vector<double> keys;
    for (int row = first; row < grid->rows(); ++row) {
        QStringList cells;
        for (int c = 0; c < grid->cols(); ++c)
            cells << grid->textMatrix(row, c);
        keys.push_back(quantityOf(cells.at(col)));
        lines.push_back(cells);
    }
    std::vector<size_t> order(lines.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return descending ? keys[a] > keys[b] : keys[a] < keys[b];
    });
    const bool wasOn = grid->redraw();
    grid->setRedraw(false);
    for (size_t i = 0; i < order.size(); ++i)
        for (int c = 0; c < grid->cols(); ++c)
            grid->setTextMatrix(first + int(i), c, lines[order[i]].at(c));
    grid->setRedraw(wasOn);
}

} // namespace GridQuantities
