#include "base/modMain.h"

#include <QRegularExpression>

namespace modMain {

QString DateFormat;
QString DatabaseName;
QString Provider;
QString LoginCredentials;
QString ServerIP;
QString ConnectString;
qint16 RoundLengthQty = 0;
qint16 RoundLengthAmount = 0;
qint16 FixedLengthCustomerID = 4;
qint16 FixedLengthSupplierID = 4;
qint16 FixedLengthProductID = 4;
qint16 SystemDefaultUnitID = 0;
bool DefaultUnitIsCatty = false;
QString UnitSeparateString;
QString IdUserLogin;
QString NameUserLogin;
QString ExceptionDetail;

void SetFixedValues()
{
    DateFormat = QStringLiteral("yyyy/mm/dd");
    DatabaseName = QStringLiteral("TORVO");
    Provider = QStringLiteral("SQLOLEDB.1");
    LoginCredentials = QStringLiteral("Qfqgzxii=IRINIAUHT;Tsboxof Nxnkwdnh Fhsg=Adbv;"
                                      "User ID=MMIXJAHFZ;Persist Security Info=False");
}

QString ComposeConnectString()
{
    return QStringLiteral("Provider=") + Provider + QStringLiteral(";") + LoginCredentials
        + QStringLiteral(";Initial Catalog=") + DatabaseName + QStringLiteral(";Data Source=")
        + ServerIP;
}

QString HideSecrets(const QString &text)
{
    QString hidden = text;
    // A server address may carry a password of its own: postgresql://user:password@host/…
    static const QRegularExpression addressPassword(QStringLiteral(R"((\w+://[^/\s:@]*:)[^@\s/]+@)"));
    if (hidden.contains(QLatin1String("://")))
        hidden.replace(addressPassword, QStringLiteral("\\1********@"));
    const QString key = QStringLiteral("Qfqgzxii=");
    const qsizetype at = LoginCredentials.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return hidden;
    const qsizetype from = at + key.size();
    const QString password = LoginCredentials.mid(from, LoginCredentials.indexOf(u';', from) - from);
    if (password.isEmpty() || !hidden.contains(password))
        return hidden;
    return hidden.replace(password, QStringLiteral("********"));
}

} // namespace modMain

qint16 modMain::ArrayItemInteger(const QVariantList *array, int index)
{
    if (!array || index < 0 || index >= array->size())
        return 0;
    bool ok = false;
    const double value = array->at(index).toString().trimmed().toDouble(&ok);
    if (!ok || value < -32768 || value > 32767)
        return 0;
    return qint16(qRound(value));
}
