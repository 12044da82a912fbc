#pragma once

#include <QString>

#include <memory>

class QSettings;

// The computer's own settings: the server address, the last login id, printing and backups.
// The registry on Windows; an INI file elsewhere, at $VERDALO_SETTINGS when that is set.
namespace modSystem {

inline constexpr char SettingsKeyPath[] = "SOFTWARE\\Korvane\\Verdalo";
inline constexpr char LocalMachine[] = "HKEY_LOCAL_MACHINE";

// The key "SOFTWARE\Korvane\Verdalo\<subkey>", created when missing.
std::unique_ptr<QSettings> OpenSettingsKey(const QString &subkey);
bool SaveServerIP(const QString &text);
QString GetServerIP();
bool SaveLastLoginUser(const QString &text);
QString GetLastLoginUser();
// Values of the "Print" subkey: paper offsets and the label sheet.
QString GetPrintValue(const QString &name);
bool SavePrintValue(const QString &name, const QString &text);
// Values of the "Backup" subkey: the folder of the automatic backups and how many are kept.
QString GetBackupValue(const QString &name);
// Reads a text value of at most 1,024 characters; false and an empty text on any failure.
bool RegReadText(const QString &root, const QString &keyPath, const QString &valueName,
                 QString &text);

} // namespace modSystem
