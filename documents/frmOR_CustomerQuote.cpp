/*
 * Builds the customer quotation window, a DocumentWindow that stores one unit price per product
 * and no quantity. customerQuoteDefinition names the quote tables, the SQL and a price column in
 * place of a quantity. The party area stacks the customer row over a validity-date row, which is
 * never saved. pickCustomer keeps strPartyID in step with the chosen customer so that
 * FlexFillProduct can look up the customer's unit. Only rows with a code, a unit and a price of at
 * least 1 after rounding are saved, and writeLine stores that rounded price as an integer.
 */
#include "documents/frmOR_CustomerQuote.h"

#include "base/modMain.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "data/modDB.h"
#include "data/modDB_TORVO.h"
#include "documents/DocumentReports.h"
#include "ui/FlexGrid.h"
#include "ui/FocusMoves.h"
#include "ui/KeyFilters.h"
#include "ui/Panels.h"
#include "ui/Pickers.h"
#include "units/QuantityText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Same shape as the order list: one entry per quote that has detail lines, with the voided marker
// when Active is 0.
const QString ListStatement = QStringLiteral(
    "SELECT H.OrderID + '' + "
    " "
    "CASE H.Active WHEN 0 THEN '（作廢）' ELSE '' END AS ListField, H.OrderID AS BoundColumn "
    "FROM ["
    "OR_HeadCustomerQuote"
    "] AS H INNER JOIN ["
    "OR_DetailCustomerQuote"
    "] AS D "
    "ON H.OrderID = D.OrderID "
    "GROUP BY H.OrderID, H.Active "
    "ORDER BY H.OrderID ");

// Find-dialog rows; the inner join drops quotes whose customer row is missing.
const QString FindStatement =
    QStringLiteral("SELECT H.OrderID AS 單據代碼, "
                   "dbo.FORMAT(H.OrderDate, 'yyyy/mm/dd') AS 單據日期, "
                   "C.CustomerName AS 客戶名稱, "
                   "CASE H.Active WHEN 0 THEN '作廢' ELSE '' END AS 作廢, H.Note AS 單據備註 "
                   "FROM [BF_Customer] AS C INNER JOIN ["
                   "OR_HeadCustomerQuote"
                   "] AS H "
                   "ON C.CustomerID = H.CustomerID "
                   "ORDER BY H.OrderID ");

// Price fills the Price column, and the constant empty string fills ItemNote, so notes are never
// loaded from the database.
const QString LinesStatement = QStringLiteral(
    "SELECT P.ProductID, P.ProductName, MU.MeasurementUnitName, D.MeasurementUnitID, "
    "D.Price, ''  "
    "FROM [BC_MeasurementUnit] AS MU RIGHT JOIN ("
    "[BF_Product] AS P RIGHT JOIN ["
    "OR_DetailCustomerQuote"
    "] AS D "
    "ON P.ProductID = D.ProductID "
    ") ON MU.MeasurementUnitID = D.MeasurementUnitID ");

// Active products only, with NULL InActive counted as active.
const QString ProductStatement =
    QStringLiteral("SELECT P.ProductID AS 產品編號, P.ProductName AS 產品名稱, "
                   "S.SupplierName AS 供應廠商, PC.ProductCategoryName AS 產品類別 "
                   "FROM [BC_ProductCategory] AS PC RIGHT JOIN ("
                   "[BF_Supplier] AS S RIGHT JOIN [BF_Product] AS P "
                   "ON S.SupplierID = P.SupplierID "
                   ") ON PC.ProductCategoryID = P.ProductCategoryID "
                   "WHERE ((P.InActive <> 1) OR (P.InActive IS NULL)) "
                   "ORDER BY P.SupplierID, P.ProductCategoryID ");

// Grid columns of a quotation line.
enum Col { Code, Name, UnitName, UnitId, Price, ItemNote };

// Columns must match the Col order. Both UnitId and ItemNote are zero width.
DocumentWindow::Definition customerQuoteDefinition()
{
    DocumentWindow::Definition d;
    d.caption = QStringLiteral("客戶報價單");
    d.documentType = 1;
    d.headTable = QStringLiteral("OR_HeadCustomerQuote");
    d.detailTable = QStringLiteral("OR_DetailCustomerQuote");
    d.partyColumn = QStringLiteral("CustomerID");
    d.listStatement = ListStatement;
    d.findStatement = FindStatement;
    d.columns = {
        {QStringLiteral("產品代碼"), 1500, 1, true}, {QStringLiteral("產品名稱"), 1500, 0, false},
        {QStringLiteral("單位"), 1100, 0, false},    {QString(), 0, 0, false},
        {QStringLiteral("單價"), 1000, 7, true},     {QStringLiteral("品項備註"), 0, 0, false},
    };
    d.fixedRows = 1;
    // The amount column is Price. The quantity is set to -1, which names no column of Col.
    d.lines.amount = Price;
    d.lines.quantity = -1;
    d.partyLabel = QStringLiteral("客戶名稱：");
    d.amountLabel = QStringLiteral("單價");
    d.amountEditor = QStringLiteral("txtBuffPrice");
    d.amountEditorLength = 4;
    d.captionLineCount = false;
    d.modifyAddsRow = false;
    d.loadAddsRow = true;
    return d;
}

// Reads the leading number of the price cell and rounds it to 0 places with half-to-even rounding,
// so "12.5" gives 12 and "13.5" gives 14. lineQualifies and writeLine both use this, so the price
// checked is the price stored.
double priceOf(const FlexGrid *grid, int row)
{
    return QuantityText::roundHalfEven(
        QuantityText::parseLeadingNumber(grid->textMatrix(row, Price)), 0);
}

} // namespace

// build() runs after the base is constructed, so any virtual hooks it calls reach this class.
frmOR_CustomerQuote::frmOR_CustomerQuote(QWidget *parent)
    : DocumentWindow(QStringLiteral("frmOR_CustomerQuote"), customerQuoteDefinition(), parent)
{
    build();
}

// A typed code updates strPartyID when editing finishes, and the pick button goes through
// pickCustomer. The customer row and the validity row are stacked in one margin-free container,
// which the base window receives as the party area.
QWidget *frmOR_CustomerQuote::createPartyControls()
{
    const PartyRow p = createCustomerRow(false);
    m_customer = p.code;
    m_selectCustomer = p.pick;
    m_customerName = p.name;
    p.line->addStretch();
    connect(m_customer, &QLineEdit::editingFinished, this,
            [this] { strPartyID = m_customer->text(); });
    connect(m_selectCustomer, &QPushButton::clicked, this, [this] { pickCustomer(); });

    auto *both = new QWidget;
    auto *rows = new QVBoxLayout(both);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(p.row);
    rows->addWidget(createValidityRow());
    return both;
}

// The period an offer holds: screen fields that are neither stored nor printed.
QWidget *frmOR_CustomerQuote::createValidityRow()
{
    // Builds a Begin and an End date box, each with its own pick button. The "～" separator is
    // added only before End. A cancelled date pick leaves the box unchanged.
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(partyPanel(QStringLiteral("SSPanel4"), QStringLiteral("有效日期")));
    for (const char *which : {"Begin", "End"}) {
        if (QLatin1String(which) == QLatin1String("End")) {
            QLabel *to = partyPanel(QStringLiteral("SSPanel6"), QStringLiteral("～"));
            to->setFixedWidth(32);
            line->addWidget(to);
        }
        auto *date = new QLineEdit(row);
        date->setObjectName(QStringLiteral("txtValidDate%1").arg(QLatin1String(which)));
        date->setMaxLength(10);
        date->setFixedWidth(110);
        QPushButton *pick = modUI::CreatePickButton(
            row, QStringLiteral("cmdSelectValidDate%1").arg(QLatin1String(which)));
        connect(pick, &QPushButton::clicked, this, [date] {
            QString text;
            if (modUI::PickDateText(text))
                date->setText(text);
        });
        line->addWidget(date);
        line->addWidget(pick);
    }
    line->addStretch();
    return row;
}

// Without a customer chosen the quotation stays in add mode with the box open for typing.
void frmOR_CustomerQuote::startPartyChoice()
{
    // The code is cleared first, so the picker opens empty. Controls are disabled only when both
    // the code and the name label ended up filled.
    m_customer->clear();
    pickCustomer();
    if (m_customerName->text().isEmpty() || m_customer->text().isEmpty())
        return;
    for (QWidget *control : partyControls())
        control->setEnabled(false);
}

// On cancel nothing changes. On accept strPartyID is set before customerChanged runs, so anything
// it does sees the new customer.
void frmOR_CustomerQuote::pickCustomer()
{
    QString code = m_customer->text();
    if (!modUI::PickCustomerID(code))
        return;
    strPartyID = code;
    m_customer->setText(code);
    customerChanged(); // the same code as before sets the quotation up as well
    modUI::SetFocusGrid(grid(), true);
}

QString frmOR_CustomerQuote::detailStatement(const QString &orderID) const
{
    return LinesStatement + QStringLiteral("WHERE (D.OrderID = '") + modDB::SqlText(orderID) +
           QStringLiteral("') ") + QStringLiteral("ORDER BY D.ItemNo ");
}

QString frmOR_CustomerQuote::productStatement() const
{
    return ProductStatement;
}

// Picked and typed products take the same path, so the name comes from the database and not from
// the picker.
void frmOR_CustomerQuote::fillPickedProduct(int row, const QString &code, const QString &)
{
    FlexFillProduct(code, row);
}

// The line's unit: the product's own, or the customer's for a product sold by weight.
void frmOR_CustomerQuote::FlexFillProduct(const QString &code, int row)
{
    // A row past the end of the grid is ignored. An unknown code clears the name, unit and price
    // cells but keeps the code.
    FlexGrid *flex = grid();
    if (row >= flex->rows())
        return;
    if (!modDB_TORVO::IsProductID(code, false)) {
        for (int col : {int(Name), int(UnitName), int(UnitId), int(Price)})
            flex->setTextMatrix(row, col, QString());
        return;
    }
    QString unitName;
    // The unit is written even when it is 0 or negative. Such a row then fails lineQualifies, e.g.
    // "0" parses to 0, which is below 1.
    const qint16 unit =
        modDB_TORVO::GetProductUnitForPartner(code, modDB_TORVO::Customer, strPartyID, unitName);
    flex->setTextMatrix(row, Name, modDB_TORVO::GetProductName(code));
    flex->setTextMatrix(row, UnitId, QString::number(unit));
    flex->setTextMatrix(row, UnitName, unitName);
}

// Lines without a price of at least 1 are left out without a word.
bool frmOR_CustomerQuote::lineQualifies(int row) const
{
    const FlexGrid *flex = grid();
    return !flex->textMatrix(row, Code).isEmpty() &&
           QuantityText::parseLeadingNumber(flex->textMatrix(row, UnitId)) >= 1 &&
           priceOf(flex, row) >= 1;
}

// Only the price is set here; itemNo is not used, and no quantity is written for a quote.
void frmOR_CustomerQuote::writeLine(Recordset &rs, int row, qint32) const
{
    rs.setValue(QStringLiteral("Price"), qint32(priceOf(grid(), row)));
}

// Unlike the order, the fifth report field, the customer code, is left empty.
void frmOR_CustomerQuote::subFormPrint()
{
    const QString company = printValue(
        modDB_TORVO::PartnerSelfCompanyStatement(modDB_TORVO::Customer, m_customer->text()));
    printDocument(DocumentReports::Kind::CustomerQuote,
                  {company, orderDateBox()->text(), m_customerName->text(),
                   orderIdPanel()->text(), {}, {}});
}
