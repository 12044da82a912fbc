/*
 * Builds the customer delivery document. A delivery names a customer and usually one of that
 * customer's open orders: copyOrderLines fills the grid from that order and keeps a stamp of the
 * order's lines. Checks run twice: while typing in the order box, and again on save, where
 * FormSaveCheck runs first and headSaved then closes the order. headSaved refuses the save if the
 * order changed since the copy or was taken by another delivery. m_copiedOrder and m_copiedStamp
 * hold the copied order between these steps, and nullifiedAlso reopens the order when the delivery
 * is nullified.
 */
#include "documents/frmOR_OutOrder.h"

#include "documents/StockLines.h"

#include "base/modMain.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "data/modDB_TORVO.h"
#include "documents/DocumentReports.h"
#include "ui/BoxEvents.h"
#include "ui/FlexGrid.h"
#include "ui/FocusMoves.h"
#include "ui/KeyFilters.h"
#include "base/MsgBox.h"
#include "ui/Panels.h"
#include "ui/Pickers.h"
#include "ui/TextBoxBehaviour.h"
#include "units/QuantityText.h"
#include "units/modSystem_TORVO.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Lists only deliveries that have at least one detail line, because of the inner join; the GROUP
// BY folds them to one row per delivery. Nullified deliveries get a marker after their date.
const QString ListStatement = QStringLiteral(
    "SELECT H.OrderID + '[' + dbo.FORMAT(H.OrderDate, 'yyyy/mm/dd') + ']' +  "
    "CASE H.Active WHEN 0 THEN '（作廢）' ELSE '' END AS ListField, H.OrderID AS BoundColumn "
    "FROM ["
    "OR_HeadOutOrder"
    "] AS H INNER JOIN ["
    "OR_DetailOutOrder"
    "] AS D "
    "ON H.OrderID = D.OrderID "
    "GROUP BY H.OrderID, H.OrderDate, H.Active "
    "ORDER BY H.OrderID ");

// The inner join with BF_Customer leaves out any delivery whose customer row is missing.
const QString FindStatement =
    QStringLiteral("SELECT H.OrderID AS 單據代碼, "
                   "dbo.FORMAT(H.OrderDate, 'yyyy/mm/dd') AS 單據日期, "
                   "C.CustomerName AS 客戶名稱, "
                   "CASE H.Active WHEN 0 THEN '作廢' ELSE '' END AS 作廢, H.Note AS 單據備註 "
                   "FROM [BF_Customer] AS C INNER JOIN ["
                   "OR_HeadOutOrder"
                   "] AS H "
                   "ON C.CustomerID = H.CustomerID "
                   "ORDER BY H.OrderID ");

// The left join keeps customers with no rows in the view, and COUNT(H.OrderID) gives 0 for them,
// since it counts only non-null order IDs.
const QString CustomerStatement = QStringLiteral(
    "SELECT C.CustomerID AS 客戶代碼, C.CustomerName AS 客戶名稱, COUNT(H.OrderID) AS 訂單筆數 "
    "FROM [BF_Customer] AS C LEFT JOIN [V_CustomerOrderInCustomer] AS H "
    "ON C.CustomerID = H.CustomerID "
    "GROUP BY C.CustomerID, C.CustomerName "
    "ORDER BY C.CustomerID ");

// Has no WHERE, because copyOrderLines appends the order, the active-line filter and the ordering.
// The chain of right joins keeps every detail line of the order even when its product, unit, price
// or stock row is missing. The price is the default-unit price divided by the unit's factor and
// rounded to whole. The ordered and delivered columns both start from the ordered Qty, so a copied
// line delivers exactly what was ordered unless it is edited.
const QString CopyStatement = QStringLiteral(
    "SELECT D.ProductID, P.ProductName, MU.MeasurementUnitName, D.MeasurementUnitID, "
    "dbo.FORMAT(ROUND(PPS.FinallPrice / ISNULL(MFS.TransformFactor, 1), 0), '###,##0') AS 售價, "
    "dbo.GetFinalQty(D.Qty, D.MeasurementUnitID) AS 訂量, "
    "dbo.GetFinalQty((PS.StockQty * ISNULL(MFS.TransformFactor, 1)), D.MeasurementUnitID) AS "
    "存量, "
    "dbo.GetFinalQty(D.Qty, D.MeasurementUnitID) AS 出貨量, "
    "dbo.FORMAT(("
    "ROUND(PPS.FinallPrice / ISNULL(MFS.TransformFactor, 1),0)"
    " * D.Qty), '###,##0') AS 小計金額, '', '' AS 備註 "
    "FROM [VSM_ProductStock] AS PS RIGHT JOIN ("
    "[V_ProductPriceInSystemDefaultUnit] AS PPS RIGHT JOIN ("
    "[V_MeasurementUnitFromSystemDefault] AS MFS RIGHT JOIN ("
    "[BC_MeasurementUnit] AS MU RIGHT JOIN ("
    "[BF_Product] AS P RIGHT JOIN ("
    "[OR_HeadCustomerOrder] AS H INNER JOIN [OR_DetailCustomerOrder] AS D "
    "ON H.OrderID = D.OrderID "
    ") ON P.ProductID = D.ProductID "
    ") ON MU.MeasurementUnitID = D.MeasurementUnitID "
    ") ON MFS.ToUnitID = D.MeasurementUnitID "
    ") ON PPS.ProductID = D.ProductID "
    ") ON PS.ProductID = D.ProductID ");

// Ends without a FROM: detailStatement follows it with LineSource and a WHERE on D.OrderID, and
// relies on that source for the tables behind D, P, MU, PS, MTS and OIN.
const QString LinesStatement = QStringLiteral(
    "SELECT D.ProductID, P.ProductName, MU.MeasurementUnitName, D.MeasurementUnitID, "
    "D.Price AS 售價, "
    "dbo.GetFinalQty(D.CurrentOrdQty, D.MeasurementUnitID) AS 訂量, "
    "dbo.GetFinalQty((PS.StockQty * ISNULL(MTS.TransformFactor, 1)), D.MeasurementUnitID) AS "
    "存量, "
    "dbo.GetFinalQty(D.Qty, D.MeasurementUnitID) AS 入庫量, "
    "dbo.FORMAT(ROUND(D.Price * D.Qty,1), '###,##0') AS 小計金額, "
    "OIN.OrderItemNote, D.OrderItemNoteID ");

// The four blank columns at the front and the two at the end line the sums up under the detail
// columns. The amount total is summed unrounded, as price times quantity per line.
const QString TotalStatement =
    QStringLiteral("SELECT '', '', '', '', "
                   "'' AS 售價, "
                   "SUM(ISNULL(D.CurrentOrdQty, 0)) AS 訂量, "
                   "SUM(ISNULL(PS.StockQty, 0) * ISNULL(MTS.TransformFactor, 1)) AS 存量, "
                   "SUM(ISNULL(D.Qty,0)) AS 入庫量, "
                   "SUM(ISNULL(D.Price, 0) * ISNULL(D.Qty,0)) AS 小計金額, "
                   "'', '' ");

// The right joins keep products that have no supplier or category. Only products not marked
// InActive are offered.
const QString ProductStatement =
    QStringLiteral("SELECT P.ProductID AS 產品編號, P.ProductName AS 產品名稱, "
                   "S.SupplierName AS 供應廠商, PC.ProductCategoryName AS 產品類別 "
                   "FROM [BC_ProductCategory] AS PC RIGHT JOIN ("
                   "[BF_Supplier] AS S RIGHT JOIN [BF_Product] AS P "
                   "ON S.SupplierID = P.SupplierID "
                   ") ON PC.ProductCategoryID = P.ProductCategoryID "
                   "WHERE ((P.InActive <> 1) OR (P.InActive IS NULL))"
                   "ORDER BY P.SupplierID, P.ProductCategoryID, P.SortOrder, P.ProductID ");

// Offers only notes not switched off for deliveries, in their set sort order.
const QString ItemNoteStatement = QStringLiteral(
    "SELECT OrderItemNoteID AS 流水編號, OrderItemNote AS 單據品項備註 FROM [BC_OrderItemNote] "
    "WHERE ((InActiveOutOrder IS NULL) OR (InActiveOutOrder = 0)) ORDER BY SortOrder, "
    "OrderItemNote");

// Computed once, when the namespace constants are initialised, and shared by both detailStatement
// and totalStatement.
const QString LineSource = StockLines::Source(QStringLiteral("OR_DetailOutOrder"));

// Where the goods go: the company address, else the mailing address.
const QString AddressStatement = QStringLiteral(
    "SELECT CASE WHEN ISNULL(AddressCompany, '') = '' THEN AddressContact "
    "ELSE AddressCompany END FROM [BF_Customer] ");

// Offers only active orders of this customer that are not yet delivered and have at least one
// detail line. The GROUP BY gives one row per order.
QString openOrdersStatement(const QString &customerID)
{
    return QStringLiteral(
               "SELECT H.OrderID AS 單據代碼, H.OrderDate AS 單據日期 "
               "FROM [OR_HeadCustomerOrder] AS H INNER JOIN [OR_DetailCustomerOrder] AS D "
               "ON H.OrderID = D.OrderID "
               "WHERE (H.Active = 1) AND ((H.IsCompleteOutOrder = 0) OR (H.IsCompleteOutOrder IS "
               "NULL)) "
               "AND (H.CustomerID = '") +
           modDB::SqlText(customerID) +
           QStringLiteral("') GROUP BY H.OrderID, H.OrderDate ORDER BY H.OrderID ");
}

// Ends with a space so that callers can append AND clauses or ORDER BY directly. For plain text
// such as A001 and the column H.OrderID it gives WHERE (H.OrderID = 'A001').
QString whereOrder(const QString &column, const QString &orderID)
{
    return QStringLiteral("WHERE (") + column + QStringLiteral(" = '") + modDB::SqlText(orderID) +
           QStringLiteral("') ");
}

using namespace StockLines;

// The document's fixed setup. The editing fields send the cursor from a line's quantity to its
// note, and from the note to the next product code.
DocumentWindow::Definition outOrderDefinition()
{
    DocumentWindow::Definition d;
    d.caption = QStringLiteral("客戶送貨單");
    d.documentType = 30;
    d.headTable = QStringLiteral("OR_HeadOutOrder");
    d.detailTable = QStringLiteral("OR_DetailOutOrder");
    d.partyColumn = QStringLiteral("CustomerID");
    d.listStatement = ListStatement;
    d.findStatement = FindStatement;
    StockLines::SetLayout(d, QStringLiteral("售價"), QStringLiteral("單據訂量"),
                          QStringLiteral("出貨量"));
    d.partyLabel = QStringLiteral("客戶名稱：");
    d.amountEditor = QStringLiteral("txtBuffPrice");
    d.amountGrouped = true;
    d.ctrlPrints = false;
    d.nullifyProcedure = "subFormNullify";
    d.editing.quantityKind = modUI::KindQuantity;
    d.editing.afterQuantity = Note;
    d.editing.afterNote = Code;
    return d;
}

} // namespace

// build is called here, after the base constructor has returned, because only then do virtual
// calls made from it reach this class's overrides.
frmOR_OutOrder::frmOR_OutOrder(QWidget *parent)
    : DocumentWindow(QStringLiteral("frmOR_OutOrder"), outOrderDefinition(), parent)
{
    build();
}

QWidget *frmOR_OutOrder::createPartyControls()
{
    // The customer row from the base class is extended with the order box, which createOrderBox
    // builds together with m_selectOrder. That call must come before m_selectOrder is added to the
    // layout.
    const PartyRow p = createCustomerRow(true);
    m_customer = p.code;
    m_selectCustomer = p.pick;
    m_customerName = p.name;
    // Enter on a known customer code, trimmed and upper-cased, goes straight to choosing one of
    // its open orders and reports the key as handled. Any other code returns false.
    modUI::OnEnter(m_customer, [this] {
        if (!modDB_TORVO::IsCustomerID(m_customer->text().trimmed().toUpper()))
            return false;
        pickOpenOrder();
        return true;
    });
    p.line->addWidget(partyPanel(QStringLiteral("SSPanel4"), QStringLiteral("訂單編號")));
    p.line->addWidget(createOrderBox(p.row));
    p.line->addWidget(m_selectOrder);
    p.line->addStretch();
    connect(m_selectCustomer, &QPushButton::clicked, this, [this] { pickCustomer(); });
    // Fires on every edit of the customer box. customerReplaced acts only when a new delivery
    // holds copied lines.
    connect(m_customer, &QLineEdit::textChanged, this, [this] { customerReplaced(); });
    return p.row;
}

QWidget *frmOR_OutOrder::createOrderBox(QWidget *row)
{
    m_order = new QLineEdit(row);
    m_order->setObjectName(QStringLiteral("txtCustomerOrderID"));
    m_order->setMaxLength(12);
    m_order->setFixedWidth(140);
    modUI::AttachTextBox(m_order, modUI::KindDocumentNumber);
    // Enter on an empty box offers the open orders. Enter on a number copies it unless
    // orderBoxRefuses has already shown why it cannot be used.
    modUI::OnEnter(m_order, [this] {
        if (m_order->text().trimmed().isEmpty())
            pickOpenOrder();
        else if (!orderBoxRefuses())
            copyOrderLines(m_order->text().trimmed());
        return true;
    });
    // Another order number typed over a copy copies that order instead.
    modUI::OnLeaving(m_order, [this] {
        // Leaving matters only while editing. A refused number pulls the focus back to the box, so
        // the user cannot move on with a wrong order number.
        if (!bolEditing)
            return;
        const QString number = m_order->text().trimmed();
        if (orderBoxRefuses())
            modUI::SetFocusTextBox(m_order, true);
        else if (!number.isEmpty() && number != m_copiedOrder)
            copyOrderLines(number);
    });
    m_selectOrder = modUI::CreatePickButton(row, QStringLiteral("cmdSelectCustomerOrder"));
    connect(m_selectOrder, &QPushButton::clicked, this, [this] { pickOpenOrder(); });
    return m_order;
}

QList<QWidget *> frmOR_OutOrder::partyControls() const
{
    return {m_customer, m_selectCustomer, m_order, m_selectOrder};
}

// Clearing m_copiedOrder together with the box keeps checkOrderBox's comparison true for an empty
// box.
void frmOR_OutOrder::clearParty()
{
    m_customer->clear();
    m_order->clear();
    m_copiedOrder.clear();
}

// Lines copied from one customer's order never go out to another customer.
void frmOR_OutOrder::customerReplaced()
{
    // Saved deliveries, and new ones whose lines were entered by hand, keep their lines when the
    // customer changes.
    if (!bolAddNew || m_copiedOrder.isEmpty())
        return;
    m_copiedOrder.clear();
    m_order->clear();
    FlexInitial(false);
    FlexRowColor();
}

// A new delivery starts from the customer, then from one of the customer's open orders.
void frmOR_OutOrder::startPartyChoice()
{
    clearParty();
    modUI::SetFocusTextBox(m_customer);
    pickCustomer();
}

void frmOR_OutOrder::pickCustomer()
{
    QString code, name;
    if (!modUI::PickRecord(CustomerStatement, code, name))
        return;
    m_customer->setText(code);
    customerChanged(); // the same code as before sets the delivery up as well
    pickOpenOrder();
}

// Lists the orders of strPartyID, the customer the document has taken, not the raw text of the
// customer box.
void frmOR_OutOrder::pickOpenOrder()
{
    QString order;
    qint32 offered = 0;
    if (modUI::PickOffered(openOrdersStatement(strPartyID), QStringLiteral("選擇客戶訂購單"),
                           order, offered)) {
        m_order->setText(order);
        copyOrderLines(order);
    } else if (offered == 0) {
        m_order->clear();
        m_copiedOrder.clear();
        FlexInitial(false);
        FlexRowColor();
    }
    modUI::SetFocusGrid(grid(), true);
}

// A failed connection returns before anything changes, so the grid, m_copiedOrder and
// m_copiedStamp keep their earlier state.
void frmOR_OutOrder::copyOrderLines(const QString &customerOrderID)
{
    FlexGrid *flex = grid();
    if (!modConn::OpenConnection())
        return;
    fillLines(CopyStatement + whereOrder(QStringLiteral("H.OrderID"), customerOrderID) +
              QStringLiteral("AND (D.ItemActive = 1) ") + QStringLiteral("ORDER BY D.ItemNo "));
    // The stamp is read on the same open connection right after the lines, so it describes the
    // order exactly as it was copied.
    m_copiedStamp = orderLinesStamp(customerOrderID);
    modConn::CloseConnection();
    m_copiedOrder = customerOrderID;
    // The total of the amounts, rounded once, as the saved delivery's total is.
    double total = 0;
    // Lines without a product code add nothing, and an amount or quantity that does not parse
    // counts as zero. For example, 16.5 and 25.5 sum to 42; rounding each to whole first could
    // give 17 + 26 = 43.
    for (int row = flex->fixedRows(); row < flex->rows(); ++row)
        if (rowHasProductCode(row))
            total += amountOf(flex->textMatrix(row, Amount)).value_or(0) *
                     deliveredQty(row).value_or(0);
    flex->setTextMatrix(
        1, Subtotal,
        QuantityText::plainNumber(QuantityText::roundAmount(total, modMain::RoundLengthAmount)));
    // A blank row after the copied lines lets more products be typed in.
    appendEmptyRow();
    subFormCaptionRefresh();
    FlexInitial(true);
    FlexRowColor();
}

// True when the order box names an order that is unknown, nullified or another customer's.
bool frmOR_OutOrder::orderBoxRefuses()
{
    // An empty box is accepted: lines entered by hand need no order.
    const QString number = m_order->text().trimmed();
    if (number.isEmpty())
        return false;
    const QString crlf = QLatin1String(modMain::CRLF);
    QString message;
    // This checks only that the order is active and whose it is. Whether another delivery has
    // already taken the order is checked in headSaved's UPDATE.
    if (modDB::GetLong(
            QStringLiteral("SELECT COUNT(*) FROM [OR_HeadCustomerOrder] WHERE (Active = 1) "
                           "AND (OrderID = '") +
            modDB::SqlText(number) + QStringLiteral("') ")) <= 0) {
        message = QStringLiteral("此「單據代碼： ") + number +
                  QStringLiteral(" 」不存在，或者已作廢") + crlf + QStringLiteral("請重新輸入");
    } else {
        const QString owner = modDB::GetString(
            QStringLiteral("SELECT CustomerID FROM [OR_HeadCustomerOrder] WHERE (OrderID = '") +
            modDB::SqlText(number) + QStringLiteral("') "));
        // The stored CustomerID must equal strPartyID exactly for the order to be accepted.
        if (owner == strPartyID)
            return false;
        message = QStringLiteral("此「單據代碼： ") + number +
                  QStringLiteral(" 」不屬於目前所選定的客戶") + crlf +
                  QStringLiteral("目前的單據客戶代碼：") + strPartyID + crlf +
                  QStringLiteral("客戶訂購單客戶代碼：") + owner;
    }
    modUI::MsgBox(QStringLiteral("客戶訂購單之單據代碼不正確") + crlf + crlf + message,
                  modUI::Exclamation, QStringLiteral("客戶訂購單據代碼欄位檢核"));
    return true;
}

// Taking the stored number as the copied order lets checkOrderBox pass an unchanged saved
// delivery. m_copiedStamp is not needed for it, because headSaved compares stamps only for new
// deliveries.
void frmOR_OutOrder::readHead(const Recordset &head)
{
    m_order->setText(modDB::NullToString(head.value(QStringLiteral("CustomerOrderID"))));
    m_copiedOrder = m_order->text().trimmed();
}

bool frmOR_OutOrder::FormSaveCheck()
{
    // The && stops at the first failing check, so only one message is shown, and the checks run in
    // this order.
    return checkParty() && checkOrderBox() && checkOrderDate() && checkLines();
}

// The order box names the order the lines were copied from, or none for lines by hand.
bool frmOR_OutOrder::checkOrderBox()
{
    // Both sides empty passes, for lines entered by hand. If the lines came from order A1 and the
    // box now reads A2, the save stops here.
    const QString number = m_order->text().trimmed();
    if (number == m_copiedOrder)
        return true;
    const QString crlf = QLatin1String(modMain::CRLF);
    showCheckMessage(QStringLiteral("「訂單編號：") + number + QStringLiteral("」不正確") + crlf +
                     crlf + QStringLiteral("明細並非複製自此客戶訂購單") + crlf +
                     QStringLiteral("請在訂單編號按 Enter 重新複製"));
    modUI::SetFocusTextBox(m_order, true);
    return false;
}

QString frmOR_OutOrder::detailStatement(const QString &orderID) const
{
    return LinesStatement + LineSource + whereOrder(QStringLiteral("D.OrderID"), orderID) +
           QStringLiteral("ORDER BY D.ItemNo ");
}

QString frmOR_OutOrder::totalStatement(const QString &orderID) const
{
    return TotalStatement + LineSource + whereOrder(QStringLiteral("D.OrderID"), orderID);
}

QString frmOR_OutOrder::productStatement() const
{
    return ProductStatement;
}
QString frmOR_OutOrder::itemNoteStatement() const
{
    return ItemNoteStatement;
}

// Unit, name and price come from the database, not from the grid. An unknown code keeps only the
// code, clears the quantity, unit and name cells, and still gets a price and stock text looked up
// with unit -1.
void frmOR_OutOrder::fillLine(int row, const QString &code)
{
    FlexGrid *flex = grid();
    qint16 unit = -1;
    const bool known = modDB_TORVO::IsProductID(code, false);
    if (known) {
        QString unitName;
        unit = modDB_TORVO::GetProductUnitForPartner(code, modDB_TORVO::Customer, strPartyID,
                                                     unitName);
        flex->setTextMatrix(row, UnitId, QString::number(unit));
        flex->setTextMatrix(row, UnitName, unitName);
        flex->setTextMatrix(row, Name, modDB_TORVO::GetProductName(code));
    } else {
        for (int col : {int(Qty), int(UnitId), int(Name), int(UnitName)})
            flex->setTextMatrix(row, col, QString());
    }
    flex->setTextMatrix(row, Code, code);
    // A known product is priced in the unit chosen for this customer. An unknown one gets
    // GetProductPrice's figure.
    flex->setTextMatrix(row, Amount,
                        QuantityText::groupedWhole(known ? StockLines::PriceInUnit(code, unit)
                                                         : modDB_TORVO::GetProductPrice(code)));
    flex->setTextMatrix(row, Stock, modDB_TORVO::GetProductStockText(code, unit));
}

// The picked name is ignored, and fillLine looks the name up again.
void frmOR_OutOrder::fillPickedProduct(int row, const QString &code, const QString &)
{
    fillLine(row, code);
}

void frmOR_OutOrder::FlexFillProduct(const QString &code, int row)
{
    // A row past the grid's end is ignored. Filling the last row adds a blank row, so there is
    // always a free row at the bottom.
    if (row >= grid()->rows())
        return;
    fillLine(row, code);
    if (row == grid()->rows() - 1)
        appendEmptyRow();
}

// A line typed over a copied one is entered by hand: the old product's ordered quantity goes.
void frmOR_OutOrder::lineProductReplaced(int row)
{
    grid()->setTextMatrix(row, Ordered, QString());
}

// For the catty unit the cell holds catty-and-tael text, which is converted to catties. Other
// units are read as a plain number, and an unreadable one gives an empty optional that callers
// treat as 0.
std::optional<double> frmOR_OutOrder::deliveredQty(int row) const
{
    const QString text = grid()->textMatrix(row, Qty);
    if (qint16(grid()->textMatrix(row, UnitId).toDouble()) == modSystem_TORVO::CattyUnitID)
        return modSystem_TORVO::ConvertCattyTaelToCatty(text);
    return QuantityText::parseNumber(text.trimmed());
}

// Lines set to nothing are left out without a word; the rest must read above zero.
bool frmOR_OutOrder::lineChecked(int row) const
{
    return modDB_TORVO::IsProductID(grid()->textMatrix(row, Code), false) &&
           !grid()->textMatrix(row, Qty).isEmpty();
}

// Only a new head gets the order number; readHead reads the number back from the same column.
void frmOR_OutOrder::writeNewHead(Recordset &rs) const
{
    rs.setValue(QStringLiteral("CustomerOrderID"), m_order->text());
}

QString frmOR_OutOrder::headSaved()
{
    // A delivery with no order number has no customer order to close.
    const QString number = m_order->text().trimmed();
    if (number.isEmpty())
        return {};
    QString sql = QStringLiteral("UPDATE [OR_HeadCustomerOrder] ") +
                  QStringLiteral("SET IsCompleteOutOrder = 1, OutOrderID = '") +
                  modDB::SqlText(strOrderID) + QStringLiteral("' ") +
                  whereOrder(QStringLiteral("OrderID"), m_order->text());
    // For an existing delivery the order is marked again without conditions, and the save goes on
    // whatever row count the UPDATE returns.
    if (!bolAddNew) {
        modConn::ExecuteCommand(sql);
        return {};
    }
    // An order changed since its lines were copied would be closed with lines never delivered.
    const QString crlf = QLatin1String(modMain::CRLF);
    // A non-empty return is the message shown to the user, and the delivery is not saved.
    if (orderLinesStamp(number) != m_copiedStamp)
        return QStringLiteral("客戶訂購單 [") + number + QStringLiteral("] 在複製明細之後已被修改") +
               crlf + crlf + QStringLiteral("請在訂單編號按 Enter 重新複製明細") + crlf +
               QStringLiteral("送貨單並未儲存");
    // Checked again where no other workstation can take the order over in between.
    sql += QStringLiteral("AND (Active = 1) AND (CustomerID = '") + modDB::SqlText(strPartyID) +
           QStringLiteral("') AND ((IsCompleteOutOrder = 0) OR (IsCompleteOutOrder IS NULL)) ");
    // Zero rows changed means the order is inactive, is another customer's, or was already marked
    // delivered when the UPDATE ran.
    if (modConn::ExecuteCommand(sql) > 0)
        return {};
    return QStringLiteral("客戶訂購單之單據代碼不正確") + crlf + crlf +
           QStringLiteral("此「單據代碼： ") + number +
           QStringLiteral(" 」已由其他送貨單出貨、已作廢，或者不屬於目前所選定的客戶") + crlf +
           QStringLiteral("送貨單並未儲存");
}

// The order's lines as stored, to tell whether they changed after a copy.
QString frmOR_OutOrder::orderLinesStamp(const QString &customerOrderID) const
{
    // Read on the shared connection, which callers have open. Each active line becomes
    // product|unit|quantity, and the lines are joined in ItemNo order. For example, P01|2|1.5 on
    // one line. Changes to any of these, or to which lines are active, change the stamp; changes
    // to prices or notes do not.
    Recordset rs;
    rs.open(QStringLiteral("SELECT ProductID, MeasurementUnitID, Qty FROM [OR_DetailCustomerOrder] ") +
                whereOrder(QStringLiteral("OrderID"), customerOrderID) +
                QStringLiteral("AND (ItemActive = 1) ORDER BY ItemNo "),
            modConn::SharedConnection());
    QStringList lines;
    for (; !rs.eof(); rs.moveNext())
        lines << rs.value(0).toString() + QLatin1Char('|') + rs.value(1).toString() +
                     QLatin1Char('|') + QString::number(rs.value(2).toDouble(), 'g', 15);
    return lines.join(QLatin1Char('\n'));
}

// The item number is not used here. Price is stored at single precision, and Qty is the delivered
// quantity or 0.
void frmOR_OutOrder::writeLine(Recordset &rs, int row, qint32) const
{
    const FlexGrid *flex = grid();
    const auto unit = qint16(flex->textMatrix(row, UnitId).trimmed().toDouble());
    rs.setValue(QStringLiteral("Price"),
                QuantityText::singlePrecision(amountOf(flex->textMatrix(row, Amount)).value_or(0)));
    rs.setValue(QStringLiteral("Qty"), deliveredQty(row).value_or(0));
    // CurrentOrdQty is set only for a positive ordered quantity. A line entered by hand, or one
    // emptied by lineProductReplaced, leaves that field as the record holds it.
    const double ordered = modMain::GetQtyFromTextLoose(flex->textMatrix(row, Ordered), unit);
    if (ordered > 0)
        rs.setValue(QStringLiteral("CurrentOrdQty"), ordered);
    writeItemNote(rs, row);
}

// Every customer order that points to this delivery is reopened, so it can be offered and copied
// again.
void frmOR_OutOrder::nullifiedAlso(const QString &orderID)
{
    modConn::ExecuteCommand(
        QStringLiteral(
            "UPDATE [OR_HeadCustomerOrder] SET OutOrderID = '', IsCompleteOutOrder = 0 ") +
        whereOrder(QStringLiteral("OutOrderID"), orderID));
}

void frmOR_OutOrder::subFormPrint()
{
    // The customer box's text selects both the company line and the delivery address. The fifth
    // printed field is left empty.
    const QString company = printValue(
        modDB_TORVO::PartnerSelfCompanyStatement(modDB_TORVO::Customer, m_customer->text()));
    const QString address = printValue(AddressStatement + QStringLiteral("WHERE (CustomerID = '")
                                       + sqlText(m_customer->text()) + QStringLiteral("') "));
    printDocument(DocumentReports::Kind::OutOrder,
                  {company, orderDateBox()->text(), m_customerName->text(),
                   orderIdPanel()->text(), {}, address});
}
