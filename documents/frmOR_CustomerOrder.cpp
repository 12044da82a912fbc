/*
 * Builds the customer order window on top of DocumentWindow. customerOrderDefinition supplies the
 * tables, the list, find and line SQL, the grid columns and the editing options, and adds a
 * barcode button ahead of Print. The overrides then fill in what differs: a customer row with a
 * panel for the shipped order that answers this one, picking the customer when a new order starts,
 * filling a line's unit from the product and customer, and writing each qualifying row's quantity.
 * Printing looks up the company title through the customer before handing the header values to the
 * report.
 */
#include "documents/frmOR_CustomerOrder.h"

#include "base/modMain.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "data/modDB.h"
#include "data/modDB_TORVO.h"
#include "documents/DocumentReports.h"
#include "documents/frmAP_BarcodePrint.h"
#include "ui/FlexGrid.h"
#include "ui/FocusMoves.h"
#include "ui/KeyFilters.h"
#include "base/MsgBox.h"
#include "ui/Panels.h"
#include "ui/Pickers.h"
#include "ui/TextBoxBehaviour.h"
#include "units/modSystem_TORVO.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// One list entry per order that has at least one detail line, because of the inner join and GROUP
// BY. An order whose Active is 0 gets the voided marker appended, and BoundColumn carries the bare
// OrderID.
const QString ListStatement = QStringLiteral(
    "SELECT H.OrderID + '' + "
    " "
    "CASE H.Active WHEN 0 THEN '（作廢）' ELSE '' END AS ListField, H.OrderID AS BoundColumn "
    "FROM [OR_HeadCustomerOrder] AS H INNER JOIN [OR_DetailCustomerOrder] AS D "
    "ON H.OrderID = D.OrderID "
    "GROUP BY H.OrderID, H.Active "
    "ORDER BY H.OrderID ");

// Rows for the find dialog, captioned by their aliases. The inner join on BF_Customer means an
// order whose CustomerID has no customer row does not appear.
const QString FindStatement =
    QStringLiteral("SELECT H.OrderID AS 單據代碼, "
                   "dbo.FORMAT(H.OrderDate, 'yyyy/mm/dd') AS 單據日期, "
                   "C.CustomerName AS 客戶名稱, "
                   "CASE H.Active WHEN 0 THEN '作廢' ELSE '' END AS 作廢, H.Note AS 單據備註 "
                   "FROM [BF_Customer] AS C INNER JOIN [OR_HeadCustomerOrder] AS H "
                   "ON C.CustomerID = H.CustomerID "
                   "ORDER BY H.OrderID ");

// The columns come back in the order of Col: code, name, unit name, unit ID and a quantity
// formatted by dbo.GetFinalQty. The right joins keep detail rows whose product or unit row is
// missing. detailStatement appends the WHERE and ORDER BY.
const QString LinesStatement = QStringLiteral(
    "SELECT D.ProductID, P.ProductName, MU.MeasurementUnitName, D.MeasurementUnitID, "
    "dbo.GetFinalQty(D.Qty, D.MeasurementUnitID) "
    "FROM [BC_MeasurementUnit] AS MU RIGHT JOIN ("
    "[BF_Product] AS P RIGHT JOIN ["
    "OR_DetailCustomerOrder"
    "] AS D "
    "ON P.ProductID = D.ProductID "
    ") ON MU.MeasurementUnitID = D.MeasurementUnitID ");

// For the product picker. A product counts as active when InActive is anything but 1, including
// NULL, and the right joins keep products that have no supplier or category row.
const QString ProductStatement =
    QStringLiteral("SELECT P.ProductID AS 產品編號, P.ProductName AS 產品名稱, "
                   "S.SupplierName AS 供應廠商, PC.ProductCategoryName AS 產品類別 "
                   "FROM [BC_ProductCategory] AS PC RIGHT JOIN ("
                   "[BF_Supplier] AS S RIGHT JOIN [BF_Product] AS P "
                   "ON S.SupplierID = P.SupplierID "
                   ") ON PC.ProductCategoryID = P.ProductCategoryID "
                   "WHERE ((P.InActive <> 1) OR (P.InActive IS NULL)) "
                   "ORDER BY P.SupplierID, P.ProductCategoryID ");

// Grid columns of an order line.
enum Col { Code, Name, UnitName, UnitId, Qty };

// Each entry of d.columns must stand at the index its Col value names, because the overrides
// address cells through Col.
DocumentWindow::Definition customerOrderDefinition()
{
    DocumentWindow::Definition d;
    d.caption = QStringLiteral("客戶訂購單");
    d.documentType = 10;
    d.headTable = QStringLiteral("OR_HeadCustomerOrder");
    d.detailTable = QStringLiteral("OR_DetailCustomerOrder");
    d.partyColumn = QStringLiteral("CustomerID");
    d.listStatement = ListStatement;
    d.findStatement = FindStatement;
    // The unit ID column has no caption and zero width, so it holds the ID for lineQualifies and
    // writeLine without showing it.
    d.columns = {
        {QStringLiteral("產品代碼"), 1500, 1, true}, {QStringLiteral("產品名稱"), 1500, 0, false},
        {QStringLiteral("單位"), 1100, 0, false},    {QString(), 0, 0, false},
        {QStringLiteral("數量"), 1000, 7, true},
    };
    d.fixedRows = 1;
    // Tells the base window which column holds the quantity; Qty is index 4.
    d.lines.quantity = Qty;
    d.partyLabel = QStringLiteral("客戶名稱：");
    d.quantityLabel = QStringLiteral("數量");
    d.captionLineCount = false;
    d.modifyAddsRow = false;
    d.quantityMustBePositive = false;
    d.editing.appendOnLastRowOnly = true;
    d.editing.wrapArrows = true;
    d.editing.quantityKind = modUI::KindQuantity;
    d.editing.emptyRowColumn = Code;
    // Renames the first tool button before the barcode button is inserted, so the insert does not
    // shift which button gets renamed.
    d.toolButtons.first().caption = QStringLiteral("新增");
    // The barcode button goes just before Print. If no button has the key "Print", find_if returns
    // end() and the insert appends it last.
    const auto print = std::find_if(d.toolButtons.begin(), d.toolButtons.end(),
                                    [](const auto &b) { return b.key == QLatin1String("Print"); });
    d.toolButtons.insert(print,
                         {QStringLiteral("Barcode"), QStringLiteral("條碼列印"), QString()});
    return d;
}

} // namespace

// build() is called after DocumentWindow is fully constructed, so any virtual hooks it calls
// dispatch to this class's overrides.
frmOR_CustomerOrder::frmOR_CustomerOrder(QWidget *parent)
    : DocumentWindow(QStringLiteral("frmOR_CustomerOrder"), customerOrderDefinition(), parent)
{
    build();
}

// Takes the customer code box, pick button and name label from the shared customer row and adds
// the shipped-order panel beside them. A cancelled pick leaves the code unchanged. An accepted
// pick writes the code and moves focus to the grid.
QWidget *frmOR_CustomerOrder::createPartyControls()
{
    const PartyRow p = createCustomerRow(false);
    m_customer = p.code;
    m_selectCustomer = p.pick;
    m_customerName = p.name;
    m_outOrder = modUI::CreateValuePanel(p.row, 150);
    m_outOrder->setObjectName(QStringLiteral("sspOutOrderID"));
    m_outOrder->setToolTip(QStringLiteral("顯示此訂購單是否已有相對應之出貨單滿足訂購需求，"
                                          "若已被滿足之此訂購單將不再被計算於入庫建議量中"));
    p.line->addWidget(partyPanel(QStringLiteral("SSPanel4"), QStringLiteral("已出貨之單號")));
    p.line->addWidget(m_outOrder);
    p.line->addStretch();
    connect(m_selectCustomer, &QPushButton::clicked, this, [this] {
        QString code = m_customer->text();
        if (!modUI::PickCustomerID(code))
            return;
        m_customer->setText(code);
        modUI::SetFocusGrid(grid(), true);
    });
    return p.row;
}

// The name label is not cleared here, only the code and the shipped-order panel.
void frmOR_CustomerOrder::clearParty()
{
    m_customer->clear();
    m_outOrder->clear();
}

// The customer of a new order is chosen from the picker and can't change afterwards.
void frmOR_CustomerOrder::startPartyChoice()
{
    // The picker starts from an empty code. Cancelling abandons the new order through
    // subFormCancel rather than leaving an order without a customer.
    QString code;
    if (!modUI::PickCustomerID(code)) {
        modUI::MsgBox(QStringLiteral("使用者已取消"), modUI::Exclamation,
                      QStringLiteral("取消新增"));
        subFormCancel();
        return;
    }
    m_outOrder->clear();
    m_customer->setText(code);
    customerChanged(); // the same code as the order shown before sets the new one up too
    // Disabling every party control is what keeps the customer fixed once the order has lines.
    for (QWidget *control : partyControls())
        control->setEnabled(false);
    modUI::SetFocusGrid(grid(), true);
}

// Only OutOrderID is read here. A NULL goes through NullToString before it reaches the panel.
void frmOR_CustomerOrder::readHead(const Recordset &head)
{
    m_outOrder->setText(modDB::NullToString(head.value(QStringLiteral("OutOrderID"))));
}

// Keys other than "Barcode" are ignored. The barcode window is given the order currently held in
// strOrderID.
void frmOR_CustomerOrder::memberButton(const QString &key)
{
    if (key != QLatin1String("Barcode"))
        return;
    frmAP_BarcodePrint::Open(this)->PrintByInStock(strOrderID);
}

// The company name comes from the self-company title linked to the customer, with the code escaped
// through sqlText. The report takes company, date, customer name, order ID, customer code and an
// empty last field, in that order.
void frmOR_CustomerOrder::subFormPrint()
{
    const QString company = printValue(
        QStringLiteral("SELECT SC.CompanyName FROM [BF_SelfCompanyTitle] AS SC "
                       "INNER JOIN [BF_Customer] AS S ")
        + QStringLiteral("ON SC.SelfCompanyID = S.SelfCompanyTitleID ")
        + QStringLiteral("WHERE (S.CustomerID = '") + sqlText(m_customer->text())
        + QStringLiteral("') "));
    printDocument(DocumentReports::Kind::CustomerOrder,
                  {company, orderDateBox()->text(), m_customerName->text(),
                   orderIdPanel()->text(), m_customer->text(), {}});
}

// The order ID is escaped before it is spliced in. ORDER BY ItemNo returns the lines in the order
// they were saved.
QString frmOR_CustomerOrder::detailStatement(const QString &orderID) const
{
    return LinesStatement + QStringLiteral("WHERE (D.OrderID = '") + modDB::SqlText(orderID) +
           QStringLiteral("') ") + QStringLiteral("ORDER BY D.ItemNo ");
}

QString frmOR_CustomerOrder::productStatement() const
{
    return ProductStatement;
}

// The product's own unit, or the customer's when the product is sold by weight.
void frmOR_CustomerOrder::fillUnit(int row, const QString &code)
{
    // A unit of 0 or less clears both unit cells, so a product with no unit for this customer
    // fails lineQualifies until a unit is set.
    QString unitName;
    const qint16 unit =
        modDB_TORVO::GetProductUnitForPartner(code, modDB_TORVO::Customer, strPartyID, unitName);
    grid()->setTextMatrix(row, UnitId, unit > 0 ? QString::number(unit) : QString());
    grid()->setTextMatrix(row, UnitName, unit > 0 ? unitName : QString());
}

// The picker's name argument is not used; only the unit cells are filled here.
void frmOR_CustomerOrder::fillPickedProduct(int row, const QString &code, const QString &)
{
    fillUnit(row, code);
}

// A row past the end of the grid is ignored. When the code names no product, GetProductName
// returns empty and the quantity and unit cells are cleared, while the code and name cells keep
// their text.
void frmOR_CustomerOrder::FlexFillProduct(const QString &code, int row)
{
    FlexGrid *flex = grid();
    if (row >= flex->rows())
        return;
    const QString name = modDB_TORVO::GetProductName(code);
    if (name.isEmpty()) {
        for (int col : {int(Qty), int(UnitId), int(UnitName)})
            flex->setTextMatrix(row, col, QString());
        return;
    }
    flex->setTextMatrix(row, Name, name);
    fillUnit(row, code);
}

// A row is saved only with a code, a unit ID above 0 and some quantity text. An empty unit cell
// parses as 0, so such a row is skipped.
bool frmOR_CustomerOrder::lineQualifies(int row) const
{
    const FlexGrid *flex = grid();
    return !flex->textMatrix(row, Code).isEmpty() &&
           flex->textMatrix(row, UnitId).trimmed().toDouble() > 0 &&
           !flex->textMatrix(row, Qty).isEmpty();
}

// Every new order starts as not yet fully shipped.
void frmOR_CustomerOrder::writeNewHead(Recordset &rs) const
{
    rs.setValue(QStringLiteral("IsCompleteOutOrder"), false);
}

// The unit is read back from the hidden column, e.g. "3" gives 3.0 and then qint16 3, and the
// quantity text is converted in that unit. RowIndex records the caller's itemNo, and ColumnIndex
// is always 0 for an order.
void frmOR_CustomerOrder::writeLine(Recordset &rs, int row, qint32 itemNo) const
{
    const FlexGrid *flex = grid();
    const auto unit = qint16(flex->textMatrix(row, UnitId).trimmed().toDouble());
    rs.setValue(QStringLiteral("Qty"),
                modSystem_TORVO::GetQtyFromText(unit, flex->textMatrix(row, Qty)));
    rs.setValue(QStringLiteral("ColumnIndex"), 0);
    rs.setValue(QStringLiteral("RowIndex"), itemNo);
}
