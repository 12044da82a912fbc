/*
 * Builds a FROM clause that keeps every row of the given line table (alias D) and attaches its
 * product, stock, unit, item note and default-unit factor rows through nested RIGHT JOINs, leaving
 * those columns null where nothing matches.
 */
#include "documents/StockLineSource.h"

QString StockLineSource(const QString &detailTable)
{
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
