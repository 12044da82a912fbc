/*
 * For the supplier typed in the filter, shows each product on customer order with its stock, the
 * total ordered and a text of each customer's quantity. subFormRefresh fills the grid from
 * reportStatement, then fills the last column through customerBreakdown, one query per product
 * row. It then rewrites the two quantity columns as plain numbers and, when DefaultUnitIsCatty is
 * set, converts rows of unit ID "5". cellEntered and m_currentRow keep the caption on the last
 * data row entered.
 */
#include "reports/frmRP_SupplierInCustomerOrder.h"

#include "base/ExceptionReport.h"
#include "base/Procedure.h"
#include "base/modMain.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "ui/FlexGrid.h"
#include "units/QuantityText.h"
#include "units/modSystem_TORVO.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const QList<ReportWindow::ReportColumn> Layout = {
    {"產品代碼", 1100},
    {"產品名稱", 1300},
    {"單位名稱", 1200, Qt::AlignCenter},
    {nullptr, 0},
    {"庫存量", 1100, Qt::AlignRight},
    {"總訂購量", 1100, Qt::AlignRight},
    {"個別客戶訂購量", 8000},
};

// An empty code is not "all suppliers": it matches only rows whose SupplierID is empty. Stock
// passes through TransformFactor and GetFinalQty only when the default-unit view has a row for the
// final unit; otherwise it is rounded to a whole number and cast to text.
QString reportStatement(const QString &supplierID)
{
    return QStringLiteral(
               "SELECT V.ProductID, V.ProductName, V.FinalMeasurementUnitName, "
               "V.FinalMeasurementUnitID, "
               "CASE ISNULL(MFS.ToUnitID, -1) WHEN -1 THEN "
               "CAST(ROUND(PS.StockQty, 0) AS VARCHAR) ELSE "
               "dbo.GetFinalQty((PS.StockQty * MFS.TransformFactor), V.FinalMeasurementUnitID) "
               "END AS 庫存量, "
               "dbo.GetFinalQty(V.OrdQty, V.FinalMeasurementUnitID) AS 總需求量, '' "
               "FROM [V_MeasurementUnitFromSystemDefault] AS MFS RIGHT JOIN ("
               "[VSM_ProductStock] AS PS RIGHT JOIN [V_CustomerOrderInSupplierPrdtGroup] AS V "
               "ON PS.ProductID = V.ProductID "
               ") ON MFS.ToUnitID = V.FinalMeasurementUnitID "
               "WHERE (V.SupplierID = '") +
           modDB::SqlText(supplierID) + QStringLiteral("') ");
}

} // namespace

frmRP_SupplierInCustomerOrder::frmRP_SupplierInCustomerOrder(QWidget *parent)
    : ReportWindow(QStringLiteral("frmRP_SupplierInCustomerOrder"),
                   QStringLiteral("供應廠商產品訂購分析表"), parent)
{
    fitColumns(Layout, 420);
    build(createSupplierFilter(m_supplier, m_supplierName));
}

void frmRP_SupplierInCustomerOrder::formLoad()
{
    loadLayout(Layout, 1, 2);
}

void frmRP_SupplierInCustomerOrder::subFormRefresh()
{
    const QString supplierID = m_supplier->text().trimmed().toUpper();
    const QString sql = reportStatement(supplierID);
    Procedure proc = queryProcedure("subFormRefresh", sql);
    proc.step([&] {
        FlexGrid *flex = grid();
        flex->setRedraw(false);
        fillGrid(sql, int(Layout.size()), 1);
        // Column 6 is selected as '' and filled here; rows with no product code in column 0 keep
        // it blank.
        for (int row = 1; row < flex->rows(); ++row)
            if (!flex->textMatrix(row, 0).isEmpty())
                flex->setTextMatrix(row, 6,
                                    customerBreakdown(supplierID, flex->textMatrix(row, 0)));
        writeLayout(Layout);
        flex->paintBandsOfFive();
        // A whole quantity shows without ".0", whatever the engine made of it.
        for (int row = 1; row < flex->rows(); ++row)
            for (int col : {4, 5})
                if (const std::optional<double> qty =
                        QuantityText::parseNumber(flex->textMatrix(row, col)))
                    flex->setTextMatrix(row, col, QuantityText::plainNumber(*qty));
        // This pass parses the text the plain-number pass left; a cell that doesn't parse, or a
        // row whose hidden unit ID in column 3 isn't "5", keeps its text.
        if (modMain::DefaultUnitIsCatty)
            for (int row = 1; row < flex->rows(); ++row)
                for (int col : {4, 5}) {
                    const std::optional<double> qty =
                        QuantityText::parseNumber(flex->textMatrix(row, col));
                    if (flex->textMatrix(row, 3).trimmed() == QLatin1String("5") && qty)
                        flex->setTextMatrix(row, col,
                                            modSystem_TORVO::ConvertCattyToCattyTael(*qty));
                }
        flex->setRedraw(true);
        // Row 1 is the first data row when any exist, -1 on an empty grid; cellEntered replaces it
        // with the grid's current row when that is a data row.
        m_currentRow = flex->rows() > 1 ? 1 : -1;
        cellEntered(flex->row());
    });
}

// "short name=quantity（unit）" per customer in the customers' order, joined by "；".
QString frmRP_SupplierInCustomerOrder::customerBreakdown(const QString &supplierID,
                                                         const QString &productID) const
{
    // With no connection the breakdown is empty and the row's column 6 stays blank.
    if (!modConn::OpenConnection())
        return {};
    Recordset rs;
    // Grouping by unit too gives a customer who ordered in two units two entries, e.g.
    // "A=12（kg）；A=3（box）".
    rs.open(
        QStringLiteral(
            "SELECT V.CustomerID, C.CustomerNameShort, SUM(V.Qty), V.MeasurementUnitID, "
            "V.MeasurementUnitName ") +
            QStringLiteral("FROM [BF_Customer] AS C INNER JOIN [V_CustomerOrderInSuppier] AS V ") +
            QStringLiteral("ON C.CustomerID = V.CustomerID ") +
            QStringLiteral("WHERE (V.SupplierID = '") + modDB::SqlText(supplierID) +
            QStringLiteral("') AND (V.ProductID = '") + modDB::SqlText(productID) +
            QStringLiteral("') ") +
            QStringLiteral(
                "GROUP BY V.CustomerID, C.SortOrder, C.CustomerNameShort, V.MeasurementUnitID, "
                "V.MeasurementUnitName ") +
            QStringLiteral("ORDER BY C.SortOrder, C.CustomerNameShort "),
        modConn::SharedConnection());
    QStringList entries;
    for (; !rs.eof(); rs.moveNext()) {
        const double qty = modDB::NullToDouble(rs.value(2));
        // Unit ID "5" is converted whatever DefaultUnitIsCatty says; every other sum is rounded to
        // RoundLengthQty places and written by plainNumber.
        const QString qtyText = modDB::NullToString(rs.value(3)).trimmed() == QLatin1String("5")
                                    ? modSystem_TORVO::ConvertCattyToCattyTael(qty)
                                    : QuantityText::plainNumber(QuantityText::roundHalfEven(
                                          qty, modMain::RoundLengthQty));
        entries << modDB::NullToString(rs.value(1)) + QLatin1Char('=') + qtyText +
                       QStringLiteral("（") + modDB::NullToString(rs.value(4)) +
                       QStringLiteral("）");
    }
    rs.close();
    modConn::CloseConnection();
    return entries.join(QStringLiteral("；"));
}

void frmRP_SupplierInCustomerOrder::cellEntered(int row)
{
    // A fixed row or a row past the end leaves m_currentRow as it was, so the caption keeps the
    // last data row entered.
    if (row >= grid()->fixedRows() && row < grid()->rows())
        m_currentRow = row;
    showRowCaption(m_currentRow, 0, 1);
}

modVBA_Excel::ExportSettings frmRP_SupplierInCustomerOrder::exportSettings() const
{
    modVBA_Excel::ExportSettings settings;
    settings.name = exportName();
    // Among grid columns 0 to 6, 6133 sets bits 0, 2, 4, 5 and 6, leaving out the product name and
    // hidden unit ID; sheet columns A to E are code, unit, stock, total ordered and the customers'
    // shares.
    settings.columnMask = 6133;
    settings.numberColumns = {2, 3};    // C and D, the quantities
    settings.textColumns = {0, 1, 4}; // code, unit and the customers' shares
    settings.captionLines = {QString(), QStringLiteral("供應商名稱：") + m_supplierName->text()};
    return settings;
}
