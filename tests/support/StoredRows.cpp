#include "tests/support/StoredRows.h"

#include "data/Recordset.h"
#include "data/modConn.h"
#include "data/modDB.h"

#include <QDateTime>

namespace {

QString fieldText(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return modDB::NullToString(value);
    }
}

} // namespace

QStringList StoredRows(const QString &sql, QChar separator)
{
    QStringList rows;
    modConn::OpenConnection();
    modConn::ConnectionRelease release;
    Recordset rs;
    rs.open(sql, modConn::SharedConnection());
    for (; !rs.eof(); rs.moveNext()) {
        QStringList fields;
        for (int f = 0; f < rs.fieldCount(); ++f)
            fields << fieldText(rs.value(f));
        rows << fields.join(separator);
    }
    return rows;
}

QString StoredLine(const QString &sql, QChar separator)
{
    return StoredRows(sql, separator).join(QLatin1Char(' '));
}
