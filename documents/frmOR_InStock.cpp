/*
 * Builds the supplier receipt window on top of DocumentWindow, with its grid layout taken from
 * StockLines. On a new document, a valid supplier code loads a purchase suggestion:
 * customer-ordered quantities for that supplier less current stock. Each line is then costed in
 * its own unit, an empty row is added, and quantities are shown in catty/tael when the supplier's
 * default unit is the catty. When an existing document is saved, storedLinesReplaced caches the
 * stored lines first. writeLine then takes a matching cached line so a row keeps its saved stock
 * and ordered quantities instead of the grid's. Printing looks up the company through the
 * supplier.
 */
#include "documents/frmOR_InStock.h"

#include "documents/StockLines.h"

#include "base/modMain.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "data/modDB_TORVO.h"
#include "documents/DocumentReports.h"
#include "ui/FlexGrid.h"
#include "ui/FocusMoves.h"
#include "ui/KeyFilters.h"
#include "ui/Panels.h"
#include "ui/Pickers.h"
#include "ui/SupplierBox.h"
#include "ui/TextBoxBehaviour.h"
#include "units/QuantityText.h"
#include "units/modSystem_TORVO.h"

#include <QHBoxLayout>

#include <cmath>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each entry shows the order ID with its date in brackets, plus the voided marker when Active is
// 0.
const QString ListStatement = QStringLiteral(
    "SELECT H.OrderID + '（' + dbo.FORMAT(H.OrderDate, 'yyyy/mm/dd') + '）' + "
    "CASE H.Active WHEN 0 THEN '（作廢）' ELSE '' END AS ListField, H.OrderID AS BoundColumn "
    "FROM [OR_HeadInStock] AS H INNER JOIN [OR_DetailInStock] AS D "
    "ON H.OrderID = D.OrderID "
    "GROUP BY H.OrderID, H.OrderDate, H.Active "
    "ORDER BY H.OrderID ");

const QString FindStatement =
    QStringLiteral("SELECT H.OrderID AS 單據代碼, "
                   "dbo.FORMAT(H.OrderDate, 'yyyy/mm/dd') AS 單據日期, "
                   "C.SupplierName AS 廠商名稱, "
                   "CASE H.Active WHEN 0 THEN '作廢' ELSE '' END AS 作廢, H.Note AS 單據備註 "
                   "FROM [BF_Supplier] AS C INNER JOIN [OR_HeadInStock] AS H "
                   "ON C.SupplierID = H.SupplierID "
                   "ORDER BY H.OrderID ");

// The shared FROM part for both the line and total statements, so it must define the D, P, MU, PS,
// MTS and OIN aliases they use.
const QString LineSource = StockLines::Source(QStringLiteral("OR_DetailInStock"));

// Eleven columns with no FROM; LineSource supplies it. Stock is converted into the line's unit
// with TransformFactor, which defaults to 1, and the subtotal is cost times quantity rounded to
// one place and formatted with thousands separators.
const QString LinesStatement = QStringLiteral(
    "SELECT D.ProductID, P.ProductName, MU.MeasurementUnitName, D.MeasurementUnitID, "
    "D.Cost AS 成本, "
    "dbo.GetFinalQty(D.CurrentOrdQty, D.MeasurementUnitID) AS 訂量, "
    "dbo.GetFinalQty((PS.StockQty * ISNULL(MTS.TransformFactor, 1)), D.MeasurementUnitID) AS "
    "存量, "
    "dbo.GetFinalQty(D.Qty, D.MeasurementUnitID) AS 入庫量, "
    "dbo.FORMAT(ROUND(D.Cost * D.Qty, 1), '###,##0') AS 小計金額, "
    "OIN.OrderItemNote, D.OrderItemNoteID ");

// Also eleven columns, so the totals line up under the lines. Only the stock column and the
// subtotal column are summed, with NULL stock and NULL cost counted as 0.
const QString TotalStatement =
    QStringLiteral("SELECT '', '', '', '', "
                   "'' AS 成本, "
                   "'' AS 訂量, "
                   "SUM(ISNULL(PS.StockQty, 0) * ISNULL(MTS.TransformFactor, 1)) AS 存量, "
                   "'' AS 入庫量, "
                   "SUM(ISNULL(D.Cost, 0) * D.Qty) AS 小計金額, "
                   "'', '' ");

// Notes are offered only when they are not marked inactive for stock receipts, sorted by SortOrder
// and then text.
const QString ItemNoteStatement = QStringLiteral(
    "SELECT OrderItemNoteID AS 流水編號, OrderItemNote AS 單據品項備註 FROM [BC_OrderItemNote] "
    "WHERE ((InActiveInStock IS NULL) OR (InActiveInStock = 0)) ORDER BY SortOrder, "
    "OrderItemNote");

QString whereOrder(const QString &orderID)
{
    return QStringLiteral("WHERE (D.OrderID = '") + modDB::SqlText(orderID) +
           QStringLiteral("') ");
}

// Lists only the given supplier's active products. The filter on S.SupplierID also drops products
// without a supplier, despite the right join.
QString productStatementFor(const QString &supplierID)
{
    return QStringLiteral("SELECT P.ProductID AS 產品編號, P.ProductName AS 產品名稱, "
                          "S.SupplierName AS 供應廠商, PC.ProductCategoryName AS 產品類別 "
                          "FROM [BC_ProductCategory] AS PC RIGHT JOIN ("
                          "[BF_Supplier] AS S RIGHT JOIN [BF_Product] AS P "
                          "ON S.SupplierID = P.SupplierID "
                          ") ON PC.ProductCategoryID = P.ProductCategoryID "
                          "WHERE (S.SupplierID = '") +
           modDB::SqlText(supplierID) +
           QStringLiteral("') AND ((P.InActive <> 1) OR (P.InActive IS NULL))"
                          "ORDER BY P.SupplierID, P.ProductCategoryID ");
}

// Suggests, per product of the supplier with OrdQty above 0, ordered minus stock, rounded up in
// the final unit. For example, ordered 10 and stock 4 with no conversion row gives 6. A missing
// stock row counts as 0 and a missing factor as 1. Cost is rounded to whole units, and the note
// columns are empty.
QString suggestionStatementFor(const QString &supplierID)
{
    return QStringLiteral(
               "SELECT V.ProductID, V.ProductName, V.FinalMeasurementUnitName, "
               "V.FinalMeasurementUnitID, "
               "CAST(ROUND(PC.FinalCost, 0) AS DECIMAL(8,0)) AS '成本', "
               "dbo.GetFinalQtyRoundUp(V.OrdQty, V.FinalMeasurementUnitID) AS '訂量', "
               "dbo.GetFinalQty((ISNULL(PS.StockQty, 0) * ISNULL(MFS.TransformFactor, 1)), "
               "V.FinalMeasurementUnitID) AS '存量', "
               "dbo.GetFinalQtyRoundUp("
               "(V.OrdQty - (ISNULL(PS.StockQty, 0) * ISNULL(MFS.TransformFactor, 1))) "
               ", V.FinalMeasurementUnitID)"
               " AS 入庫量, "
               "dbo.FORMAT(ROUND("
               "ROUND(PC.FinalCost, 0) * (V.OrdQty - PS.StockQty) "
               ",0) , '###,##0') AS 小計金額, "
               "'' AS 品項備註名稱, '' AS 品項備註代碼 "
               "FROM [V_MeasurementUnitFromSystemDefault] AS MFS RIGHT JOIN ("
               "[V_ProductCostInSupplier] AS PC RIGHT JOIN ("
               "[VSM_ProductStock] AS PS RIGHT JOIN [V_CustomerOrderInSupplierPrdtGroup] AS V "
               "ON PS.ProductID = V.ProductID "
               ") ON PC.ProductID = V.ProductID "
               ") ON MFS.ToUnitID = V.FinalMeasurementUnitID "
               "WHERE (V.SupplierID = '") +
           modDB::SqlText(supplierID) + QStringLiteral("') AND (V.OrdQty > 0) ");
}

using namespace StockLines;

DocumentWindow::Definition inStockDefinition()
{
    DocumentWindow::Definition d;
    d.caption = QStringLiteral("廠商入庫單");
    d.documentType = 20;
    d.headTable = QStringLiteral("OR_HeadInStock");
    d.detailTable = QStringLiteral("OR_DetailInStock");
    d.partyColumn = QStringLiteral("SupplierID");
    d.listStatement = ListStatement;
    d.findStatement = FindStatement;
    // StockLines::SetLayout sets up the columns and captions for cost, current ordered quantity
    // and received quantity.
    StockLines::SetLayout(d, QStringLiteral("成本"), QStringLiteral("目前訂量"),
                          QStringLiteral("入庫量"));
    d.partyLabel = QStringLiteral("廠商名稱：");
    return d;
}

} // namespace

// build() runs after the base is constructed, so any virtual hooks it calls reach this class.
frmOR_InStock::frmOR_InStock(QWidget *parent)
    : DocumentWindow(QStringLiteral("frmOR_InStock"), inStockDefinition(), parent)
{
    build();
}

// The supplier box receives a predicate on bolEditing and a callback for a picked code.
// textChanged fires on every edit, and supplierChanged ignores it unless a new document is being
// added.
QWidget *frmOR_InStock::createPartyControls()
{
    const PartyRow p = createPartyRow(QStringLiteral("供應廠商"), "Supplier",
                                      modMain::FixedLengthSupplierID, modUI::KindSupplierCode);
    m_supplier = p.code;
    m_selectSupplier = p.pick;
    m_supplierName = p.name;
    p.line->addStretch();
    modUI::AttachSupplierBox(
        m_supplier, m_selectSupplier, m_supplierName, [this] { return bolEditing; },
        [this](const QString &code) { supplierPicked(code); });
    connect(m_supplier, &QLineEdit::textChanged, this, [this] { supplierChanged(); });
    return p.row;
}

// A cancelled pick does nothing; the document stays open without a supplier.
void frmOR_InStock::startPartyChoice()
{
    QString code = m_supplier->text();
    if (modUI::PickSupplierID(code))
        supplierPicked(code);
}

// QLineEdit emits textChanged only when the text actually changes, which is why an unchanged code
// calls supplierChanged directly.
void frmOR_InStock::supplierPicked(const QString &code)
{
    if (m_supplier->text() == code)
        supplierChanged(); // the same code sets the new document up all the same
    else
        m_supplier->setText(code);
    modUI::SetFocusGrid(grid(), true);
}

// Only for a new document. The code is trimmed and upper-cased, and previewNumber sees it even
// when it is invalid. A valid code sets the supplier's default unit and the catty flag before the
// suggestion loads, because the catty conversion depends on that flag.
void frmOR_InStock::supplierChanged()
{
    if (!bolAddNew)
        return;
    const QString code = m_supplier->text().trimmed().toUpper();
    const bool valid = modDB_TORVO::IsSupplierID(code);
    previewNumber(code, valid);
    if (!valid)
        return;
    intPartyUnitID =
        modDB_TORVO::GetPartnerDefaultUnit(modDB_TORVO::Supplier, code, strPartyUnitName);
    bolPartyUnitCatty = intPartyUnitID == modSystem_TORVO::CattyUnitID;
    loadPurchaseSuggestion(code);
    FlexInitial(true);
    FlexRowColor();
}

// Redraw stays off until quiet goes out of scope at return. If the connection fails, no suggestion
// is filled, but the costing loop still runs over whatever rows are there.
void frmOR_InStock::loadPurchaseSuggestion(const QString &supplierID)
{
    FlexGrid *flex = grid();
    const FlexGrid::RedrawOff quiet(flex);
    if (modConn::OpenConnection()) {
        fillLines(suggestionStatementFor(supplierID));
        modConn::CloseConnection();
    }
    // The suggestion's cost is per the product's own unit: a line in another unit is costed in
    // its unit, as a typed line is.
    for (int row = flex->fixedRows(); row < flex->rows(); ++row) {
        if (!rowHasProductCode(row))
            continue;
        const auto unit = qint16(flex->textMatrix(row, UnitId).trimmed().toDouble());
        // Replaces the suggested cost with the cost in the row's own unit, then recomputes that
        // row's subtotal.
        flex->setTextMatrix(row, Amount, unitCostText(flex->textMatrix(row, Code), unit));
        FlexLineSubTotal(row);
    }
    // Adds one empty row for typing a further line.
    flex->setRows(flex->rows() + 1);
    // On a catty supplier, numeric Qty, Ordered and Stock cells of product rows are rewritten as
    // catty/tael text. The value is first narrowed to float, and blank or non-numeric cells are
    // left as they are.
    if (bolPartyUnitCatty) {
        for (int col : {int(Qty), int(Ordered), int(Stock)})
            for (int row = flex->fixedRows(); row < flex->rows(); ++row) {
                const std::optional<double> number =
                    QuantityText::parseNumber(flex->textMatrix(row, col).trimmed());
                if (rowHasProductCode(row) && number)
                    flex->setTextMatrix(
                        row, col,
                        modSystem_TORVO::ConvertCattyToCattyTael(double(float(*number))));
            }
    }
}

// Re-derives the supplier's default unit and the catty flag for a loaded document from strPartyID,
// as supplierChanged does for a new one.
void frmOR_InStock::recordLoaded()
{
    intPartyUnitID =
        modDB_TORVO::GetPartnerDefaultUnit(modDB_TORVO::Supplier, strPartyID, strPartyUnitName);
    bolPartyUnitCatty = intPartyUnitID == modSystem_TORVO::CattyUnitID;
}

QString frmOR_InStock::detailStatement(const QString &orderID) const
{
    return LinesStatement + LineSource + whereOrder(orderID) +
           QStringLiteral("ORDER BY D.ItemNo ");
}

QString frmOR_InStock::totalStatement(const QString &orderID) const
{
    return TotalStatement + LineSource + whereOrder(orderID);
}

QString frmOR_InStock::productStatement() const
{
    return productStatementFor(strPartyID);
}
QString frmOR_InStock::itemNoteStatement() const
{
    return ItemNoteStatement;
}

// A weighed product's cost per kilogram becomes a cost per catty on a catty line.
QString frmOR_InStock::unitCostText(const QString &productID, qint16 unit) const
{
    return QuantityText::plainNumber(StockLines::CostInUnit(productID, unit), 4);
}

// Another product typed over a line: the old one's ordered quantity and stock go with it.
void frmOR_InStock::lineProductReplaced(int row)
{
    grid()->setTextMatrix(row, Ordered, QString());
    grid()->setTextMatrix(row, Stock, QString());
}

// When the supplier has no unit for the product (0 or less), the unit cells keep what they had,
// and cost and stock use the supplier's default unit.
void frmOR_InStock::fillPickedProduct(int row, const QString &code, const QString &)
{
    // A picked product gets the unit a typed one gets, and its stock in that unit.
    QString unitName;
    const qint16 unit =
        modDB_TORVO::GetProductUnitForPartner(code, modDB_TORVO::Supplier, strPartyID, unitName);
    const qint16 lineUnit = unit > 0 ? unit : intPartyUnitID;
    if (unit > 0) {
        grid()->setTextMatrix(row, UnitId, QString::number(unit));
        grid()->setTextMatrix(row, UnitName, unitName);
    }
    grid()->setTextMatrix(row, Amount, unitCostText(code, lineUnit));
    grid()->setTextMatrix(row, Stock, modDB_TORVO::GetProductStockText(code, lineUnit));
}

// A negative unit means the product cannot be used here, so the quantity, unit and name cells are
// cleared. A unit of 0 is written as it is.
void frmOR_InStock::FlexFillProduct(const QString &code, int row)
{
    FlexGrid *flex = grid();
    if (row >= flex->rows())
        return;
    QString unitName;
    const qint16 unit =
        modDB_TORVO::GetProductUnitForPartner(code, modDB_TORVO::Supplier, strPartyID, unitName);
    if (unit < 0) {
        for (int col : {int(Qty), int(UnitId), int(Name), int(UnitName)})
            flex->setTextMatrix(row, col, QString());
        return;
    }
    flex->setTextMatrix(row, UnitId, QString::number(unit));
    flex->setTextMatrix(row, UnitName, unitName);
    flex->setTextMatrix(row, Amount, unitCostText(code, unit));
    flex->setTextMatrix(row, Name, modDB_TORVO::GetProductName(code));
}

// Loads the document's stored lines in ItemNo order. Stock and ordered quantities are kept as
// QVariants so that NULL survives, and writeLine tests for it. This must run before the lines are
// written for takeStoredLine to find anything.
void frmOR_InStock::storedLinesReplaced(const QString &orderID)
{
    m_storedLines.clear();
    Recordset rs;
    rs.open(QStringLiteral("SELECT ProductID, MeasurementUnitID, Qty, CurrentStockQty, "
                           "CurrentOrdQty FROM [OR_DetailInStock] WHERE (OrderID = '") +
                modDB::SqlText(orderID) + QStringLiteral("') ORDER BY ItemNo "),
            modConn::SharedConnection());
    for (; !rs.eof(); rs.moveNext())
        m_storedLines.append({rs.value(0).toString(), qint16(rs.value(1).toInt()),
                              rs.value(2).toDouble(), rs.value(3), rs.value(4)});
}

// The first stored line of the row's product, unit and quantity, taken so no row gets it twice.
bool frmOR_InStock::takeStoredLine(int row, StoredLine &line) const
{
    const FlexGrid *flex = grid();
    const qint16 unit = qint16(flex->textMatrix(row, UnitId).trimmed().toDouble());
    const double qty = modMain::GetQtyFromTextLoose(flex->textMatrix(row, Qty), unit);
    // Matches on code (case-insensitive), unit, and quantity within 1e-6. Taking the entry out
    // means two identical rows receive the first and second stored lines in turn.
    for (qsizetype i = 0; i < m_storedLines.size(); ++i) {
        const StoredLine &stored = m_storedLines.at(i);
        if (stored.productID.compare(flex->textMatrix(row, Code), Qt::CaseInsensitive) == 0 &&
            stored.unit == unit && std::abs(stored.qty - qty) < 1e-6) {
            line = m_storedLines.takeAt(i);
            return true;
        }
    }
    return false;
}

// Cost and quantity always come from the grid, with cost narrowed to single precision. For an
// existing document whose row matches a stored line, the stored stock and ordered snapshots are
// written back, skipping NULLs, instead of the grid's figures. Otherwise non-empty grid cells are
// converted in the row's unit. The item note is written on both paths.
void frmOR_InStock::writeLine(Recordset &rs, int row, qint32) const
{
    const FlexGrid *flex = grid();
    const qint16 unit = qint16(flex->textMatrix(row, UnitId).trimmed().toDouble());
    rs.setValue(QStringLiteral("Cost"),
                QuantityText::singlePrecision(QuantityText::parseLeadingNumber(flex->textMatrix(row, Amount))));
    rs.setValue(QStringLiteral("Qty"),
                modSystem_TORVO::GetQtyFromText(unit, flex->textMatrix(row, Qty)));
    StoredLine stored;
    if (!bolAddNew && takeStoredLine(row, stored)) {
        if (!stored.stock.isNull())
            rs.setValue(QStringLiteral("CurrentStockQty"), stored.stock);
        if (!stored.ordered.isNull())
            rs.setValue(QStringLiteral("CurrentOrdQty"), stored.ordered);
        writeItemNote(rs, row);
        return;
    }
    if (!flex->textMatrix(row, Stock).isEmpty())
        rs.setValue(QStringLiteral("CurrentStockQty"),
                    modSystem_TORVO::GetQtyFromText(unit, flex->textMatrix(row, Stock)));
    if (!flex->textMatrix(row, Ordered).isEmpty())
        rs.setValue(QStringLiteral("CurrentOrdQty"),
                    modSystem_TORVO::GetQtyFromText(unit, flex->textMatrix(row, Ordered)));
    writeItemNote(rs, row);
}

// The company name comes from the supplier's self-company title. The report takes company, date,
// supplier name, order ID, supplier code and an empty last field.
void frmOR_InStock::subFormPrint()
{
    const QString company = printValue(
        QStringLiteral("SELECT SC.CompanyName FROM [BF_SelfCompanyTitle] AS SC "
                       "INNER JOIN [BF_Supplier] AS S ")
        + QStringLiteral("ON SC.SelfCompanyID = S.SelfCompanyTitleID ")
        + QStringLiteral("WHERE (S.SupplierID = '") + sqlText(m_supplier->text())
        + QStringLiteral("') "));
    printDocument(DocumentReports::Kind::InStock,
                  {company, orderDateBox()->text(), m_supplierName->text(),
                   orderIdPanel()->text(), m_supplier->text(), {}});
}
