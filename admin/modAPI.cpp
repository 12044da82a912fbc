#include "admin/modAPI.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace modAPI {
namespace {

// The platform queries fill fixed buffers; a longer name doesn't fit and gives nothing.
QString fitting(const QString &text, int buffer) { return text.size() < buffer ? text : QString(); }

} // namespace

QString GetComputerNameText() { return fitting(QSysInfo::machineHostName(), 16); }

// The system's account of this process, not an environment variable that may be unset.
QString GetUserNameText()
{
    QString name;
#ifdef Q_OS_WIN
    wchar_t buffer[257];
    DWORD length = 257;
    if (GetUserNameW(buffer, &length) && length > 0)
        name = QString::fromWCharArray(buffer, int(length) - 1);
#else
    if (const passwd *account = getpwuid(geteuid()))
        name = QString::fromLocal8Bit(account->pw_name);
#endif
    return fitting(name, 25);
}

QString GetLocalIP()
{
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        const QString text = address.toString();
        if (!text.isEmpty() && text != QLatin1String("127.0.0.1") && text != QLatin1String("0.0.0.0"))
            return text;
    }
    return {};
}

} // namespace modAPI
