/*
 * Reads and writes per-computer text settings under the System, User and Print subkeys. On Windows
 * each key is a native registry path under the given root; elsewhere it is a group in one INI
 * file, with the base key path stripped and backslashes turned into slashes. writeText makes the
 * INI folder, writes, syncs and reports whether the store took the value. readText goes through
 * RegReadText, so a missing, unreadable or overlong value reads as empty text.
 */
#include "app/SettingsStore.h"

#include "print/PrintSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace modSystem {
namespace {

// Values this long or longer are refused by RegReadText, as a fixed buffer of this size would
// refuse them.
constexpr int TextBufferLength = 1024;

QString iniPath()
{
    // A non-empty environment variable chooses the file; otherwise it is verdalo/verdalo.ini under
    // the generic config folder.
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
    // For example, SettingsKeyPath followed by "\Print" becomes the group "Print"; the prefix is
    // matched without regard to case.
    QString group = keyPath;
    if (group.startsWith(base, Qt::CaseInsensitive))
        group = group.mid(base.size());
    while (group.startsWith(QLatin1Char('\\')))
        group.remove(0, 1);
    auto settings = std::make_unique<QSettings>(iniPath(), QSettings::IniFormat);
    // A path that is only the base key opens the top of the INI file with no group.
    if (!group.isEmpty())
        settings->beginGroup(group.replace(QLatin1Char('\\'), QLatin1Char('/')));
    return settings;
#endif
}

bool writeText(const QString &subkey, const QString &name, const QString &text)
{
#ifndef Q_OS_WIN
    // Makes the INI file's folder first, so the file can be written on a new computer.
    QDir().mkpath(QFileInfo(iniPath()).absolutePath());
#endif
    std::unique_ptr<QSettings> key = OpenSettingsKey(subkey);
    // A store that can't be written returns false without trying.
    if (!key->isWritable())
        return false;
    key->setValue(name, text);
    key->sync();
    // True only when the sync reported no error.
    return key->status() == QSettings::NoError;
}

QString readText(const QString &subkey, const QString &name)
{
    QString text;
    // The success flag is dropped: a missing value and a failed read both give empty text.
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

// The same getter and saver pair that InstallScreens hands to printing.
void UseStoreForPrinting() { modPrint::SetSettingsStore(GetPrintValue, SavePrintValue); }

bool RegReadText(const QString &root, const QString &keyPath, const QString &valueName,
                 QString &text)
{
    // Cleared first, so every false return leaves the text empty.
    text.clear();
    std::unique_ptr<QSettings> key = openKey(root, keyPath);
    if (key->status() != QSettings::NoError || !key->contains(valueName))
        return false;
    const QString value = key->value(valueName).toString();
    if (value.size() >= TextBufferLength)
        return false;
    // The text stops at its first NUL, as a string read from a C buffer would.
    const int nul = int(value.indexOf(QChar(u'\0')));
    text = nul >= 0 ? value.left(nul) : value;
    return true;
}

} // namespace modSystem
