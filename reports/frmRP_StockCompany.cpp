/*
 * Lists every product's stock in its final unit with cost, price and the stock valued at each,
 * plus supplier and category. reportStatement builds the query; subFormRefresh fills the grid and
 * totals the two value columns. cellEntered puts the current product in the caption, and sortable
 * keeps supplier and category out of header sorting.
 */
#include "reports/frmRP_StockCompany.h"

#include "base/ExceptionReport.h"
#include "base/Procedure.h"
#include "base/modMain.h"
#include "data/Recordset.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "ui/FlexGrid.h"

namespace {

// Both RIGHT JOINs keep every row of the stock view, so a product with no supplier or no category
// still shows, with those names NULL.
const QString FromClause = QStringLiteral("FROM [BC_ProductCategory] AS PC RIGHT JOIN ("
                                          "[BF_Supplier] AS S RIGHT JOIN [VSM_ProductStock] AS V "
                                          "ON S.SupplierID = V.SupplierID "
                                          ") ON PC.ProductCategoryID = V.ProductCategoryID ");

QString reportStatement()
{
    // The amount rounding length sets the scale of the cost and price casts: a length of 2 gives
    // DECIMAL(8,2).
    const QString rl = QString::number(modMain::RoundLengthAmount);
    // Each factor of a stock value is rounded to one decimal first: 12.34 in stock at a cost of
    // 5.06 gives 12.3 × 5.1 = 62.73, rounded to 62.7 before formatting.
    return QStringLiteral("SELECT V.ProductName, V.ProductID, V.FinalMeasurementUnitName, "
                          "V.FinalMeasurementUnitID, ") +
           QStringLiteral("CAST(V.FinalCost AS DECIMAL(8,") + rl + QStringLiteral(")), ") +
           QStringLiteral("CAST(V.FinalPrice AS DECIMAL(8,") + rl + QStringLiteral(")), ") +
           QStringLiteral(
               "V.InQty, V.OutQty, V.STQty, "
               "dbo.GetFinalQty(V.StockQty, V.FinalMeasurementUnitID) AS 庫存量, "
               "dbo.FORMAT(round(round(V.StockQty,1) * round(V.FinalCost,1),1), '###,##0') AS "
               "庫存成本, "
               "dbo.FORMAT(round(round(V.StockQty,1) * round(V.FinalPrice,1),1), '###,##0') AS "
               "庫存售價, "
               "S.SupplierName, V.SupplierID, PC.ProductCategoryName, V.ProductCategoryID ") +
           FromClause;
}

// Sixteen entries for the sixteen selected columns; the zero-width ones carry the IDs and the in,
// out and count quantities.
const QList<ReportWindow::ReportColumn> Columns = {
    {"產品名稱", 1500},
    {"產品代碼", 1400},
    {"單位名稱", 1200, Qt::AlignCenter},
    {"", 0},
    {"成本", 1000, Qt::AlignRight},
    {"售價", 1000, Qt::AlignRight},
    {"入庫量", 0, Qt::AlignRight},
    {"出貨量", 0, Qt::AlignRight},
    {"盤點量", 0, Qt::AlignRight},
    {"庫存量", 1300, Qt::AlignRight},
    {"庫存成本", 1300, Qt::AlignRight},
    {"庫存售價", 1300, Qt::AlignRight},
    {"供應商", 1600, {}, true},
    {"", 0},
    {"產品類別", 1600, {}, true},
    {"", 0},
};
constexpr int SupplierCol = 12;
constexpr int CategoryCol = 14;

} // namespace

frmRP_StockCompany::frmRP_StockCompany(QWidget *parent)
    : ReportWindow(QStringLiteral("frmRP_StockCompany"), QStringLiteral("公司庫存表"), parent)
{
    fitColumns(Columns, 420);
    build(nullptr);
}

void frmRP_StockCompany::formLoad()
{
    loadLayout(Columns, 2, 15);
}

// Headers, widths and alignment; filling the grid from a statement replaces them.
void frmRP_StockCompany::subFormRefresh()
{
    const QString sql = reportStatement();
    Procedure proc = queryProcedure("subFormRefresh", sql);
    proc.step([&] {
        // The earlier redraw state is put back afterwards rather than forced on.
        const bool wasOn = grid()->redraw();
        grid()->setRedraw(false);
        fillGrid(sql, int(Columns.size()), 2);
        // Only the two stock values are totalled, as the sum of the lines shown.
        writeColumnTotals(1, {10, 11});
        writeLayout(Columns);
        grid()->paintBandsOfFive();
        grid()->setRedraw(wasOn);
        cellEntered(grid()->row());
    });
}

void frmRP_StockCompany::cellEntered(int row)
{
    if (row >= grid()->fixedRows() && grid()->textMatrix(row, 1).isEmpty())
        return; // a line of its own with no product
    showRowCaption(row, 1, 0);
}

// Supplier and category stay merged, so they don't sort.
bool frmRP_StockCompany::sortable(int col) const
{
    return col != SupplierCol && col != CategoryCol;
}

modVBA_Excel::ExportSettings frmRP_StockCompany::exportSettings() const
{
    modVBA_Excel::ExportSettings settings;
    settings.name = exportName();
    settings.columnMask = 24117;
    settings.numberColumns = {4};        // E, the stock quantity
    settings.textColumns = {0, 1, 7, 8}; // the names
    return settings;
}
