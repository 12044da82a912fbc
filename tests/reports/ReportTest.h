#pragma once

#include "tests/masterdata/MasterDataTest.h"
#include "ui/FlexGrid.h"

// Reading a report window's grid.
namespace ReportTest {

inline FlexGrid *grid(QWidget &window)
{
    return window.findChild<FlexGrid *>(QStringLiteral("flxMain"));
}

// A column's texts below the header row.
inline QStringList column(QWidget &window, int col)
{
    QStringList texts;
    for (int r = 1; r < grid(window)->rows(); ++r)
        texts << grid(window)->textMatrix(r, col);
    return texts;
}

inline QStringList cells(QWidget &window, int row, std::initializer_list<int> cols)
{
    QStringList texts;
    for (int c : cols)
        texts << grid(window)->textMatrix(row, c);
    return texts;
}

} // namespace ReportTest
