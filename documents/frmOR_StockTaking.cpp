/*
 * Builds the stock count document, filed under one fixed stock room in place of a party. A new
 * count loads every active product with its current stock. On each line the user types either the
 * adjustment or the stock after it, and recalculate rewrites the other from the current stock and
 * the adjustment this document saved before. lineKey and gridEnter open only the three cell
 * editors, and editorEntered writes the value back and triggers the recalculation. On save each
 * line stores its adjustment, and the line is marked inactive when that text is not a valid
 * quantity.
 */
#include "documents/frmOR_StockTaking.h"

#include "base/modMain.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "data/modDB_TORVO.h"
#include "ui/FlexGrid.h"
#include "ui/FocusMoves.h"
#include "ui/KeyFilters.h"
#include "ui/TextBoxBehaviour.h"
#include "units/QuantityText.h"
#include "units/modSystem_TORVO.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Every count is filed under this one StockRoomID, which also serves as the party for new order
// numbers.
const QString StockRoom = QStringLiteral("ZZZZ");

// Only counts that have detail lines are listed, and nullified ones get a marker.
const QString ListStatement = QStringLiteral(
    "SELECT H.OrderID +   "
    "CASE H.Active WHEN 0 THEN '（作廢）' ELSE '' END AS ListField, H.OrderID AS BoundColumn "
    "FROM ["
    "OR_HeadStockTaking"
    "] AS H INNER JOIN ["
    "OR_DetailStockTaking"
    "] AS D "
    "ON H.OrderID = D.OrderID "
    "GROUP BY H.OrderID, H.Active "
    "ORDER BY H.OrderID ");

const QString FindStatement =
    QStringLiteral("SELECT H.OrderID AS 單據代碼, "
                   "dbo.FORMAT(H.OrderDate, 'yyyy/mm/dd') AS 單據日期, "
                   "CASE H.Active WHEN 0 THEN '作廢' ELSE '' END AS 作廢, H.Note AS 單據備註 "
                   "FROM  ["
                   "OR_HeadStockTaking"
                   "] AS H "
                   "ORDER BY H.OrderID ");

// The inner join with VSM_ProductStock leaves out products that have no stock row. The saved count
// starts at 0 and the adjustment empty, so the stock after starts equal to the current stock.
const QString ProductsStatement = QStringLiteral(
    "SELECT P.ProductID, P.ProductName, PS.FinalMeasurementUnitName, PS.FinalMeasurementUnitID, "
    "P.Price, "
    "dbo.GetFinalQty(ISNULL(PS.StockQty, 0), PS.FinalMeasurementUnitID) AS 目前存量, "
    "0 AS 單據盤點量, "
    "'' AS 調整量, "
    "dbo.GetFinalQty(PS.StockQty, PS.FinalMeasurementUnitID) AS 調整後存量, "
    "'' AS 備註 "
    "FROM [BF_Product] AS P INNER JOIN [VSM_ProductStock] AS PS "
    "ON P.ProductID = PS.ProductID "
    "WHERE ((P.InActive = 0) OR (P.InActive IS NULL)) "
    "ORDER BY P.SortOrder, P.SupplierID, P.ProductName ");

// Grid columns of an adjustment line.
enum Col { Code, Name, UnitName, UnitId, Price, Current, Saved, Adjustment, After, ItemNote };

DocumentWindow::Definition stockTakingDefinition()
{
    DocumentWindow::Definition d;
    d.caption = QStringLiteral("盤點單");
    d.documentType = 60;
    d.headTable = QStringLiteral("OR_HeadStockTaking");
    d.detailTable = QStringLiteral("OR_DetailStockTaking");
    d.partyColumn = QStringLiteral("StockRoomID");
    d.listStatement = ListStatement;
    d.findStatement = FindStatement;
    // Has one entry per Col value, in the same order. UnitId and Price have no caption and zero
    // width, and Saved has zero width.
    d.columns = {
        {QStringLiteral("產品代碼"), 1500, 1, false},
        {QStringLiteral("產品名稱"), 1700, 1, false},
        {QStringLiteral("單位"), 1000, 4, false},
        {QString(), 0, 0, false},
        {QString(), 0, 0, false},
        {QStringLiteral("目前存量"), 1300, 7, false},
        {QStringLiteral("單據盤點量"), 0, 7, false},
        {QStringLiteral("調整量"), 1300, 7, true},
        {QStringLiteral("調整後存量"), 1400, 7, false},
        {QStringLiteral("備註"), 2800, 1, true},
    };
    d.fixedRows = 1;
    d.lines.quantity = -1;
    d.modifyAddsRow = false;
    d.ctrlPrints = false;
    return d;
}

// Stock is shown with the decimals the server's quantity text gives it: a weighed count keeps
// its fractions, and an adjustment is the exact difference to what was counted.
constexpr int StockDecimals = 4;

qint16 unitOf(const FlexGrid *grid, int row)
{
    return qint16(grid->textMatrix(row, UnitId).trimmed().toDouble());
}

} // namespace

frmOR_StockTaking::frmOR_StockTaking(QWidget *parent)
    : DocumentWindow(QStringLiteral("frmOR_StockTaking"), stockTakingDefinition(), parent)
{
    build();
    // The editors are created after build, with maximum lengths of 6 for quantities and 32 for
    // notes.
    m_adjustment = createCellEditor(QStringLiteral("txtBuffSTQty"), 6, modUI::KindQuantity);
    m_after = createCellEditor(QStringLiteral("txtBuffStockQtyAfter"), 6, modUI::KindQuantity);
    m_itemNote =
        createCellEditor(QStringLiteral("txtBuffItemNote"), 32, modUI::KindDocumentNumber);
}

QString frmOR_StockTaking::partyText() const
{
    return StockRoom;
}

// A new count starts from every active product and its stock.
void frmOR_StockTaking::startPartyChoice()
{
    // The order number is drawn from the document type and the fixed room.
    strPartyID = StockRoom;
    orderIdPanel()->setText(modDB_TORVO::GetNewOrderID(definition().documentType, StockRoom));
    // If the connection fails, the grid gets only the blank row.
    if (modConn::OpenConnection()) {
        fillLines(ProductsStatement);
        modConn::CloseConnection();
    }
    appendEmptyRow();
    subFormCaptionRefresh();
    FlexInitial(true);
    FlexRowColor();
    modUI::SetFocusGrid(grid(), true);
}

// A loaded count shows the stock after it in the line's unit, as it does while typing. The
// load's own join with the products named the known ones: no look-up a line.
void frmOR_StockTaking::recordLoaded()
{
    // recalculate is called directly, not through recompute, so no product-code look-up is made
    // per row.
    for (int row = grid()->fixedRows(); row < grid()->rows(); ++row)
        if (rowHasProductName(row))
            recalculate(row, After);
}

QString frmOR_StockTaking::detailStatement(const QString &orderID) const
{
    // The saved STQty fills both Saved and Adjustment. The stock after starts as the raw stock
    // with RoundLengthQty decimals, which recordLoaded then rewrites in the line's unit. The right
    // joins keep lines whose product has gone, but those rows have no name and are skipped.
    return QStringLiteral(
               "SELECT D.ProductID, P.ProductName, MU.MeasurementUnitName, D.MeasurementUnitID, "
               "CAST(P.Price AS DECIMAL(10,") +
           QString::number(modMain::RoundLengthAmount) +
           QStringLiteral(")) AS 售價, "
                          "dbo.GetFinalQty(PS.StockQty, D.MeasurementUnitID) AS 目前存量, "
                          "dbo.GetFinalQty(D.STQty, D.MeasurementUnitID) AS 單據調整量, "
                          "dbo.GetFinalQty(D.STQty, D.MeasurementUnitID) AS 調整量, "
                          "CAST(PS.StockQty AS DECIMAL(10,") +
           QString::number(modMain::RoundLengthQty) +
           QStringLiteral(")) AS 調整後存量, "
                          "D.ItemNote "
                          "FROM [BC_MeasurementUnit] AS MU RIGHT JOIN ("
                          "[VSM_ProductStock] AS PS RIGHT JOIN ("
                          "[BF_Product] AS P RIGHT JOIN ["
                          "OR_DetailStockTaking"
                          "] AS D "
                          "ON P.ProductID = D.ProductID "
                          ") ON PS.ProductID = D.ProductID "
                          ") ON MU.MeasurementUnitID = D.MeasurementUnitID "
                          "WHERE (D.OrderID = '") +
           modDB::SqlText(orderID) + QStringLiteral("') ") + QStringLiteral("ORDER BY D.ItemNo ");
}

// The lines are the product list: no product entry, no rows added or taken away.
bool frmOR_StockTaking::lineKey(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        gridEnter();
        return true;
    }
    // A digit or minus typed on a product line in the Adjustment or After column opens that
    // column's editor with the key as its first character. Key_5, for example, gives 5.
    const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    const bool sign = key == Qt::Key_Minus; // a count below the stock
    if ((digit || sign) && rowHasProductName(intCurRow) &&
        (intCurCol == Adjustment || intCurCol == After)) {
        QLineEdit *editor = intCurCol == Adjustment ? m_adjustment : m_after;
        modUI::SetQuantityUnit(editor, unitOf(grid(), intCurRow));
        openCellEditor(editor, intCurRow, intCurCol,
                       sign ? QStringLiteral("-") : QString(QChar('0' + key - Qt::Key_0)), true);
        return true;
    }
    // Delete, Insert, letters and digits in other columns are swallowed, so rows cannot be added
    // or removed and codes cannot be typed. Other keys return false.
    return key == Qt::Key_Delete || key == Qt::Key_Insert ||
           (key >= Qt::Key_A && key <= Qt::Key_Z) || digit;
}

void frmOR_StockTaking::gridEnter()
{
    // Works only while editing, on a data row that has a product. Columns without an editor do
    // nothing.
    if (!bolEditing || intCurRow < grid()->fixedRows() || !rowHasProductName(intCurRow))
        return;
    QLineEdit *editor = intCurCol == Adjustment ? m_adjustment
                        : intCurCol == After    ? m_after
                        : intCurCol == ItemNote ? m_itemNote
                                                : nullptr;
    if (!editor)
        return;
    // The quantity editors take what the line's unit allows: taels, or a decimal point.
    if (editor != m_itemNote)
        modUI::SetQuantityUnit(editor, unitOf(grid(), intCurRow));
    openCellEditor(editor, intCurRow, intCurCol, grid()->textMatrix(intCurRow, intCurCol), false);
}

void frmOR_StockTaking::editorEntered(QLineEdit *editor)
{
    FlexGrid *flex = grid();
    // Row and column are read before the editor closes. The cell is then written from the editor's
    // text.
    const int row = intCurRow;
    const int col = intCurCol;
    closeEditor(editor, false);
    if (editor == m_after)
        scrollToRow(row);
    flex->setTextMatrix(row, col, editor->text());
    // The cursor moves down in the same column unless this is the last row.
    if (row + 1 < flex->rows())
        flex->setCurrentCell(row + 1, col);
    modUI::SetFocusControl(flex);
    // Each entered value rewrites the other column: an adjustment gives the stock after, and a
    // stock after gives the adjustment.
    if (editor == m_adjustment)
        recompute(row, After);
    else if (editor == m_after)
        recompute(row, Adjustment);
}

void frmOR_StockTaking::recompute(int row, int column)
{
    // Only rows with a known product code are recalculated.
    if (modDB_TORVO::IsProductID(grid()->textMatrix(row, Code), false))
        recalculate(row, column);
}

// Rewrites the adjustment from the stock after it, or the stock after from the adjustment.
// The stock shown already holds this document's saved adjustment, so that is taken out.
void frmOR_StockTaking::recalculate(int row, int column)
{
    FlexGrid *flex = grid();
    const qint16 unit = unitOf(flex, row);
    auto read = [&](int col) {
        return modMain::GetQtyFromTextLoose(flex->textMatrix(row, col), unit);
    };
    const double current = read(Current);
    const double saved = read(Saved);
    // Example: current 12, which already includes a saved adjustment of 2, and after 15. The
    // adjustment is then 2 + (15 − 12) = 5. The reverse gives after = 5 + 12 − 2 = 15.
    const double value = column == Adjustment ? saved + (read(After) - current)
                                              : read(Adjustment) + current - saved;
    // Catty lines get catty-and-tael text; other units get a plain number with StockDecimals
    // places.
    flex->setTextMatrix(row, column,
                        unit == modSystem_TORVO::CattyUnitID
                            ? modSystem_TORVO::ConvertCattyToCattyTael(value)
                            : QuantityText::plainNumber(value, StockDecimals));
}

// A line is saved only for a known product with a unit id above zero.
bool frmOR_StockTaking::lineQualifies(int row) const
{
    return modDB_TORVO::IsProductID(grid()->textMatrix(row, Code), false) &&
           unitOf(grid(), row) > 0;
}

void frmOR_StockTaking::writeLine(Recordset &rs, int row, qint32) const
{
    const FlexGrid *flex = grid();
    const qint16 unit = unitOf(flex, row);
    const QString adjustment = flex->textMatrix(row, Adjustment);
    // When IsQtyTextValid rejects the adjustment, STQty is not written and the line is saved with
    // ItemActive false. The note is written either way.
    const bool valid = modMain::IsQtyTextValid(adjustment, unit);
    if (valid)
        rs.setValue(QStringLiteral("STQty"), modMain::GetQtyFromTextLoose(adjustment, unit));
    rs.setValue(QStringLiteral("ItemActive"), valid);
    rs.setValue(QStringLiteral("ItemNote"), flex->textMatrix(row, ItemNote));
}
