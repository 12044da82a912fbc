/*
 * A supplier payables billing window: the constructor hands BillingWindow a Definition naming the
 * supplier party, its table and the InStock head and detail tables, and the class adds nothing
 * else.
 */
#include "reports/frmPB_SupplierInStock.h"

#include "data/modDB_TORVO.h"
#include "ui/KeyFilters.h"

namespace {

BillingWindow::Definition supplierDefinition()
{
    // Amounts come from the Cost column; this definition sets checkCodeOnLeaving where the
    // customer one sets blueCode.
    BillingWindow::Definition d;
    d.objectName = QStringLiteral("frmPB_SupplierInStock");
    d.caption = QStringLiteral("供應商結帳查詢");
    d.partyType = modDB_TORVO::Supplier;
    d.party = "Supplier";
    d.partyLabel = QStringLiteral("供應商");
    d.nameCaption = QStringLiteral("供應商名稱");
    d.amountHeader = "成本";
    d.quantityHeader = "入庫量";
    d.keyKind = modUI::KindSupplierCode;
    d.partyTable = QStringLiteral("[BF_Supplier] AS S");
    d.partyAlias = QStringLiteral("S");
    d.partyColumn = QStringLiteral("SupplierID");
    d.headTable = QStringLiteral("OR_HeadInStock");
    d.detailTable = QStringLiteral("OR_DetailInStock");
    d.amountColumn = QStringLiteral("Cost");
    d.checkCodeOnLeaving = true;
    return d;
}

} // namespace

frmPB_SupplierInStock::frmPB_SupplierInStock(QWidget *parent)
    : BillingWindow(supplierDefinition(), parent)
{
}

