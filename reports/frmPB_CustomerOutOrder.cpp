/*
 * A customer receivables billing window: the constructor hands BillingWindow a Definition naming
 * the customer party, its table and the OutOrder head and detail tables, and the class adds
 * nothing else.
 */
#include "reports/frmPB_CustomerOutOrder.h"

#include "data/modDB_TORVO.h"
#include "ui/KeyFilters.h"

namespace {

BillingWindow::Definition customerDefinition()
{
    // Amounts come from the Price column; unlike the supplier definition, this one sets blueCode
    // and leaves checkCodeOnLeaving at its default.
    BillingWindow::Definition d;
    d.objectName = QStringLiteral("frmPB_CustomerOutOrder");
    d.caption = QStringLiteral("客戶應收結帳查詢");
    d.partyType = modDB_TORVO::Customer;
    d.party = "Customer";
    d.partyLabel = QStringLiteral("客戶名稱");
    d.nameCaption = QStringLiteral("客戶名稱");
    d.amountHeader = "售價";
    d.quantityHeader = "出貨量";
    d.keyKind = modUI::KindCustomerCode;
    d.partyTable = QStringLiteral("[BF_Customer] AS C");
    d.partyAlias = QStringLiteral("C");
    d.partyColumn = QStringLiteral("CustomerID");
    d.headTable = QStringLiteral("OR_HeadOutOrder");
    d.detailTable = QStringLiteral("OR_DetailOutOrder");
    d.amountColumn = QStringLiteral("Price");
    d.blueCode = true;
    return d;
}

} // namespace

frmPB_CustomerOutOrder::frmPB_CustomerOutOrder(QWidget *parent)
    : BillingWindow(customerDefinition(), parent)
{
}
