#pragma once

#include <QString>
#include <QStringList>

// Domain lookups: names, codes, units, payment types, prices and stock of the trade partners
// and products, and new document numbers.
namespace modDB_TORVO {

// Trade partner kinds and the picker kinds of the identifier boxes.
enum TargetType : qint16 { Supplier = 1, Customer = 2 };
enum PickerKind : qint16 { CustomerPicker = 31, SupplierPicker = 32 };

QString GetSupplierName(const QString &id);
QString GetCustomerName(const QString &id);
QString GetProductName(const QString &id);
QString GetUserName(const QString &id);
// Accounts other than the one given whose stored menu permissions show both the users window
// and the permissions window (an account without rows sees the whole menu).
qint32 CountAdministrators(const QString &exceptUser);
// Whether the account's stored permissions show every one of these menu nodes.
bool MenuNodesShownTo(const QString &user, const QStringList &nodeKeys);

bool IsSupplierID(const QString &id);
bool IsCustomerID(const QString &id);
// With showMessage, a wrong length or an unknown code is told in a warning box.
bool IsProductID(const QString &id, bool showMessage);
// While it lives, IsProductID answers for these codes from one read of them all: a document's
// hundreds of lines are checked without a look-up each.
class KnownProducts
{
public:
    explicit KnownProducts(const QStringList &ids);
    ~KnownProducts();
    KnownProducts(const KnownProducts &) = delete;
    KnownProducts &operator=(const KnownProducts &) = delete;

private:
    bool m_reads = false; // false: an outer one answers, or the codes could not be read
};

bool IsUnitIDValid(qint16 unitID);
bool IsSystemWeightUnit(qint16 unitID);

qint16 GetPartnerDefaultUnit(qint16 targetType, const QString &id, QString &unitName);
// The unit a document line of the product is kept in for the partner; -1 when not found.
qint16 GetProductUnitForPartner(const QString &productID, qint16 targetType,
                                const QString &partnerID, QString &unitName);
qint16 GetPartnerPaymentType(qint16 targetType, const QString &id, QString &paymentTypeName);
// The own company title a partner's documents print under: its statement and its name.
QString PartnerSelfCompanyStatement(qint16 targetType, const QString &id);
QString GetPartnerSelfCompanyName(qint16 targetType, const QString &id);
// Fills the partner's own company title; the out values stay as given when none is found.
bool GetSelfCompany(qint16 targetType, const QString &targetID, QString &companyName,
                    QString &phone, QString &address);
// -1 when the identifier has the wrong length.
double GetProductPrice(const QString &id);
// Unit -1 means the system default unit.
QString GetProductStockText(const QString &id, qint16 unitID = -1);
QString GetPartnerPickSQL(qint16 pickerKind, const QString &prefix);

// The next document number of a type (1, 10, 20, 30, 60) for a party code.
QString GetNewOrderID(qint16 orderType, const QString &partyCode);

} // namespace modDB_TORVO

#include <QDate>

namespace modSystem_TORVO {

// A date typed as "yyyy/mm/dd", "yyyy/m/d" or "yyyy-mm-dd"; invalid for anything else.
QDate DateFromText(const QString &text);

// The billing period of a payment type that holds a date, and the end of the period that
// starts at a date; "yyyy/mm/dd", or empty text for a text that is no date.
QString GetPeriodStartDate(qint16 paymentTypeID, const QString &dateText);
QString GetPeriodEndDate(qint16 paymentTypeID, const QString &startDateText);

} // namespace modSystem_TORVO
