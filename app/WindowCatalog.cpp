/*
 * Turns a window name from the menu into a new window. A table built once maps each known name to
 * a function that creates that window, and CreateWindow looks the name up there. A name missing
 * from the table gets a StandInWindow that carries the name and a caption; a short table of
 * designed captions overrides the menu item's caption. Every call returns a new, unparented widget
 * that the caller places and owns.
 */
#include "app/WindowCatalog.h"

#include "admin/frmAP_PermissionFormTree.h"
#include "admin/frmST_SettingClient.h"
#include "admin/frmST_SettingSystem.h"
#include "documents/frmOR_CustomerOrder.h"
#include "documents/frmOR_CustomerQuote.h"
#include "documents/frmOR_InStock.h"
#include "documents/frmOR_OutOrder.h"
#include "documents/frmOR_StockTaking.h"
#include "reports/frmBF_ProductPriceList.h"
#include "reports/frmPB_CustomerOutOrder.h"
#include "reports/frmPB_SupplierInStock.h"
#include "reports/frmRP_CustomerOrderInSupplier.h"
#include "reports/frmRP_StockCompany.h"
#include "reports/frmRP_SupplierInCustomerOrder.h"
#include "masterdata/frmBC_MeasurementUnit.h"
#include "masterdata/frmBC_OrderItemNote.h"
#include "masterdata/frmBC_ProductCategory.h"
#include "masterdata/frmBF_Customer.h"
#include "masterdata/frmBF_Product.h"
#include "masterdata/frmBF_SelfCompanyTitle.h"
#include "masterdata/frmBF_Supplier.h"
#include "masterdata/frmBF_User.h"
#include "ui/StandInWindow.h"
#include "ui/frmSU_UnitQtyCalculate.h"

#include <QHash>
#include <functional>

namespace modMain {
namespace {

using Factory = std::function<QWidget *()>;

// The table is a function-local static, so it is filled on the first call only. Each lambda
// returns a new heap window with no parent.
const QHash<QString, Factory> &factories()
{
    static const QHash<QString, Factory> all = {
        {QStringLiteral("frmST_SettingClient"), [] { return new frmST_SettingClient; }},
        {QStringLiteral("frmBC_ProductCategory"), [] { return new frmBC_ProductCategory; }},
        {QStringLiteral("frmBC_MeasurementUnit"), [] { return new frmBC_MeasurementUnit; }},
        {QStringLiteral("frmBC_OrderItemNote"), [] { return new frmBC_OrderItemNote; }},
        {QStringLiteral("frmBF_SelfCompanyTitle"), [] { return new frmBF_SelfCompanyTitle; }},
        {QStringLiteral("frmBF_Supplier"), [] { return new frmBF_Supplier; }},
        {QStringLiteral("frmBF_Customer"), [] { return new frmBF_Customer; }},
        {QStringLiteral("frmBF_Product"), [] { return new frmBF_Product; }},
        {QStringLiteral("frmBF_ProductPriceList"), [] { return new frmBF_ProductPriceList; }},
        {QStringLiteral("frmOR_InStock"), [] { return new frmOR_InStock; }},
        {QStringLiteral("frmSU_UnitQtyCalculate"), [] { return new frmSU_UnitQtyCalculate; }},
        {QStringLiteral("frmAP_PermissionFormTree"), [] { return new frmAP_PermissionFormTree; }},
        {QStringLiteral("frmST_SettingSystem"), [] { return new frmST_SettingSystem; }},
        {QStringLiteral("frmBF_User"), [] { return new frmBF_User; }},
        {QStringLiteral("frmOR_CustomerOrder"), [] { return new frmOR_CustomerOrder; }},
        {QStringLiteral("frmOR_CustomerQuote"), [] { return new frmOR_CustomerQuote; }},
        {QStringLiteral("frmOR_OutOrder"), [] { return new frmOR_OutOrder; }},
        {QStringLiteral("frmOR_StockTaking"), [] { return new frmOR_StockTaking; }},
        {QStringLiteral("frmRP_StockCompany"), [] { return new frmRP_StockCompany; }},
        {QStringLiteral("frmRP_SupplierInCustomerOrder"), [] { return new frmRP_SupplierInCustomerOrder; }},
        {QStringLiteral("frmRP_CustomerOrderInSupplier"), [] { return new frmRP_CustomerOrderInSupplier; }},
        {QStringLiteral("frmPB_CustomerOutOrder"), [] { return new frmPB_CustomerOutOrder; }},
        {QStringLiteral("frmPB_SupplierInStock"), [] { return new frmPB_SupplierInStock; }},
    };
    return all;
}

// Captions of the windows that differ from their menu item's.
QString designedCaption(const QString &name, const QString &menuCaption)
{
    // Only names listed here change the caption. value() falls back to the menu caption for every
    // other name, so an unlisted name with menu caption X keeps X.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("frmST_SettingSystem"), QStringLiteral("系統全域設定")},
    };
    return captions.value(name, menuCaption);
}

} // namespace

QWidget *CreateWindow(const QString &name, const QString &caption)
{
    const auto it = factories().constFind(name);
    // Both calls return the same static table, so comparing the found iterator with its constEnd()
    // is valid.
    if (it != factories().constEnd())
        return (*it)();
    return new StandInWindow(name, designedCaption(name, caption));
}

} // namespace modMain
