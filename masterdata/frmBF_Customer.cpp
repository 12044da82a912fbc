/*
 * Maintains customers, keyed by a code of fixed length that the clerk types in, and listed as code
 * and name. It builds on the partner window, which adds the shared combos, among them a unit combo
 * fed by the query given here. A customer with any quotation, order or delivery document is
 * refused on delete. FormSaveCheck goes through the code, the name and then the combos in order,
 * stops at the first problem and puts focus on the field at fault.
 */
#include "masterdata/frmBF_Customer.h"

#include "base/modMain.h"
#include "data/modDB.h"
#include "ui/KeyFilters.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

MasterDataWindow::Definition definition()
{
    MasterDataWindow::Definition d;
    d.caption = QStringLiteral("客戶資料建檔");
    d.table = QStringLiteral("BF_Customer");
    d.keyColumn = QStringLiteral("CustomerID");
    d.nameColumn = QStringLiteral("CustomerName");
    // Each list row shows the code and the name joined by a full-width colon.
    d.listStatement = QStringLiteral("SELECT CustomerID + '：' + CustomerName AS ListField, CustomerID FROM [BF_Customer] ORDER BY CustomerID ");
    d.listBoundColumn = QStringLiteral("CustomerID");
    // The key is entered in the identifier box added below and checked on save against
    // modMain::FixedLengthCustomerID.
    d.identifier = MasterDataWindow::Identifier::Typed;
    d.identifierLength = modMain::FixedLengthCustomerID;
    d.auditColumns = true;
    d.listObjectName = QStringLiteral("lstMainNew");
    d.listKeys = false; // Enter works through the window's keys and the toolbar
    d.listDeleteKey = true;
    const QString reason = QStringLiteral("此客戶已有「%1」紀錄，不允許刪除");
    const struct { const char *table; const char *what; } documents[] = {
        {"OR_HeadCustomerQuote", "客戶報價單"},
        {"OR_HeadCustomerOrder", "客戶訂購單"},
        {"OR_HeadOutOrder", "客戶送貨單"},
    };
    // Each document header table is matched on CustomerID.
    for (const auto &document : documents)
        d.usedBy << MasterDataWindow::Usage{QLatin1String(document.table), d.keyColumn,
                                            reason.arg(QString::fromUtf8(document.what))};
    return d;
}

} // namespace

frmBF_Customer::frmBF_Customer(QWidget *parent)
    : PartnerWindow(QStringLiteral("frmBF_Customer"), definition(), parent)
{
    addIdentifierBox(QStringLiteral("txtCustomerID"), QStringLiteral("客戶代碼"), modUI::KindCustomerCode);
    QLineEdit *name = addTextField(QStringLiteral("txtCustomerName"), QStringLiteral("客戶名稱"),
                                   QStringLiteral("CustomerName"), 16);
    QLineEdit *shortName = addTextField(QStringLiteral("txtCustomerNameShort"), QStringLiteral("客戶簡稱"),
                                        QStringLiteral("CustomerNameShort"), 4);
    addTextField(QStringLiteral("txtInvoiceTitle"), QStringLiteral("發票抬頭"), QStringLiteral("InvoiceTitle"), 16);
    QLineEdit *vat = addTextField(QStringLiteral("txtCompanyVAT"), QStringLiteral("統一編號"),
                                  QStringLiteral("CompanyVAT"), 8);
    addTextField(QStringLiteral("txtNameCEO"), QStringLiteral("負責人"), QStringLiteral("NameCEO"), 4);
    placeNextBeside();
    addTextField(QStringLiteral("txtPhoneMobileCEO"), QStringLiteral("行動電話"), QStringLiteral("PhoneMobileCEO"), 12);
    addTextField(QStringLiteral("txtNameContact"), QStringLiteral("聯絡人"), QStringLiteral("NameContact"), 4);
    placeNextBeside();
    addTextField(QStringLiteral("txtPhoneMobileContact"), QStringLiteral("行動電話"),
                 QStringLiteral("PhoneMobileContact"), 12);
    addTextField(QStringLiteral("txtPhone1"), QStringLiteral("連絡電話1"), QStringLiteral("Phone1"), 14);
    placeNextBeside();
    addTextField(QStringLiteral("txtPhone2"), QStringLiteral("連絡電話2"), QStringLiteral("Phone2"), 14);
    addTextField(QStringLiteral("txtPhoneFax"), QStringLiteral("傳真號碼"), QStringLiteral("PhoneFax"), 14);
    addTextField(QStringLiteral("txtAddressCompany"), QStringLiteral("公司地址"), QStringLiteral("AddressCompany"), 48);
    addTextField(QStringLiteral("txtAddressContact"), QStringLiteral("通訊地址"), QStringLiteral("AddressContact"), 48);
    // Offers only active weighing units, with the system default unit listed first.
    addPartnerCombos(QStringLiteral("預設秤重單位"),
                     QStringLiteral("SELECT MeasurementUnitName, MeasurementUnitID FROM [BC_MeasurementUnit] ")
                         + QStringLiteral("WHERE (SystemWeightUnit = 1) AND (InActive = 0) ")
                         + QStringLiteral("ORDER BY SystemDefaultUnit DESC, MeasurementUnitName  "));
    m_sortOrder = addTextField(QStringLiteral("txtSortOrder"), QStringLiteral("排序值"), QStringLiteral("SortOrder"), 4,
                               modUI::KindFree, FieldKind::SortOrder);
    // Hidden from view together with its label but still bound to SortOrder; clearForAddNew gives
    // it 100.
    m_sortOrder->hide();
    labelOf(m_sortOrder)->hide();
    QCheckBox *inActive = addCheckField(QStringLiteral("sscInActive"), QStringLiteral("停用此客戶"),
                                        QStringLiteral("停用"), QStringLiteral("InActive"));
    inActive->setToolTip(QStringLiteral("停用此客戶可保留原有的紀錄，但在新的單據中將不會被顯示"));
    addTextField(QStringLiteral("txtNote"), QStringLiteral("備註"), QStringLiteral("Note"), 48);
    setNameBoxes(name, shortName, vat, QStringLiteral("客戶名稱"));
}

void frmBF_Customer::clearForAddNew()
{
    // Drops the current record before clearing, then writes defaults that the clear would
    // otherwise erase.
    forgetCurrentRecord();
    subFormClear();
    m_sortOrder->setText(QStringLiteral("100"));
    setPartnerDefaults();
}

bool frmBF_Customer::FormSaveCheck()
{
    // Two line breaks separate a message's headline from its advice.
    const QString crlf2 = QLatin1String(modMain::CRLF) + QLatin1String(modMain::CRLF);
    const QString again = crlf2 + QStringLiteral("請重新輸入");
    const QString code = identifierBox()->text().trimmed();
    const int length = modMain::FixedLengthCustomerID;
    if (code.isEmpty()) {
        showCheckMessage(QStringLiteral("「客戶代碼」尚未輸入") + again, identifierBox());
        return false;
    }
    // Example: if the fixed length were 6, a 5-character code stops here, with focus on the code
    // box.
    if (code.size() != length) {
        showCheckMessage(QStringLiteral("「客戶代碼」輸入長度不正確") + crlf2 + QStringLiteral("輸入長度應固定 ")
                             + QString::number(length) + QStringLiteral(" 碼"),
                         identifierBox(), true);
        return false;
    }
    // Only new records check that the code is free; a modified record keeps its own code.
    if (isAddingNew() && !checkCodeFree(QStringLiteral("客戶代碼"), QStringLiteral("客戶名稱")))
        return false;
    if (m_name->text().trimmed().isEmpty()) {
        showCheckMessage(QStringLiteral("「客戶名稱」尚未輸入") + again, m_name);
        return false;
    }
    // Counts other customers with the same name; leaving out the current code lets an unchanged
    // record be saved again.
    const QString duplicates = QStringLiteral("SELECT COUNT(*) FROM [BF_Customer] ")
        + QStringLiteral("WHERE (CustomerName = '") + sqlText(m_name->text()) + QStringLiteral("') ")
        + QStringLiteral("AND (CustomerID <> '") + sqlText(code) + QStringLiteral("') ");
    if (modDB::GetLong(duplicates) > 0) {
        showCheckMessage(duplicateMessage(QStringLiteral("客戶名稱")), m_name);
        return false;
    }
    // Runs last, after the code and name pass, with messages for payment method, unit and company
    // title.
    return checkCombos({QStringLiteral("「付款方式」輸入不正確"), QStringLiteral("「計量單位」輸入不正確"),
                        QStringLiteral("「本公司抬頭」輸入不正確")});
}
