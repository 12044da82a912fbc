/*
 * Maintains products: a fixed-length typed code, name, supplier with picker and name panel,
 * category, prices, unit and flags. Save checks run in order: code and name, a free code for new
 * products, a numeric unit, the supplier code, then a name clash for new products or, for modified
 * ones, a unit change rule against active documents. firstDocument searches the head and detail
 * tables of four document kinds for the first matching line. Both the unit rule and the delete
 * guard use it, and the delete guard refuses any product found on any document.
 */
#include "masterdata/frmBF_Product.h"

#include "base/modMain.h"
#include "data/modDB.h"
#include "data/modDB_TORVO.h"
#include "ui/FocusMoves.h"
#include "ui/KeyFilters.h"
#include "base/MsgBox.h"
#include "ui/Panels.h"
#include "ui/Pickers.h"
#include "ui/SupplierBox.h"
#include "ui/TextBoxBehaviour.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString TwoLines = QLatin1String(modMain::CRLF) + QLatin1String(modMain::CRLF);
const QString DeleteTitle = QStringLiteral("刪除檢核");

// One guarded document kind: its head table, its detail table and the name shown in messages.
struct DocumentKind
{
    const char *head;
    const char *detail;
    const char *name;
};

// Customer quotations are not among the documents that hold a product.
const DocumentKind DocumentKinds[] = {
    {"OR_HeadCustomerOrder", "OR_DetailCustomerOrder", "客戶訂購單"},
    {"OR_HeadInStock", "OR_DetailInStock", "入庫單"},
    {"OR_HeadOutOrder", "OR_DetailOutOrder", "送貨單"},
    {"OR_HeadStockTaking", "OR_DetailStockTaking", "盤點單"},
};

// Saves run in a transaction, and audit columns are on with the add-user column turned off.
MasterDataWindow::Definition definition()
{
    MasterDataWindow::Definition d;
    d.caption = QStringLiteral("產品主檔");
    d.table = QStringLiteral("BF_Product");
    d.keyColumn = QStringLiteral("ProductID");
    d.nameColumn = QStringLiteral("ProductName");
    d.listStatement = QStringLiteral("SELECT ProductID + '：' + ProductName AS ListField, ProductID FROM [BF_Product] ORDER BY ProductID ");
    d.listBoundColumn = QStringLiteral("ProductID");
    d.firstRecordStatement = QStringLiteral("SELECT TOP 1 ") + d.keyColumn + QStringLiteral(" FROM [") + d.table
        + QStringLiteral("] ");
    d.closingText = QStringLiteral(" 筆紀錄）");
    d.identifier = MasterDataWindow::Identifier::Typed;
    d.identifierLength = modMain::FixedLengthProductID;
    d.auditColumns = true;
    d.auditAddUser = false;
    d.saveInTransaction = true;
    d.checkTitle = QStringLiteral("儲存檢核");
    return d;
}

} // namespace

frmBF_Product::frmBF_Product(QWidget *parent)
    : MasterDataWindow(QStringLiteral("frmBF_Product"), definition(), parent)
{
    addPage(QStringLiteral("產品資料"));
    m_code = addIdentifierBox(QStringLiteral("txtProductID"), QStringLiteral("產品代碼"), modUI::KindProductCode);
    m_name = addTextField(QStringLiteral("txtProductName"), QStringLiteral("產品名稱"), QStringLiteral("ProductName"), 100);
    createSupplierRow();
    // Lists only active categories, each shown as its id in full-width brackets followed by its
    // name.
    QComboBox *category = addComboField(QStringLiteral("cmbProductCategory"), QStringLiteral("產品類別"), QStringLiteral("ProductCategoryID"),
                  QStringLiteral("SELECT ProductCategoryID, '（' + CAST(ProductCategoryID AS VARCHAR(9)) + '）' + ProductCategoryName AS ListField FROM [BC_ProductCategory] ")
                      + QStringLiteral("WHERE (InActive = 0) ORDER BY SortOrder, ProductCategoryName "),
                  QStringLiteral("ListField"), QStringLiteral("ProductCategoryID"));
    // Enter goes on past the supplier's "..." button, which Enter in the box already stands for.
    modUI::SetTextBoxLinks(m_supplier, {nullptr, nullptr, category});
    m_price = addTextField(QStringLiteral("txtPrice"), QStringLiteral("售價"), QStringLiteral("Price"), 6,
                           modUI::KindPrice, FieldKind::Number);
    m_cost = addTextField(QStringLiteral("txtCost"), QStringLiteral("成本"), QStringLiteral("Cost"), 6,
                          modUI::KindPrice, FieldKind::Number);
    m_price->setAlignment(Qt::AlignRight);
    m_cost->setAlignment(Qt::AlignRight);
    // Offers every unit not marked inactive, with weighing units first.
    m_unit = addComboField(QStringLiteral("cmbMeasurementUnit"), QStringLiteral("計量單位"), QStringLiteral("MeasurementUnitID"),
                           QStringLiteral("SELECT MeasurementUnitID, MeasurementUnitName ")
                               + QStringLiteral("FROM [BC_MeasurementUnit] WHERE (InActive <> 1) ORDER BY SystemWeightUnit DESC, SortOrder "),
                           QStringLiteral("MeasurementUnitName"), QStringLiteral("MeasurementUnitID"));
    m_sortOrder = addTextField(QStringLiteral("txtSortOrder"), QStringLiteral("排序值"), QStringLiteral("SortOrder"), 4,
                               modUI::KindSortOrder, FieldKind::SortOrder);
    m_loadDefault = addCheckField(QStringLiteral("sscIsLoadDefaultItem"), QStringLiteral("訂購單預設載入此產品項目"),
                                  QStringLiteral("預設項目"), QStringLiteral("IsLoadDefaultItem"));
    // Hidden from view along with their labels but still bound; clearForAddNew gives them values
    // for each new product.
    for (QWidget *hidden : {static_cast<QWidget *>(m_sortOrder), static_cast<QWidget *>(m_loadDefault)}) {
        hidden->hide();
        labelOf(hidden)->hide();
    }
    addCheckField(QStringLiteral("sscIsPrintBarCode"), QStringLiteral("是"), QStringLiteral("是否列印條碼"),
                  QStringLiteral("IsPrintBarCode"));
    QCheckBox *inActive = addCheckField(QStringLiteral("sscInActive"), QStringLiteral("停用此產品"),
                                        QStringLiteral("顯示設定"), QStringLiteral("InActive"));
    inActive->setToolTip(QStringLiteral("停用此產品可保留原有的紀錄，但在新的單據中將不會被載入"));
    addTextField(QStringLiteral("txtNote"), QStringLiteral("備註"), QStringLiteral("Note"), 32);
    setNameBox(m_name);
}

void frmBF_Product::createSupplierRow()
{
    // The box length is the fixed supplier code length.
    m_supplier = addTextField(QStringLiteral("txtSupplierID"), QStringLiteral("供應商"), QStringLiteral("SupplierID"),
                              modMain::FixedLengthSupplierID, modUI::KindSupplierCode);
    modUI::SetTextColor(m_supplier, Qt::blue);
    m_pickSupplier = new QPushButton(QStringLiteral("..."), this);
    m_pickSupplier->setObjectName(QStringLiteral("cmdSelectSupplier"));
    m_pickSupplier->setFixedWidth(32);
    addBeside(m_pickSupplier);
    m_supplierName = modUI::CreateValuePanel(this, 0);
    m_supplierName->setObjectName(QStringLiteral("sspSupplierName"));
    m_supplierName->setMinimumWidth(140);
    addBeside(m_supplierName);
    // The first callback tells the supplier box whether the form is editing, and the second writes
    // a picked code back into the box.
    modUI::AttachSupplierBox(m_supplier, m_pickSupplier, m_supplierName, [this] { return isEditing(); },
                             [this](const QString &code) { m_supplier->setText(code); });
}

// The supplier picker changes the supplier only while adding or modifying.
void frmBF_Product::modeChanged(bool edit) { m_pickSupplier->setEnabled(edit); }

// Clears first, then writes the defaults: zero price and cost, load-by-default on, sort order 100
// and the system default unit.
void frmBF_Product::clearForAddNew()
{
    forgetCurrentRecord();
    subFormClear();
    m_price->setText(QStringLiteral("0"));
    m_cost->setText(QStringLiteral("0"));
    m_loadDefault->setChecked(true);
    m_sortOrder->setText(QStringLiteral("100"));
    setComboValue(m_unit, modMain::SystemDefaultUnitID);
}

// Collects at most one message and its focus target, so only a single dialog is shown.
bool frmBF_Product::checkCodeAndName()
{
    const QString code = m_code->text().trimmed();
    QString message;
    QWidget *focus = nullptr;
    if (code.isEmpty()) {
        message = QStringLiteral("「產品代碼」尚未輸入，請重新輸入");
        focus = m_code;
    } else if (code.size() != modMain::FixedLengthProductID) {
        message = QStringLiteral("「產品代碼」長度設定不正確") + TwoLines + QStringLiteral("系統限制產品代碼長度固定為 ")
            + QString::number(modMain::FixedLengthProductID) + QStringLiteral(" 碼");
        focus = m_code;
    }
    if (m_name->text().trimmed().isEmpty()) { // the name's message wins over the code's
        message = QStringLiteral("「產品名稱」尚未輸入，請重新輸入");
        focus = m_name;
    }
    if (message.isEmpty())
        return true;
    showCheckMessage(message, focus);
    return false;
}

bool frmBF_Product::FormSaveCheck()
{
    if (!checkCodeAndName())
        return false;
    if (isAddingNew() && !checkCodeFree(QStringLiteral("產品代碼"), QStringLiteral("產品名稱")))
        return false;
    // The unit combo must hold a numeric selection before checkUnitChange reads it as an integer.
    if (!comboHasNumber(m_unit)) {
        showCheckMessage(QStringLiteral("「預設計量單位：」設定不正確，請重新輸入"), m_unit);
        return false;
    }
    // A code the clerk saved without leaving the box is checked here as well.
    if (modUI::ValidateTextBox(m_supplier, modUI::KindSupplierCode))
        return false;
    // A new product must not reuse a name, and the holder's code is shown so the clerk can find
    // it.
    if (isAddingNew()) {
        const QString holder = modDB::GetString(QStringLiteral("SELECT ProductID FROM [BF_Product] WHERE (ProductName = '")
                                                + sqlText(m_name->text()) + QStringLiteral("') "));
        if (!holder.isEmpty()) {
            showCheckMessage(QStringLiteral("產品名稱已有重複") + TwoLines + QStringLiteral("您輸入的產品名稱： ")
                                 + m_name->text() + QLatin1String(modMain::CRLF)
                                 + QStringLiteral("請檢查產品流水編號：") + holder,
                             m_name);
            return false;
        }
        return true;
    }
    // Only modified products reach the unit rule against documents.
    return checkUnitChange();
}

bool frmBF_Product::checkUnitChange()
{
    // Example: 3 falls in 1 to 9 and takes the weighing branch, which looks for active lines in a
    // custom unit; 12 takes the other branch and looks for active lines in any unit other than 12.
    const qint32 unit = m_unit->currentData().toInt();
    const bool weighing = unit >= 1 && unit <= 9;
    const QString rule = QStringLiteral("已有單據紀錄的情況下") + QLatin1String(modMain::CRLF)
        + (weighing ? QStringLiteral("不允許「計量單位」由自訂計量單位變更為秤重單位")
                    : QStringLiteral("不允許「計量單位」由其它任一種相異單位變更至此自訂計量單位"));
    // Only lines whose header has Active = 1 count here, unlike the delete check.
    const QString condition = QStringLiteral("WHERE (H.Active =1 ) AND (D.ProductID = '") + sqlText(currentIdentifier())
        + QStringLiteral("') ")
        + (weighing ? QStringLiteral("AND (MU.SystemWeightUnit = 0) ")
                    : QStringLiteral("AND (D.MeasurementUnitID <> ") + QString::number(unit) + QStringLiteral(") "));
    QString kind;
    const QString document = firstDocument(condition, &kind);
    if (document.isEmpty())
        return true;
    showCheckMessage(QStringLiteral("修改「預設計量單位」時違背系統規則") + TwoLines + rule + TwoLines
                         + QStringLiteral("單據名稱：") + kind + QLatin1String(modMain::CRLF)
                         + QStringLiteral("單據代碼：") + document,
                     m_unit);
    return false;
}

QString frmBF_Product::firstDocument(const QString &condition, QString *kindName) const
{
    // Kinds are searched in array order and the first hit wins, so a customer order is reported
    // ahead of an in-stock document.
    for (const DocumentKind &kind : DocumentKinds) {
        // The right join keeps lines whose unit has no row in BC_MeasurementUnit, leaving MU
        // columns null. The condition is appended as is, so it must start with WHERE and use the
        // H, D and MU aliases.
        const QString sql = QStringLiteral("SELECT H.OrderID ")
            + QStringLiteral("FROM [BC_MeasurementUnit] AS MU RIGHT JOIN (") + QStringLiteral("[")
            + QLatin1String(kind.head) + QStringLiteral("] AS H INNER JOIN [") + QLatin1String(kind.detail)
            + QStringLiteral("] AS D ") + QStringLiteral("ON H.OrderID = D.OrderID ")
            + QStringLiteral(") ON MU.MeasurementUnitID = D.MeasurementUnitID ") + condition;
        const QString document = modDB::GetString(sql);
        if (!document.isEmpty()) {
            *kindName = QString::fromUtf8(kind.name);
            return document;
        }
    }
    return {};
}

void frmBF_Product::deleteRequested()
{
    const QString name = m_name->text();
    // An empty name on screen stops the delete, and the message asks for the data to be reloaded.
    if (name.isEmpty()) {
        modUI::MsgBox(QStringLiteral("「產品名稱」不允許空白，請重新載入資料"), modUI::Exclamation, DeleteTitle);
        return;
    }
    QString kind;
    // No Active filter here, so a product on any document, active or not, is refused.
    const QString document = firstDocument(
        QStringLiteral("WHERE (D.ProductID = '") + sqlText(identifierText().trimmed()) + QStringLiteral("') "), &kind);
    if (!document.isEmpty()) {
        const QString crlf = QLatin1String(modMain::CRLF);
        modUI::MsgBox(QStringLiteral("單據紀錄已有此貨品紀錄，不允許刪除") + TwoLines + QStringLiteral("單據名稱：") + kind
                          + crlf + QStringLiteral("單據代碼：") + document + crlf + QStringLiteral("產品名稱：") + name,
                      modUI::Exclamation, DeleteTitle);
        return;
    }
    subFormDelete();
}
