/*
 * Sets up the supplier window on top of PartnerWindow. The window's definition names the table,
 * the key, the list query, a fixed-length typed code, and the tables whose rows name a supplier.
 * The constructor lays out the fields, chains the name, short name and VAT boxes, and records
 * which controls a new entry empties. clearForAddNew empties those controls and restores the
 * partner defaults. FormSaveCheck then runs its checks in order (code length, free code when
 * adding, name given, name unused by another supplier, combos) and stops at the first failure.
 */
#include "masterdata/frmBF_Supplier.h"

#include "base/modMain.h"
#include "data/modDB.h"
#include "ui/FocusMoves.h"
#include "ui/KeyFilters.h"
#include "ui/TextBoxBehaviour.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Both tables in usedBy are keyed by d.keyColumn, so they must also call their column SupplierID.
// Each entry pairs a table with the text that refuses the deletion.
MasterDataWindow::Definition definition()
{
    MasterDataWindow::Definition d;
    d.caption = QStringLiteral("供應廠商資料建檔");
    d.table = QStringLiteral("BF_Supplier");
    d.keyColumn = QStringLiteral("SupplierID");
    d.nameColumn = QStringLiteral("SupplierName");
    // The list shows code and name joined into one field, ordered by code. The bound column gives
    // back the bare code.
    d.listStatement = QStringLiteral("SELECT SupplierID + '：' + SupplierName AS ListField, SupplierID FROM [BF_Supplier] ORDER BY SupplierID ");
    d.listBoundColumn = QStringLiteral("SupplierID");
    d.closingText = QStringLiteral(" 筆紀錄）");
    d.identifier = MasterDataWindow::Identifier::Typed;
    // This is the same constant FormSaveCheck compares the code against, so the box and the check
    // always agree on one length.
    d.identifierLength = modMain::FixedLengthSupplierID;
    d.auditColumns = true;
    d.usedBy = {
        {QStringLiteral("BF_Product"), d.keyColumn, QStringLiteral("此廠商已設定於「產品主檔」，不允許刪除")},
        {QStringLiteral("OR_HeadInStock"), d.keyColumn, QStringLiteral("此廠商已有「廠商入庫單」紀錄，不允許刪除")},
    };
    return d;
}

} // namespace

frmBF_Supplier::frmBF_Supplier(QWidget *parent)
    : PartnerWindow(QStringLiteral("frmBF_Supplier"), definition(), parent)
{
    QLineEdit *code = addIdentifierBox(QStringLiteral("txtSupplierID"), QStringLiteral("廠商代碼"),
                                       modUI::KindSupplierCode);
    QLineEdit *name = addTextField(QStringLiteral("txtSupplierName"), QStringLiteral("廠商名稱"),
                                   QStringLiteral("SupplierName"), 16, modUI::KindName);
    QLineEdit *shortName = addTextField(QStringLiteral("txtSupplierNameShort"), QStringLiteral("廠商簡稱"),
                                        QStringLiteral("SupplierNameShort"), 4, modUI::KindName);
    QLineEdit *vat = addTextField(QStringLiteral("txtCompanyVAT"), QStringLiteral("統一編號"),
                                  QStringLiteral("CompanyVAT"), 8, modUI::KindCode);
    QLineEdit *principal = addTextField(QStringLiteral("txtNameCEO"), QStringLiteral("負責人"), QStringLiteral("NameCEO"), 4);
    // The three placeNextBeside calls pair the principal with their mobile, the contact with
    // theirs, and the first phone with the second.
    placeNextBeside();
    QLineEdit *principalMobile = addTextField(QStringLiteral("txtPhoneMobileCEO"), QStringLiteral("行動電話"),
                                        QStringLiteral("PhoneMobileCEO"), 12);
    QLineEdit *contact = addTextField(QStringLiteral("txtNameContact"), QStringLiteral("聯絡人"),
                                      QStringLiteral("NameContact"), 4);
    placeNextBeside();
    QLineEdit *contactMobile = addTextField(QStringLiteral("txtPhoneMobileContact"), QStringLiteral("行動電話"),
                                            QStringLiteral("PhoneMobileContact"), 12);
    QLineEdit *phone1 = addTextField(QStringLiteral("txtPhone1"), QStringLiteral("連絡電話1"), QStringLiteral("Phone1"), 12);
    placeNextBeside();
    QLineEdit *phone2 = addTextField(QStringLiteral("txtPhone2"), QStringLiteral("連絡電話2"), QStringLiteral("Phone2"), 12);
    QLineEdit *fax = addTextField(QStringLiteral("txtPhoneFax"), QStringLiteral("傳真號碼"), QStringLiteral("PhoneFax"), 12);
    QLineEdit *address = addTextField(QStringLiteral("txtAddressCompany"), QStringLiteral("公司地址"),
                                      QStringLiteral("AddressCompany"), 32);
    QLineEdit *mailAddress = addTextField(QStringLiteral("txtAddressContact"), QStringLiteral("通訊地址"),
                                          QStringLiteral("AddressContact"), 32);
    // Only weight units that are still active are offered, sorted by SortOrder.
    addPartnerCombos(QStringLiteral("預設計量單位"),
                     QStringLiteral("SELECT MeasurementUnitName, MeasurementUnitID ")
                         + QStringLiteral("FROM [BC_MeasurementUnit] WHERE (SystemWeightUnit = 1) AND (InActive = 0) ORDER BY SortOrder  "));
    // The note's box isn't kept in a variable, so it stays out of m_clearedOnAdd.
    addTextField(QStringLiteral("txtNote"), QStringLiteral("備註"), QStringLiteral("Note"), 32);

    setNameBoxes(name, shortName, vat, QStringLiteral("廠商名稱"));
    setFieldTrimmed(name, true);
    // Each box is linked to the box before it and the box after it, forming the chain code, name,
    // short name, VAT, principal.
    modUI::SetTextBoxLinks(name, {code, shortName});
    modUI::SetTextBoxLinks(shortName, {name, vat});
    modUI::SetTextBoxLinks(vat, {shortName, principal});
    // This holds every field except the note, plus each partner combo.
    m_clearedOnAdd = {code, name, shortName, vat, principal, principalMobile, contact, contactMobile,
                      phone1, phone2, fax, address, mailAddress};
    for (QComboBox *combo : partnerCombos())
        m_clearedOnAdd << combo;
}

// A new supplier keeps the note shown before.
void frmBF_Supplier::clearForAddNew()
{
    // Partner defaults are set after clearing because the combos are in m_clearedOnAdd; clearing
    // afterwards would wipe the defaults again.
    forgetCurrentRecord();
    clearControls(m_clearedOnAdd);
    setPartnerDefaults();
}

void frmBF_Supplier::focusForAddNew() { modUI::SetFocusTextBox(m_name, true); }

bool frmBF_Supplier::FormSaveCheck()
{
    const QString crlf2 = QLatin1String(modMain::CRLF) + QLatin1String(modMain::CRLF);
    // The code is trimmed and upper-cased before its length is counted, so " s01 " is checked as
    // "S01", three characters.
    const QString code = identifierBox()->text().trimmed().toUpper();
    const QString name = m_name->text().trimmed();
    const int length = modMain::FixedLengthSupplierID;
    // With a fixed length of 6, for example, "S001" is rejected here and the focus goes to the
    // code box.
    if (code.size() != length) {
        showCheckMessage(QStringLiteral("「廠商代碼： ") + code + QStringLiteral(" 」長度設定不正確") + crlf2
                             + QStringLiteral("系統限制廠商代碼長度固定為 ") + QString::number(length)
                             + QStringLiteral(" 碼"),
                         identifierBox());
        return false;
    }
    // A code is checked for being free only when adding, because a modified record keeps its own
    // code.
    if (isAddingNew() && !checkCodeFree(QStringLiteral("廠商代碼"), QStringLiteral("廠商名稱")))
        return false;
    if (name.isEmpty()) {
        showCheckMessage(QStringLiteral("「廠商名稱」尚未輸入") + crlf2 + QStringLiteral("請重新輸入"), m_name);
        return false;
    }
    // Excluding the current code lets a record be saved again under its own unchanged name. Both
    // name and code pass through sqlText before going into the statement.
    const QString duplicates = QStringLiteral("SELECT COUNT(*) FROM [BF_Supplier] ")
        + QStringLiteral("WHERE (SupplierName = '") + sqlText(name) + QStringLiteral("') ")
        + QStringLiteral("AND (SupplierID <> '") + sqlText(code) + QStringLiteral("') ");
    if (modDB::GetLong(duplicates) > 0) {
        showCheckMessage(QStringLiteral(" 「供應廠商名稱： ") + name + QStringLiteral(" 」已有重複") + crlf2
                             + QStringLiteral("請重新輸入"),
                         m_name);
        return false;
    }
    const QString again = crlf2 + QStringLiteral("請重新設定");
    // checkCombos gets one message per partner combo, in the order given here.
    return checkCombos({QStringLiteral("尚未設定「付款方式」") + again, QStringLiteral("尚未設定「預設計量單位」") + again,
                        QStringLiteral("尚未設定「本公司抬頭」") + again});
}
