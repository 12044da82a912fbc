/*
 * Single-statement helpers: each opens the shared connection, reads or runs one statement and
 * closes it again. The NullTo converters turn the first value of a query into a typed value. Null
 * or missing values give the type's empty value, and values that cannot be converted throw a
 * TypeMismatch DbError. ExecuteNoQuery also shows the hourglass while it runs and reports failures
 * through Procedure.
 */
#include "data/modDB.h"

#include "base/Procedure.h"
#include "base/modMain.h"
#include "data/Connection.h"
#include "base/DbError.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "data/StoredDateTime.h"
#include "data/modConn.h"
#include "base/WaitPointer.h"

#include <cmath>

namespace modDB {
namespace {

// The message carries the value's own text.
[[noreturn]] void typeMismatch(const QVariant &value)
{
    throw DbError(DbError::TypeMismatch, QStringLiteral("型態不符合：") + value.toString(),
                  QStringLiteral("modDB"));
}

bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

// The first column of the first row, or an invalid QVariant.
QVariant firstValue(const QString &sql)
{
    // Without a connection the Get helpers fall back to their empty values.
    if (!modConn::OpenConnection())
        return {};
    Recordset rs;
    // Only opening the recordset is guarded: a throw closes the connection, then goes on to the
    // caller.
    try {
        rs.open(sql, modConn::SharedConnection());
    } catch (...) {
        modConn::CloseConnection();
        throw;
    }
    // No row, or no columns, gives an invalid QVariant, which the converters treat as Null.
    const QVariant value = rs.eof() || rs.fieldCount() == 0 ? QVariant() : rs.value(0);
    rs.close();
    modConn::CloseConnection();
    return value;
}

double toNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QString: {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            typeMismatch(value);
        return d;
    }
    default: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            typeMismatch(value);
        return d;
    }
    }
}

} // namespace

qint32 ExecuteNoQuery(const QString &statement, qint32 options, bool keepPointer)
{
    // Records whether this call turned the hourglass on. restorePointer turns it off at most once,
    // whether it is called from the failure handler or from a normal return.
    bool pointerSet = false;
    // With keepPointer set, or with the hourglass already showing, the pointer is left alone, so a
    // nested call does not clear an outer call's hourglass.
    if (!keepPointer && !modUI::IsHourglass()) {
        modUI::SetHourglass(true);
        pointerSet = true;
    }
    auto restorePointer = [&pointerSet] {
        if (pointerSet)
            modUI::SetHourglass(false);
        pointerSet = false;
    };
    if (statement.isEmpty()) {
        restorePointer();
        return -1;
    }
    Procedure proc([&] {
        return QStringLiteral("例外程序：\tmodDB.ExecuteNoQuery") + QLatin1String(modMain::CRLF)
            + QStringLiteral("Statement  :\t") + statement + QLatin1String(modMain::CRLF)
            + QStringLiteral("Options    :\t") + QString::number(options);
    });
    proc.onFailure(restorePointer);
    qint32 affected = 0;
    // When the connection cannot be opened, affected stays 0 and 0 is returned.
    if (modConn::OpenConnection()) {
        const bool ran = proc.step([&] { affected = qint32(modConn::SharedConnection().execute(statement)); });
        modConn::CloseConnection();
        // step gives false after a failure in which the user chose to leave; the call then returns
        // -1.
        if (!ran) {
            restorePointer();
            return -1;
        }
    }
    restorePointer();
    return affected;
}

QString GetString(const QString &sql) { return NullToString(firstValue(sql)); }
qint32 GetLong(const QString &sql) { return NullToLong(firstValue(sql)); }
double GetDouble(const QString &sql) { return NullToDouble(firstValue(sql)); }
QDateTime GetDate(const QString &sql) { return NullToDate(firstValue(sql)); }
bool GetBoolean(const QString &sql) { return NullToBoolean(firstValue(sql)); }

bool HasValue(const QString &sql) { return !isNull(firstValue(sql)); }

bool IsValueExist(const QString &table, const QString &field, const QString &value)
{
    const QString stored = GetString(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM [")
                                     + table + QStringLiteral("] WHERE (") + field
                                     + QStringLiteral(" = '") + SqlText(value) + QStringLiteral("') "));
    // No row gives an empty string from GetString. The comparison is with CleanText(value), not
    // with the raw value.
    return stored == CleanText(value);
}

double NullToDouble(const QVariant &field) { return isNull(field) ? 0 : toNumber(field); }

QString NullToString(const QVariant &field)
{
    if (isNull(field))
        return {};
    switch (field.metaType().id()) {
    case QMetaType::Double:
        // Up to 15 significant digits: 0.1 gives "0.1" and 1e20 gives "1e+20".
        return QString::number(field.toDouble(), 'g', 15);
    case QMetaType::QDateTime:
        // Month, day and hour are written without leading zeros; minutes and seconds keep two
        // digits.
        return field.toDateTime().toString(QStringLiteral("yyyy/M/d H:mm:ss"));
    default:
        return field.toString();
    }
}

qint32 NullToLong(const QVariant &field)
{
    if (isNull(field))
        return 0;
    // Under the default rounding mode nearbyint gives 2.5 → 2 and 3.5 → 4. Results outside the
    // 32-bit range throw instead of wrapping.
    const double d = std::nearbyint(toNumber(field)); // halves to even, as CLng does
    if (d < -2147483648.0 || d > 2147483647.0)
        typeMismatch(field);
    return qint32(d);
}

qint16 NullToInteger(const QVariant &field)
{
    const qint32 v = NullToLong(field);
    // A value such as 40000 passes NullToLong but throws here.
    if (v < -32768 || v > 32767)
        typeMismatch(field);
    return qint16(v);
}

float NullToSingle(const QVariant &field) { return float(NullToDouble(field)); }

bool NullToBoolean(const QVariant &field)
{
    if (isNull(field))
        return false;
    if (field.metaType().id() == QMetaType::QString) {
        const QString text = field.toString().trimmed();
        // "true" or " FALSE " match in any case once trimmed. Any other string goes through
        // toNumber: "2" gives true, "0" gives false and "yes" throws.
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return toNumber(field) != 0;
}

QDateTime ZeroDate() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

QDateTime NullToDate(const QVariant &field)
{
    if (isNull(field))
        return ZeroDate();
    // Tried in order: a QDateTime as it is, a QDate at the start of its day, the stored form, then
    // the two slash forms. Anything left throws.
    if (field.metaType().id() == QMetaType::QDateTime)
        return field.toDateTime();
    if (field.metaType().id() == QMetaType::QDate)
        return field.toDate().startOfDay();
    const QString text = field.toString().trimmed();
    const QDateTime stored = StoredDateTime::parse(text);
    if (stored.isValid())
        return stored;
    // The slash forms accept one-digit months, days and hours, with or without a time.
    for (const char *format : {"yyyy/M/d H:mm:ss", "yyyy/M/d"}) {
        const QDateTime value = QDateTime::fromString(text, QLatin1String(format));
        if (value.isValid())
            return value;
    }
    typeMismatch(field);
}

// The time comes from the database's clock, not from this machine's.
QDateTime GetServerTime() { return GetDate(QStringLiteral("SELECT CURRENT_TIMESTAMP ")); }

} // namespace modDB

// Tomorrow is counted from the server's clock, with month and day padded to two digits.
QString modMain::GetNextDateText()
{
    // DateFormat "yyyy/mm/dd" in Qt's pattern letters.
    return modDB::GetServerTime().addDays(1).toString(QStringLiteral("yyyy/MM/dd"));
}
