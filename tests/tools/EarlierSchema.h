#pragma once

// A database as the version before the running stock totals left it: no totals table, no
// triggers or functions keeping it, the stock view summing every document line, and on the
// server the open orders' index of that time and no number-and-state index yet. Run on a
// database made by today's scripts.

inline const char EarlierServerSchema[] = R"(
DROP VIEW VSM_ProductStock;
DROP TABLE SM_ProductStockTotal;
DROP FUNCTION TR_OR_Detail_StockTotal() CASCADE;
DROP FUNCTION TR_OR_Head_StockTotal() CASCADE;
DROP FUNCTION stock_total_add_line(text, citext, citext, int, numeric);
DROP FUNCTION stock_total_add_document(text, citext, int);
DROP FUNCTION rebuild_stock_totals();
DROP FUNCTION order_key(citext);
DROP FUNCTION order_key(anyelement);
DROP STATISTICS ST_OR_HeadCustomerOrder_Open;
DROP INDEX IX_OR_HeadInStock_OrderID_Active;
DROP INDEX IX_OR_HeadCustomerOrder_Open;
CREATE INDEX IX_OR_HeadCustomerOrder_Open ON OR_HeadCustomerOrder (IsCompleteOutOrder, CustomerID)
    INCLUDE (OrderID) WHERE Active = 1;
CREATE VIEW VSM_ProductStock AS
SELECT F.ProductID AS ProductID, F.ProductName AS ProductName, F.SupplierID AS SupplierID,
    F.ProductCategoryID AS ProductCategoryID, F.FinalMeasurementUnitID AS FinalMeasurementUnitID,
    F.FinalMeasurementUnitName AS FinalMeasurementUnitName,
    COALESCE(I.Qty, 0) AS InQty, COALESCE(O.Qty, 0) AS OutQty, COALESCE(S.Qty, 0) AS STQty,
    COALESCE(I.Qty, 0) - COALESCE(O.Qty, 0) + COALESCE(S.Qty, 0) AS StockQty,
    F.Cost / F.FinalTransformFactor AS FinalCost, F.Price / F.FinalTransformFactor AS FinalPrice
FROM V_ProductFinalUnit AS F
CROSS JOIN LATERAL (
    SELECT SUM(D.Qty * COALESCE(T.TransformFactor, 1)) AS Qty
    FROM OR_DetailInStock AS D INNER JOIN OR_HeadInStock AS H ON H.OrderID = D.OrderID
    LEFT JOIN SC_MeasurementUnitTransform AS T
        ON T.FromUnitID = D.MeasurementUnitID AND T.ToUnitID = F.FinalMeasurementUnitID
    WHERE D.ProductID = F.ProductID AND H.Active = 1) AS I
CROSS JOIN LATERAL (
    SELECT SUM(D.Qty * COALESCE(T.TransformFactor, 1)) AS Qty
    FROM OR_DetailOutOrder AS D INNER JOIN OR_HeadOutOrder AS H ON H.OrderID = D.OrderID
    LEFT JOIN SC_MeasurementUnitTransform AS T
        ON T.FromUnitID = D.MeasurementUnitID AND T.ToUnitID = F.FinalMeasurementUnitID
    WHERE D.ProductID = F.ProductID AND H.Active = 1) AS O
CROSS JOIN LATERAL (
    SELECT SUM(D.STQty * COALESCE(T.TransformFactor, 1)) AS Qty
    FROM OR_DetailStockTaking AS D INNER JOIN OR_HeadStockTaking AS H ON H.OrderID = D.OrderID
    LEFT JOIN SC_MeasurementUnitTransform AS T
        ON T.FromUnitID = D.MeasurementUnitID AND T.ToUnitID = F.FinalMeasurementUnitID
    WHERE D.ProductID = F.ProductID AND H.Active = 1 AND D.ItemActive = 1) AS S;
)";

// The embedded file's triggers go by name (the test drops each); then this.
inline const char EarlierFileSchema[] = R"(
DROP VIEW VSM_ProductStock;
DROP TABLE SM_ProductStockTotal;
CREATE VIEW VSM_ProductStock AS
SELECT Q.ProductID AS ProductID, Q.ProductName AS ProductName, Q.SupplierID AS SupplierID,
    Q.ProductCategoryID AS ProductCategoryID, Q.FinalMeasurementUnitID AS FinalMeasurementUnitID,
    Q.FinalMeasurementUnitName AS FinalMeasurementUnitName, Q.InQty AS InQty, Q.OutQty AS OutQty,
    Q.STQty AS STQty, Q.InQty - Q.OutQty + Q.STQty AS StockQty, Q.FinalCost AS FinalCost,
    Q.FinalPrice AS FinalPrice
FROM (
    SELECT F.ProductID AS ProductID, F.ProductName AS ProductName, F.SupplierID AS SupplierID,
        F.ProductCategoryID AS ProductCategoryID, F.FinalMeasurementUnitID AS FinalMeasurementUnitID,
        F.FinalMeasurementUnitName AS FinalMeasurementUnitName,
        IFNULL((SELECT SUM(D.Qty * IFNULL(T.TransformFactor, 1))
            FROM OR_DetailInStock AS D INNER JOIN OR_HeadInStock AS H ON H.OrderID = D.OrderID
            LEFT JOIN SC_MeasurementUnitTransform AS T
                ON T.FromUnitID = D.MeasurementUnitID AND T.ToUnitID = F.FinalMeasurementUnitID
            WHERE D.ProductID = F.ProductID AND H.Active = 1), 0) AS InQty,
        IFNULL((SELECT SUM(D.Qty * IFNULL(T.TransformFactor, 1))
            FROM OR_DetailOutOrder AS D INNER JOIN OR_HeadOutOrder AS H ON H.OrderID = D.OrderID
            LEFT JOIN SC_MeasurementUnitTransform AS T
                ON T.FromUnitID = D.MeasurementUnitID AND T.ToUnitID = F.FinalMeasurementUnitID
            WHERE D.ProductID = F.ProductID AND H.Active = 1), 0) AS OutQty,
        IFNULL((SELECT SUM(D.STQty * IFNULL(T.TransformFactor, 1))
            FROM OR_DetailStockTaking AS D INNER JOIN OR_HeadStockTaking AS H ON H.OrderID = D.OrderID
            LEFT JOIN SC_MeasurementUnitTransform AS T
                ON T.FromUnitID = D.MeasurementUnitID AND T.ToUnitID = F.FinalMeasurementUnitID
            WHERE D.ProductID = F.ProductID AND H.Active = 1 AND D.ItemActive = 1), 0) AS STQty,
        F.Cost / F.FinalTransformFactor AS FinalCost, F.Price / F.FinalTransformFactor AS FinalPrice
    FROM V_ProductFinalUnit AS F
) AS Q;
)";
