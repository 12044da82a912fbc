#include "reports/frmPB_CustomerOutOrder.h"

#include "data/modDB_TORVO.h"
#include "ui/KeyFilters.h"

namespace {

BillingWindow::Definition customerDefinition()
{
    BillingWindow::Definition d;
    d.objectName = QStringLiteral("frmPB_CustomerOutOrder");
    d.caption = QStringLiteral("客戶應收結帳查詢");
    d.partyType = modDB_TORVO::Customer;
    d.party = "Customer";
    d.partyLabel = QStringLiteral("客戶名稱");
    d.keyKind = modUI::KindCustomerCode;
    d.partyTable = QStringLiteral("[BF_Customer] AS C");
    d.partyAlias = QStringLiteral("C");
    d.partyColumn = QStringLiteral("CustomerID");
    d.headTable = QStringLiteral("OR_HeadOutOrder");
    d.detailTable = QStringLiteral("OR_DetailOutOrder");
    d.amountColumn = QStringLiteral("Price");
    d.blueCode = true;
    d.lookUpUnit = true;
    return d;
}

} // namespace

frmPB_CustomerOutOrder::frmPB_CustomerOutOrder(QWidget *parent)
    : BillingWindow(customerDefinition(), parent)
{
}

modVBA_Excel::ExportSettings frmPB_CustomerOutOrder::exportSettingsFor(bool detail) const
{
    modVBA_Excel::ExportSettings settings;
    settings.name = exportName();
    settings.columnMask = detail ? 471 : 259;
    settings.numberColumns = {5, 6}; // F and G
    return settings;
}
