-- Running stock totals per product and line unit, so VSM_ProductStock reads a few rows
-- per product instead of summing millions of document lines.
-- Triggers keep them: a line counts while it has a product and its head exists with
-- Active = 1 (stock-taking lines also need ItemActive = 1); lines may come before their head.
-- Totals stay in the line's unit; the view converts them, so unit changes need no rebuild.
-- The columns hold 6 decimals exactly, as the lines do, so taking back what was added leaves
-- no residue. Rows that come to zero stay; the view starts from BF_Product anyway.
-- A line without a unit is kept under unit 0, which no unit has: it converts at factor 1.
-- Every change is an INSERT … ON CONFLICT that adds to the row under its lock, so two
-- workstations saving the same product at once both count.

CREATE TABLE IF NOT EXISTS SM_ProductStockTotal (
    ProductID citext NOT NULL,
    MeasurementUnitID int NOT NULL,
    InQty numeric(18,6) NOT NULL DEFAULT 0,
    OutQty numeric(18,6) NOT NULL DEFAULT 0,
    STQty numeric(18,6) NOT NULL DEFAULT 0,
    PRIMARY KEY (ProductID, MeasurementUnitID)
);

-- Adds one line's quantity (negative: takes it back) to its product and unit, in the column
-- of its kind of document ('in', 'out' or 'st'), while the line has a product and its head
-- exists and is active.
CREATE OR REPLACE FUNCTION stock_total_add_line(kind text, order_id citext, product citext,
                                                unit int, qty numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO SM_ProductStockTotal AS S (ProductID, MeasurementUnitID, InQty, OutQty, STQty)
    SELECT product, COALESCE(unit, 0), CASE WHEN kind = 'in' THEN qty ELSE 0 END,
           CASE WHEN kind = 'out' THEN qty ELSE 0 END, CASE WHEN kind = 'st' THEN qty ELSE 0 END
    WHERE product IS NOT NULL
      AND CASE kind
          WHEN 'in' THEN EXISTS (SELECT 1 FROM OR_HeadInStock WHERE OrderID = order_id AND Active = 1)
          WHEN 'out' THEN EXISTS (SELECT 1 FROM OR_HeadOutOrder WHERE OrderID = order_id AND Active = 1)
          ELSE EXISTS (SELECT 1 FROM OR_HeadStockTaking WHERE OrderID = order_id AND Active = 1)
          END
    ON CONFLICT (ProductID, MeasurementUnitID) DO UPDATE
    SET InQty = S.InQty + EXCLUDED.InQty, OutQty = S.OutQty + EXCLUDED.OutQty,
        STQty = S.STQty + EXCLUDED.STQty;
END $$;

-- Adds (sign 1) or takes back (sign -1) every counting line of one document.
CREATE OR REPLACE FUNCTION stock_total_add_document(kind text, order_id citext, sign int)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO SM_ProductStockTotal AS S (ProductID, MeasurementUnitID, InQty, OutQty, STQty)
    SELECT L.ProductID, L.MeasurementUnitID,
           CASE WHEN kind = 'in' THEN sign * L.Qty ELSE 0 END,
           CASE WHEN kind = 'out' THEN sign * L.Qty ELSE 0 END,
           CASE WHEN kind = 'st' THEN sign * L.Qty ELSE 0 END
    FROM (
        SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) AS MeasurementUnitID,
               SUM(COALESCE(D.Qty, 0)) AS Qty
        FROM OR_DetailInStock AS D
        WHERE kind = 'in' AND D.OrderID = order_id AND D.ProductID IS NOT NULL
        GROUP BY 1, 2
        UNION ALL
        SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0), SUM(COALESCE(D.Qty, 0))
        FROM OR_DetailOutOrder AS D
        WHERE kind = 'out' AND D.OrderID = order_id AND D.ProductID IS NOT NULL
        GROUP BY 1, 2
        UNION ALL
        SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0), SUM(COALESCE(D.STQty, 0))
        FROM OR_DetailStockTaking AS D
        WHERE kind = 'st' AND D.OrderID = order_id AND D.ProductID IS NOT NULL AND D.ItemActive = 1
        GROUP BY 1, 2
    ) AS L
    ON CONFLICT (ProductID, MeasurementUnitID) DO UPDATE
    SET InQty = S.InQty + EXCLUDED.InQty, OutQty = S.OutQty + EXCLUDED.OutQty,
        STQty = S.STQty + EXCLUDED.STQty;
END $$;

-- A line that comes, goes or changes takes its old quantity out and puts the new one in;
-- TG_ARGV[0] names the kind of document. Stock-taking lines count while ItemActive = 1.
CREATE OR REPLACE FUNCTION TR_OR_Detail_StockTotal() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    kind constant text := TG_ARGV[0];
BEGIN
    IF TG_OP <> 'INSERT' THEN
        IF kind <> 'st' THEN
            PERFORM stock_total_add_line(kind, OLD.OrderID, OLD.ProductID, OLD.MeasurementUnitID,
                                         -COALESCE(OLD.Qty, 0));
        ELSIF OLD.ItemActive = 1 THEN
            PERFORM stock_total_add_line(kind, OLD.OrderID, OLD.ProductID, OLD.MeasurementUnitID,
                                         -COALESCE(OLD.STQty, 0));
        END IF;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        IF kind <> 'st' THEN
            PERFORM stock_total_add_line(kind, NEW.OrderID, NEW.ProductID, NEW.MeasurementUnitID,
                                         COALESCE(NEW.Qty, 0));
        ELSIF NEW.ItemActive = 1 THEN
            PERFORM stock_total_add_line(kind, NEW.OrderID, NEW.ProductID, NEW.MeasurementUnitID,
                                         COALESCE(NEW.STQty, 0));
        END IF;
    END IF;
    RETURN NULL;
END $$;

-- A head that comes, goes, is nullified, restored or renumbered takes its lines out and back
-- in; TG_ARGV[0] names the kind of document.
CREATE OR REPLACE FUNCTION TR_OR_Head_StockTotal() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        IF OLD.Active = 1 THEN
            PERFORM stock_total_add_document(TG_ARGV[0], OLD.OrderID, -1);
        END IF;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        IF NEW.Active = 1 THEN
            PERFORM stock_total_add_document(TG_ARGV[0], NEW.OrderID, 1);
        END IF;
    END IF;
    RETURN NULL;
END $$;

-- Each table's triggers: one for inserts and deletes, one for updates of the columns that
-- count, heads only when the number or the state really changes. The script may run again on
-- a database that has some of them: what is there is kept.
DO $$
DECLARE
    t record;
    head_changed constant text := 'WHEN (OLD.OrderID IS DISTINCT FROM NEW.OrderID '
                                  'OR (OLD.Active = 1) IS DISTINCT FROM (NEW.Active = 1))';
BEGIN
    FOR t IN SELECT * FROM (VALUES
        ('OR_DetailInStock', 'TR_OR_Detail_StockTotal(''in'')',
         'OrderID, ProductID, MeasurementUnitID, Qty', ''),
        ('OR_DetailOutOrder', 'TR_OR_Detail_StockTotal(''out'')',
         'OrderID, ProductID, MeasurementUnitID, Qty', ''),
        ('OR_DetailStockTaking', 'TR_OR_Detail_StockTotal(''st'')',
         'OrderID, ProductID, MeasurementUnitID, STQty, ItemActive', ''),
        ('OR_HeadInStock', 'TR_OR_Head_StockTotal(''in'')', 'OrderID, Active', head_changed),
        ('OR_HeadOutOrder', 'TR_OR_Head_StockTotal(''out'')', 'OrderID, Active', head_changed),
        ('OR_HeadStockTaking', 'TR_OR_Head_StockTotal(''st'')', 'OrderID, Active', head_changed)
    ) AS V (tbl, fn, columns, condition) LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_trigger WHERE tgrelid = t.tbl::regclass
                       AND tgname = lower(format('TR_%s_StockTotal', t.tbl))) THEN
            EXECUTE format('CREATE TRIGGER TR_%s_StockTotal AFTER INSERT OR DELETE ON %s '
                           'FOR EACH ROW EXECUTE FUNCTION %s', t.tbl, t.tbl, t.fn);
        END IF;
        IF NOT EXISTS (SELECT 1 FROM pg_trigger WHERE tgrelid = t.tbl::regclass
                       AND tgname = lower(format('TR_%s_StockTotal_Update', t.tbl))) THEN
            EXECUTE format('CREATE TRIGGER TR_%s_StockTotal_Update AFTER UPDATE OF %s ON %s '
                           'FOR EACH ROW %s EXECUTE FUNCTION %s', t.tbl, t.columns, t.tbl, t.condition, t.fn);
        END IF;
    END LOOP;
END $$;

-- The totals made anew from every line in one pass: after a bulk copy that ran without the
-- triggers, a grouped scan is far faster than one upsert per line.
CREATE OR REPLACE FUNCTION rebuild_stock_totals() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM SM_ProductStockTotal;
    INSERT INTO SM_ProductStockTotal (ProductID, MeasurementUnitID, InQty, OutQty, STQty)
    SELECT L.ProductID, L.MeasurementUnitID, SUM(L.InQty), SUM(L.OutQty), SUM(L.STQty)
    FROM (
        SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0) AS MeasurementUnitID,
               COALESCE(D.Qty, 0) AS InQty, 0 AS OutQty, 0 AS STQty
        FROM OR_DetailInStock AS D
        INNER JOIN OR_HeadInStock AS H ON H.OrderID = D.OrderID AND H.Active = 1
        WHERE D.ProductID IS NOT NULL
        UNION ALL
        SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0), 0, COALESCE(D.Qty, 0), 0
        FROM OR_DetailOutOrder AS D
        INNER JOIN OR_HeadOutOrder AS H ON H.OrderID = D.OrderID AND H.Active = 1
        WHERE D.ProductID IS NOT NULL
        UNION ALL
        SELECT D.ProductID, COALESCE(D.MeasurementUnitID, 0), 0, 0, COALESCE(D.STQty, 0)
        FROM OR_DetailStockTaking AS D
        INNER JOIN OR_HeadStockTaking AS H ON H.OrderID = D.OrderID AND H.Active = 1
        WHERE D.ProductID IS NOT NULL AND D.ItemActive = 1
    ) AS L
    GROUP BY L.ProductID, L.MeasurementUnitID;
END $$;
