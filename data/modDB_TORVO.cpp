/*
 * Lookups for suppliers, customers, products, units, payment types and company titles. Each builds
 * SQL text with quoted values and runs it either through the modDB single-value helpers or through
 * Recordsets on the shared connection. Functions that need several columns call OpenConnection
 * themselves and then run their reads inside withConnection, which does the matching close. Codes
 * whose length differs from the fixed length are turned away without a query. While a
 * KnownProducts is alive, product checks answer from the codes it loaded in one query.
 */
#include "data/modDB_TORVO.h"

#include "base/ExceptionReport.h"
#include "base/Procedure.h"
#include "base/modMain.h"
#include "data/Connection.h"
#include "base/DbError.h"
#include "base/MainMenu.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "base/MsgBox.h"

#include <QSet>

#include <memory>

namespace modDB_TORVO {
namespace {

using modDB::SqlText;

// The table and key column of a trading partner, both empty for target types other than the two
// known ones.
struct Partner
{
    QString table;
    QString key;
};

// Supplier maps to BF_Supplier and SupplierID, Customer to BF_Customer and CustomerID. Any other
// value gives empty names.
Partner partnerOf(qint16 targetType)
{
    if (targetType == Supplier)
        return {QStringLiteral("BF_Supplier"), QStringLiteral("SupplierID")};
    if (targetType == Customer)
        return {QStringLiteral("BF_Customer"), QStringLiteral("CustomerID")};
    return {};
}

// An exact count of UTF-16 units with no trimming, so a trailing space makes a code too long.
bool hasLength(const QString &id, qint16 length) { return id.size() == length; }

// The first row of a statement on the shared connection, which the caller has opened.
Recordset openFirst(const QString &sql)
{
    // A throw from open leaves through withConnection, whose Release still closes the connection.
    Recordset rs;
    rs.open(sql, modConn::SharedConnection());
    return rs;
}

// Runs work on the open shared connection and releases it on every way out.
template <class Work>
auto withConnection(Work &&work)
{
    // The destructor runs on a normal return and on a throw alike, pairing the caller's successful
    // OpenConnection with exactly one CloseConnection. Calling this without that open would close
    // an outer user's connection.
    struct Release
    {
        ~Release() { modConn::CloseConnection(); }
    } release;
    return work();
}

qint16 unitIdOf(const QVariant &value)
{
    // A Null unit is an error (number 94) here, where NullToInteger alone would have given 0.
    if (!value.isValid() || value.isNull())
        throw DbError(94, QStringLiteral("Null 的使用不正確"), QStringLiteral("modDB_TORVO"));
    return modDB::NullToInteger(value);
}

} // namespace

QString GetSupplierName(const QString &id)
{
    // A code of the wrong length gives an empty name without touching the database.
    if (!hasLength(id, modMain::FixedLengthSupplierID))
        return {};
    return modDB::GetString(QStringLiteral("SELECT SupplierName FROM [BF_Supplier] WHERE (SupplierID = '")
                            + SqlText(id) + QStringLiteral("')"));
}

QString GetCustomerName(const QString &id)
{
    if (!hasLength(id, modMain::FixedLengthCustomerID))
        return {};
    return modDB::GetString(QStringLiteral("SELECT CustomerName FROM [BF_Customer] WHERE (CustomerID = '")
                            + SqlText(id) + QStringLiteral("')"));
}

QString GetProductName(const QString &id)
{
    if (!hasLength(id, modMain::FixedLengthProductID))
        return {};
    return modDB::GetString(QStringLiteral("SELECT ProductName FROM [BF_Product] WHERE (ProductID = '")
                            + SqlText(id) + QStringLiteral("')"));
}

QString GetUserName(const QString &id)
{
    // Unlike the lookups above, any id is queried, whatever its length.
    return modDB::GetString(QStringLiteral("SELECT NameUser FROM [BF_User] WHERE (IdUser = '")
                            + SqlText(id) + QStringLiteral("') "));
}

// A tick stored as anything but 1 counts as cleared: better one account too few than one too many.
qint32 CountAdministrators(const QString &exceptUser)
{
    // Counts the other users who have no administration node marked with anything but 1. A user
    // with no permission rows at all counts as an administrator.
    QStringList keys;
    for (const QString &key : modMain::AdministrationNodeKeys())
        keys << QStringLiteral("'%1'").arg(key);
    return modDB::GetLong(
        QStringLiteral("SELECT COUNT(*) FROM [BF_User] WHERE (IdUser <> '") + SqlText(exceptUser)
        + QStringLiteral("') AND NOT EXISTS (SELECT * FROM SM_UserFormPermissionTree WHERE "
                         "(SM_UserFormPermissionTree.IdUser = BF_User.IdUser) AND (NodeKey IN (")
        + keys.join(QStringLiteral(", ")) + QStringLiteral(")) AND (Checked <> 1))"));
}

bool MenuNodesShownTo(const QString &user, const QStringList &nodeKeys)
{
    // An empty list is answered without a query, which would otherwise hold an empty IN list.
    if (nodeKeys.isEmpty())
        return true;
    QStringList keys;
    for (const QString &key : nodeKeys)
        keys << QStringLiteral("'%1'").arg(SqlText(key));
    // True when none of the listed nodes has a row for the user with Checked other than 1. Nodes
    // with no row at all count as shown.
    return modDB::GetLong(
               QStringLiteral("SELECT COUNT(*) FROM SM_UserFormPermissionTree WHERE (IdUser = '")
               + SqlText(user) + QStringLiteral("') AND (NodeKey IN (")
               + keys.join(QStringLiteral(", ")) + QStringLiteral(")) AND (Checked <> 1)"))
        == 0;
}

bool IsSupplierID(const QString &id)
{
    // The length test runs first, and && skips the query when it fails. The returned code must
    // equal id exactly, so a row the database matched under looser comparison counts as absent.
    return hasLength(id, modMain::FixedLengthSupplierID)
        && modDB::GetString(QStringLiteral("SELECT SupplierID FROM [BF_Supplier] WHERE (SupplierID = '")
                            + SqlText(id) + QStringLiteral("') ")) == id;
}

bool IsCustomerID(const QString &id)
{
    return hasLength(id, modMain::FixedLengthCustomerID)
        && modDB::GetString(QStringLiteral("SELECT CustomerID FROM [BF_Customer] WHERE (CustomerID = '")
                            + SqlText(id) + QStringLiteral("') ")) == id;
}

namespace {

// The codes a KnownProducts asked about, and those of them stored as written.
struct ProductCodes
{
    // asked holds the codes of the right length passed to the constructor, without duplicates.
    // stored holds those the IN query returned.
    QSet<QString> asked;
    QSet<QString> stored;
};
// Owned by the KnownProducts that loaded it, and null while none has.
ProductCodes *knownProducts = nullptr;

bool productStored(const QString &id)
{
    // A code outside asked falls back to its own query, so the cache changes only how many queries
    // run.
    if (knownProducts && knownProducts->asked.contains(id))
        return knownProducts->stored.contains(id);
    return modDB::GetString(QStringLiteral("SELECT ProductID FROM [BF_Product] WHERE (ProductID = '") +
                            SqlText(id) + QStringLiteral("') ")) == id;
}

} // namespace

KnownProducts::KnownProducts(const QStringList &ids)
{
    // A second, nested KnownProducts neither loads nor frees anything; the outer one's codes stay
    // in use.
    if (knownProducts)
        return;
    auto codes = std::make_unique<ProductCodes>();
    QStringList quoted;
    for (const QString &id : ids)
        if (hasLength(id, modMain::FixedLengthProductID) && !codes->asked.contains(id)) {
            codes->asked.insert(id);
            quoted << QLatin1Char('\'') + SqlText(id) + QLatin1Char('\'');
        }
    // Out of reach, every code is looked up on its own as before.
    if (quoted.isEmpty() || !modConn::OpenConnection())
        return;
    // If the query throws, the codes are freed by unique_ptr and knownProducts stays null.
    withConnection([&] {
        Recordset rs;
        rs.open(QStringLiteral("SELECT ProductID FROM [BF_Product] WHERE ProductID IN (") +
                    quoted.join(QStringLiteral(", ")) + QLatin1Char(')'),
                modConn::SharedConnection());
        // Every code the query returns is stored as text. productStored compares it exactly with
        // what was asked.
        for (; !rs.eof(); rs.moveNext())
            codes->stored.insert(rs.value(0).toString());
    });
    // The set is published only after a complete load. m_reads marks this object as the one that
    // frees it.
    knownProducts = codes.release();
    m_reads = true;
}

KnownProducts::~KnownProducts()
{
    // Objects that found a set already loaded, or loaded none, free nothing.
    if (!m_reads)
        return;
    delete knownProducts;
    knownProducts = nullptr;
}

bool IsProductID(const QString &id, bool showMessage)
{
    const QString crlf = QLatin1String(modMain::CRLF);
    QString message;
    // A wrong length takes precedence; the database is asked only about codes of the right length.
    if (!hasLength(id, modMain::FixedLengthProductID)) {
        message = QStringLiteral("您輸入的「產品代碼：") + id + QStringLiteral("」長度不正確") + crlf + crlf
            + QStringLiteral("系統限制的產品代碼長度固定為 ") + QString::number(modMain::FixedLengthProductID)
            + QStringLiteral(" 碼");
    } else if (!productStored(id)) {
        message = QStringLiteral("資料庫中找不到此「產品代碼： ") + id + QStringLiteral(" 」");
    }
    if (message.isEmpty())
        return true;
    if (showMessage)
        modUI::MsgBox(message, modUI::Exclamation, QStringLiteral("產品代碼檢查模組"));
    return false;
}

// Only positive IDs are valid; the unit lookups below use 0 and -1 for no unit.
bool IsUnitIDValid(qint16 unitID) { return unitID > 0; }

bool IsSystemWeightUnit(qint16 unitID)
{
    // GetBoolean gives false when no such unit exists.
    return modDB::GetBoolean(QStringLiteral("SELECT SystemWeightUnit FROM [BC_MeasurementUnit] WHERE (MeasurementUnitID = ")
                             + QString::number(unitID) + QStringLiteral(") "));
}

qint16 GetPartnerDefaultUnit(qint16 targetType, const QString &id, QString &unitName)
{
    // Every type other than Supplier uses the alias C.
    const QString alias = targetType == Supplier ? QStringLiteral("S") : QStringLiteral("C");
    const Partner p = partnerOf(targetType);
    // The RIGHT JOIN keeps the partner row even when its unit has no MeasurementUnit row. The name
    // then comes back empty while the ID is still returned, but a Null unit ID throws in unitIdOf.
    const QString sql = QStringLiteral("SELECT ") + alias + QStringLiteral(".MeasurementUnitID, MU.MeasurementUnitName ")
        + QStringLiteral("FROM [BC_MeasurementUnit] AS MU RIGHT JOIN [") + p.table + QStringLiteral("] AS ") + alias + QLatin1Char(' ')
        + QStringLiteral("ON MU.MeasurementUnitID = ") + alias + QStringLiteral(".MeasurementUnitID ")
        + QStringLiteral("WHERE (") + alias + QLatin1Char('.') + p.key + QStringLiteral(" = '") + SqlText(id) + QStringLiteral("') ");
    // The name is cleared first, so it is empty on every early return.
    unitName.clear();
    if (!modConn::OpenConnection())
        return 0;
    return withConnection([&]() -> qint16 {
        Recordset rs = openFirst(sql);
        if (rs.eof())
            return 0;
        unitName = modDB::NullToString(rs.value(1));
        return unitIdOf(rs.value(0));
    });
}

qint16 GetProductUnitForPartner(const QString &productID, qint16 targetType, const QString &partnerID,
                                QString &unitName)
{
    // -1 means no connection, no product, or, for a weight unit, no partner row. unitName is not
    // cleared here, so after a missing partner it still holds the product's unit name.
    if (!modConn::OpenConnection())
        return -1;
    return withConnection([&]() -> qint16 {
        Recordset rs = openFirst(
            QStringLiteral("SELECT P.MeasurementUnitID, MU.MeasurementUnitName, MU.SystemWeightUnit ")
            + QStringLiteral("FROM [BC_MeasurementUnit] AS MU INNER JOIN [BF_Product] AS P ")
            + QStringLiteral("ON MU.MeasurementUnitID = P.MeasurementUnitID ")
            + QStringLiteral("WHERE (P.ProductID = '") + SqlText(productID) + QStringLiteral("') "));
        if (rs.eof())
            return -1;
        qint16 unit = modDB::NullToInteger(rs.value(0));
        unitName = modDB::NullToString(rs.value(1));
        // Only products in a system weight unit take the partner's unit. For example, a product in
        // a custom unit keeps that unit, while one in a weight unit gets the partner's own unit
        // and its name.
        if (!modDB::NullToBoolean(rs.value(2)))
            return unit; // a custom unit stays whatever the partner
        const Partner p = partnerOf(targetType);
        // Opened on the same connection while rs is still open.
        Recordset partner = openFirst(
            QStringLiteral("SELECT T.MeasurementUnitID, MU.MeasurementUnitName ")
            + QStringLiteral("FROM [BC_MeasurementUnit] AS MU INNER JOIN [") + p.table + QStringLiteral("] AS T ")
            + QStringLiteral("ON MU.MeasurementUnitID = T.MeasurementUnitID ")
            + QStringLiteral("WHERE (T.") + p.key + QStringLiteral(" = '") + SqlText(partnerID) + QStringLiteral("') "));
        if (partner.eof())
            return -1;
        unit = modDB::NullToInteger(partner.value(0));
        unitName = modDB::NullToString(partner.value(1));
        return unit;
    });
}

qint16 GetPartnerPaymentType(qint16 targetType, const QString &id, QString &paymentTypeName)
{
    paymentTypeName.clear();
    if (!modConn::OpenConnection())
        return -1;
    // The INNER JOIN drops a partner without a matching payment type, which then gives -1, the
    // same as a missing partner.
    const Partner p = partnerOf(targetType);
    return withConnection([&]() -> qint16 {
        Recordset rs = openFirst(
            QStringLiteral("SELECT T.PaymentTypeID, PT.PaymentTypeName ")
            + QStringLiteral("FROM [SC_PaymentType] AS PT INNER JOIN [") + p.table + QStringLiteral("] AS T ")
            + QStringLiteral("ON PT.PaymentTypeID = T.PaymentTypeID ")
            + QStringLiteral("WHERE (T.") + p.key + QStringLiteral(" = '") + SqlText(id) + QStringLiteral("') "));
        if (rs.eof())
            return -1;
        paymentTypeName = modDB::NullToString(rs.value(1));
        return modDB::NullToInteger(rs.value(0));
    });
}

// Builds the text only. The join links the partner's SelfCompanyTitleID to the title's
// SelfCompanyID.
QString PartnerSelfCompanyStatement(qint16 targetType, const QString &id)
{
    const Partner p = partnerOf(targetType);
    return QStringLiteral("SELECT S.CompanyName FROM [BF_SelfCompanyTitle] AS S INNER JOIN [")
           + p.table + QStringLiteral("] AS C ") + QStringLiteral("ON S.SelfCompanyID = C.SelfCompanyTitleID ")
           + QStringLiteral("WHERE (C.") + p.key + QStringLiteral(" = '") + SqlText(id) + QStringLiteral("') ");
}

QString GetPartnerSelfCompanyName(qint16 targetType, const QString &id)
{
    return modDB::GetString(PartnerSelfCompanyStatement(targetType, id));
}

bool GetSelfCompany(qint16 targetType, const QString &targetID, QString &companyName, QString &phone,
                    QString &address)
{
    // These are declared before the Procedure so that its report shows their values at the moment
    // of a failure.
    const Partner p = partnerOf(targetType);
    QString sSQL;
    bool bErr = false;
    QString iSelfCompanyID;
    Procedure proc([&] {
        return modMain::ExceptionHeader(QStringLiteral("modDB_TORVO.GetSelfCompany"))
            + modMain::ExceptionLine(QStringLiteral("TargetType　　　　："), QString::number(targetType))
            + modMain::ExceptionLine(QStringLiteral("TargetID　　　　　："), targetID)
            + modMain::ExceptionLine(QStringLiteral("bErr　　　　　　　："), bErr ? QStringLiteral("True") : QStringLiteral("False"))
            + modMain::ExceptionLine(QStringLiteral("sSQL　　　　　　　："), sSQL)
            + modMain::ExceptionLine(QStringLiteral("sTableName　　　　："), p.table)
            + modMain::ExceptionLine(QStringLiteral("sFieldName　　　　："), p.key)
            + modMain::ExceptionLine(QStringLiteral("iSelfCompanyID　　："), iSelfCompanyID);
    });
    // bErr only feeds the failure report.
    proc.onFailure([&] { bErr = true; });
    // Without a connection the out parameters are left as they were.
    if (!modConn::OpenConnection())
        return false;
    Recordset rs;
    // Ignoring a failure skips the remaining reads.
    const bool read = proc.step([&] {
        sSQL = QStringLiteral("SELECT SelfCompanyTitleID ") + QStringLiteral("FROM [") + p.table + QStringLiteral("] WHERE (")
            + p.key + QStringLiteral(" = '") + SqlText(targetID) + QStringLiteral("') ");
        rs.open(sSQL, modConn::SharedConnection());
        if (rs.eof())
            return;
        // The ID goes into the next statement without quotes. An empty ID means the partner has no
        // title, and the reads stop.
        iSelfCompanyID = modDB::NullToString(rs.value(0));
        if (iSelfCompanyID.isEmpty())
            return;
        sSQL = QStringLiteral("SELECT CompanyName, CompanyVAT, PhoneTel, ") + QStringLiteral("PhoneFax, AddressCompany ")
            + QStringLiteral("FROM [BF_SelfCompanyTitle] AS C WHERE (SelfCompanyID = ") + iSelfCompanyID + QStringLiteral(") ");
        rs.open(sSQL, modConn::SharedConnection());
        if (rs.eof())
            return;
        // Columns 0, 2 and 4 are copied. After an early return the out parameters keep their
        // earlier contents.
        companyName = modDB::NullToString(rs.value(0));
        phone = modDB::NullToString(rs.value(2));
        address = modDB::NullToString(rs.value(4));
    });
    Q_UNUSED(read);
    // The connection is closed whether the reads finished, stopped early or failed.
    rs.close();
    modConn::CloseConnection();
    return false;
}

double GetProductPrice(const QString &id)
{
    // A wrong length gives -1. A missing product or a Null price gives 0 from GetDouble.
    if (!hasLength(id, modMain::FixedLengthProductID))
        return -1;
    return modDB::GetDouble(QStringLiteral("SELECT Price FROM [BF_Product] WHERE (ProductID = '") + SqlText(id)
                            + QStringLiteral("')"));
}

QString GetProductStockText(const QString &id, qint16 unitID)
{
    if (!hasLength(id, modMain::FixedLengthProductID))
        return {};
    // -1 stands for the system default unit.
    const qint16 unit = unitID == -1 ? modMain::SystemDefaultUnitID : unitID;
    const QString quoted = SqlText(id);
    // For a weight unit, the stock quantity is converted to the requested unit through the view's
    // factor and formatted by GetFinalQty. Other units get the raw StockQty text. No row gives an
    // empty string.
    if (IsSystemWeightUnit(unit)) {
        const QString u = QString::number(unit);
        return modDB::GetString(
            QStringLiteral("SELECT dbo.GetFinalQty(PS.StockQty * M.TransformFactor, ") + u + QStringLiteral(") ")
            + QStringLiteral("FROM [V_MeasurementUnitFromSystemDefault] AS M RIGHT JOIN [VSM_ProductStock] AS PS ")
            + QStringLiteral("ON M.FromUnitID = PS.FinalMeasurementUnitID ")
            + QStringLiteral("WHERE (PS.ProductID = '") + quoted + QStringLiteral("') AND (M.ToUnitID = ") + u + QStringLiteral(") "));
    }
    return modDB::GetString(QStringLiteral("SELECT PS.StockQty ") + QStringLiteral("FROM [VSM_ProductStock] AS PS ")
                            + QStringLiteral("WHERE (PS.ProductID = '") + quoted + QStringLiteral("') "));
}

QString GetPartnerPickSQL(qint16 pickerKind, const QString &prefix)
{
    const QString trimmed = prefix.trimmed();
    QString sql;
    QString column;
    // Both pickers give their columns the same headings, so the picker grid shows the same two
    // columns.
    if (pickerKind == CustomerPicker) {
        sql = QStringLiteral("SELECT CustomerID AS 廠商代碼, CustomerName AS 廠商名稱 FROM [BF_Customer] ");
        column = QStringLiteral(" WHERE (CustomerID ");
    } else if (pickerKind == SupplierPicker) {
        sql = QStringLiteral("SELECT SupplierID AS 廠商代碼, SupplierName AS 廠商名稱 FROM [BF_Supplier] ");
        column = QStringLiteral(" WHERE (SupplierID ");
    } else {
        return {};
    }
    // The prefix is trimmed, so a blank prefix adds no WHERE and lists every row.
    if (!trimmed.isEmpty())
        sql += column + QStringLiteral("LIKE '") + modDB::SqlLikePrefix(trimmed) + QStringLiteral(") ");
    return sql;
}

} // namespace modDB_TORVO
