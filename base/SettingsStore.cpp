#include "base/SettingsStore.h"


#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace modSystem {
namespace {

constexpr int TextBufferLength = 1024;

QString iniPath()
{
    const QString configured = qEnvironmentVariable("VERDALO_SETTINGS");
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/verdalo/verdalo.ini");
}

// The settings object for a full key path, its group opened.
std::unique_ptr<QSettings> openKey(const QString &root, const QString &keyPath)
{
#ifdef Q_OS_WIN
    auto settings = std::make_unique<QSettings>(root + QLatin1Char('\\') + keyPath,
                                                QSettings::NativeFormat);
    return settings;
#else
    Q_UNUSED(root);
    const QString base = QString::fromLatin1(SettingsKeyPath);
    QString group = keyPath;
    if (group.startsWith(base, Qt::CaseInsensitive))
        group = group.mid(base.size());
    while (group.startsWith(QLatin1Char('\\')))
        group.remove(0, 1);
    auto settings = std::make_unique<QSettings>(iniPath(), QSettings::IniFormat);
    if (!group.isEmpty())
        settings->beginGroup(group.replace(QLatin1Char('\\'), QLatin1Char('/')));
    return settings;
#endif
}

#ifndef Q_OS_WIN
// The INI file is read and written line by line: a value is the raw text after its '=',
// commas and semicolons included (the INI parser would split or cut them).
QStringList iniLines()
{
    QFile file(iniPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isGroupLine(const QString &line) { return line.trimmed().startsWith(QLatin1Char('[')); }

bool isGroup(const QString &line, const QString &group)
{
    return line.trimmed().compare(QStringLiteral("[") + group + QStringLiteral("]"), Qt::CaseInsensitive) == 0;
}

// The line of the value in its group, or -1; *groupEnd is where a new one would go.
qsizetype findValue(const QStringList &lines, const QString &group, const QString &name,
                    qsizetype *groupEnd = nullptr)
{
    bool inGroup = false;
    if (groupEnd)
        *groupEnd = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isGroupLine(lines.at(i))) {
            inGroup = isGroup(lines.at(i), group);
            if (inGroup && groupEnd)
                *groupEnd = i + 1;
            continue;
        }
        if (!inGroup)
            continue;
        if (groupEnd && !lines.at(i).trimmed().isEmpty())
            *groupEnd = i + 1;
        const qsizetype equals = lines.at(i).indexOf(QLatin1Char('='));
        if (equals > 0 && lines.at(i).left(equals).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString rawValue(const QString &line)
{
    QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    // A value quoted by an earlier writer keeps what is inside the quotes.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return value;
}
#endif

bool writeText(const QString &subkey, const QString &name, const QString &text)
{
#ifdef Q_OS_WIN
    std::unique_ptr<QSettings> key = OpenSettingsKey(subkey);
    if (!key->isWritable())
        return false;
    key->setValue(name, text);
    key->sync();
    return key->status() == QSettings::NoError;
#else
    QDir().mkpath(QFileInfo(iniPath()).absolutePath());
    QStringList lines = iniLines();
    qsizetype groupEnd = -1;
    const QString line = name + QLatin1Char('=') + text;
    const qsizetype at = findValue(lines, subkey, name, &groupEnd);
    if (at >= 0) {
        lines[at] = line;
    } else if (groupEnd >= 0) {
        lines.insert(groupEnd, line);
    } else {
        if (!lines.isEmpty())
            lines << QString();
        lines << QStringLiteral("[") + subkey + QStringLiteral("]") << line;
    }
    QSaveFile file(iniPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return file.commit();
#endif
}

QString readText(const QString &subkey, const QString &name)
{
    QString text;
    RegReadText(QString::fromLatin1(LocalMachine),
                QString::fromLatin1(SettingsKeyPath) + QLatin1Char('\\') + subkey, name, text);
    return text;
}

} // namespace

std::unique_ptr<QSettings> OpenSettingsKey(const QString &subkey)
{
    return openKey(QString::fromLatin1(LocalMachine),
                   QString::fromLatin1(SettingsKeyPath) + QLatin1Char('\\') + subkey);
}

bool SaveServerIP(const QString &text)
{
    return writeText(QStringLiteral("System"), QStringLiteral("ServerIP"), text);
}

QString GetServerIP() { return readText(QStringLiteral("System"), QStringLiteral("ServerIP")); }

bool SaveLastLoginUser(const QString &text)
{
    return writeText(QStringLiteral("User"), QStringLiteral("IdUserLastLogin"), text);
}

QString GetLastLoginUser()
{
    return readText(QStringLiteral("User"), QStringLiteral("IdUserLastLogin"));
}

QString GetPrintValue(const QString &name) { return readText(QStringLiteral("Print"), name); }

bool SavePrintValue(const QString &name, const QString &text)
{
    return writeText(QStringLiteral("Print"), name, text);
}

QString GetBackupValue(const QString &name) { return readText(QStringLiteral("Backup"), name); }

bool RegReadText(const QString &root, const QString &keyPath, const QString &valueName,
                 QString &text)
{
    text.clear();
#ifdef Q_OS_WIN
    std::unique_ptr<QSettings> key = openKey(root, keyPath);
    if (key->status() != QSettings::NoError || !key->contains(valueName))
        return false;
    const QString value = key->value(valueName).toString();
#else
    Q_UNUSED(root);
    const QString group = keyPath.section(QLatin1Char('\\'), -1);
    const QStringList lines = iniLines();
    const qsizetype at = findValue(lines, group, valueName);
    if (at < 0)
        return false;
    const QString value = rawValue(lines.at(at));
#endif
    if (value.size() >= TextBufferLength)
        return false;
    const int nul = int(value.indexOf(QChar(u'\0')));
    text = nul >= 0 ? value.left(nul) : value;
    return true;
}

} // namespace modSystem
