#include "reports/frmPB_SupplierInStock.h"

#include "data/modDB_TORVO.h"
#include "ui/KeyFilters.h"

namespace {

BillingWindow::Definition supplierDefinition()
{
    BillingWindow::Definition d;
    d.objectName = QStringLiteral("frmPB_SupplierInStock");
    d.caption = QStringLiteral("供應商結帳查詢");
    d.partyType = modDB_TORVO::Supplier;
    d.party = "Supplier";
    d.partyLabel = QStringLiteral("供應商");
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

// The sheet is headed by the company's own title for this supplier and tells whose bill it is.
modVBA_Excel::ExportSettings frmPB_SupplierInStock::exportSettingsFor(bool detail) const
{
    QString company, phone, address;
    modDB_TORVO::GetSelfCompany(modDB_TORVO::Supplier, partyCode(), company, phone, address);
    modVBA_Excel::ExportSettings settings;
    settings.name = exportName();
    settings.title = company;
    settings.captionLines = {exportName(), QStringLiteral("供應商名稱：") + partyName(),
                             QStringLiteral("付款方式：") + paymentTypeName(),
                             QStringLiteral("單據日期：") + periodText()};
    settings.columnMask = detail ? 471 : 259;
    settings.columnWidths = detail ? QList<double>{18, 14} : QList<double>{18, 14, 50};
    if (detail)
        settings.numberColumns = {5, 6};
    return settings;
}
