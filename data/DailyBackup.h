#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>

// The automatic backups of the embedded database file: one a day, dated, the newest few kept.
namespace DailyBackup {

struct Place
{
    QString folder;
    int keep = 14;
};

// The embedded database file a connection string names; empty for a server.
QString DatabasePath(const QString &connectString);
// [Backup] Folder and Keep of the computer's settings; by default a "backups" folder beside the
// database (a relative Folder starts there too) and 14.
Place ReadPlace(const QString &databasePath);
// A backup's name: the database's own, the date and the time.
QString FileName(const QString &databasePath, const QDateTime &at);
// The backups of that database in the folder, oldest first: only names FileName gives.
QStringList Backups(const QString &folder, const QString &databasePath);
// Makes the day's backup unless the folder holds one of that day, then keeps the newest `keep`.
// The new backup's path, or an empty text when none was due. Throws DbError.
QString MakeIfDue(const QString &databasePath, const Place &place, const QDateTime &now,
                  const std::atomic_bool *cancel = nullptr);

} // namespace DailyBackup
