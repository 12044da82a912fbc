/*
 * Gives the stock-showing windows their line grid. SetLayout fills a definition's columns in Col
 * order and names the columns that play the amount, quantity, subtotal, note and stock roles.
 * Source supplies the FROM clause the lines are read through. The two price helpers give a
 * hand-entered line its unit amount.
 */
#include "documents/StockLines.h"

#include "data/SqlText.h"
#include "data/modDB.h"
#include "units/QuantityText.h"

namespace StockLines {

void SetLayout(DocumentWindow::Definition &d, const QString &amount, const QString &ordered,
               const QString &quantity)
{
    // The entries follow Col one to one, so each Col value indexes its column; UnitId and NoteId
    // have no header and no width.
    d.columns = {
        {QStringLiteral("產品代碼"), 1200, 1, true},
        {QStringLiteral("產品名稱"), 1400, 1, false},
        {QStringLiteral("單位"), 1100, 4, false},
        {QString(), 0, 0, false},
        {amount, 1000, 7, true},
        {ordered, 1100, 7, false},
        {QStringLiteral("目前存量"), 1100, 7, false},
        {quantity, 1100, 7, true},
        {QStringLiteral("小計金額"), 1300, 7, false},
        {QStringLiteral("備註"), 1500, 0, true},
        {QString(), 0, 0, false},
    };
    d.fixedRows = 2;
    d.lines.amount = Amount;
    d.lines.quantity = Qty;
    d.lines.subtotal = Subtotal;
    d.lines.note = Note;
    d.lines.noteId = NoteId;
    d.lines.stock = Stock;
    d.quantityLabel = quantity;
    d.amountLabel = amount;
}

QString Source(const QString &detailTable)
{
    // The nested RIGHT JOINs keep every line of D, with the joined columns null where a line has
    // no product, stock, unit, note or factor row.
    return QStringLiteral("FROM [V_MeasurementUnitFromSystemDefault] AS MTS RIGHT JOIN ("
                          "[BC_OrderItemNote] AS OIN RIGHT JOIN ("
                          "[BC_MeasurementUnit] AS MU RIGHT JOIN ("
                          "[VSM_ProductStock] AS PS RIGHT JOIN ("
                          "[BF_Product] AS P RIGHT JOIN [") +
           detailTable +
           QStringLiteral("] AS D "
                          "ON P.ProductID = D.ProductID "
                          ") ON PS.ProductID = D.ProductID "
                          ") ON MU.MeasurementUnitID = D.MeasurementUnitID "
                          ") ON OIN.OrderItemNoteID = D.OrderItemNoteID "
                          ") ON MTS.ToUnitID = D.MeasurementUnitID ");
}

double PriceInUnit(const QString &productID, qint16 unit)
{
    // ISNULL leaves the price undivided when the unit has no factor row. A price of 120 with
    // factor 12 gives 10, and the ROUND to whole money is done by the database.
    return modDB::GetDouble(
        QStringLiteral("SELECT ROUND(PPS.FinallPrice / ISNULL(MFS.TransformFactor, 1), 0) "
                       "FROM [V_ProductPriceInSystemDefaultUnit] AS PPS LEFT JOIN "
                       "[V_MeasurementUnitFromSystemDefault] AS MFS ON (MFS.ToUnitID = ") +
        QString::number(unit) + QStringLiteral(") WHERE (PPS.ProductID = '") +
        modDB::SqlText(productID) + QStringLiteral("') "));
}

double CostInUnit(const QString &productID, qint16 unit)
{
    const QString product = modDB::SqlText(productID);
    const double cost = QuantityText::roundHalfEven(
        modDB::GetDouble(
            QStringLiteral(
                "SELECT FinalCost FROM [V_ProductCostInSupplier] WHERE (ProductID = '") +
            product + QStringLiteral("') ")),
        0);
    const double factor = modDB::GetDouble(
        QStringLiteral("SELECT T.TransformFactor FROM [SC_MeasurementUnitTransform] AS T "
                       "INNER JOIN [BF_Product] AS P ON T.FromUnitID = P.MeasurementUnitID "
                       "WHERE (P.ProductID = '") +
        product + QStringLiteral("') AND (T.ToUnitID = ") + QString::number(unit) +
        QStringLiteral(") "));
    // A factor of zero or less leaves the rounded cost unchanged. Cost 250 with factor 10 gives
    // 25; the quotient is not rounded again, so 100 over 3 keeps its fraction.
    return factor > 0 ? cost / factor : cost;
}

} // namespace StockLines
