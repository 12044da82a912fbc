/*
 * Makes and prunes dated copies of the embedded database file. ReadPlace resolves the folder and
 * count from the computer's settings. FileName and namePattern share the form
 * stem-yyyy-MM-dd-HHmmss.db, so Backups keeps only names this code gives. Because date and time
 * are zero-padded, sorting those names also sorts them oldest first. MakeIfDue looks for a backup
 * of today, clears leftover partial files, copies the database, then deletes the oldest names
 * beyond keep.
 */
#include "data/DailyBackup.h"

#include "base/DbError.h"
#include "base/SettingsStore.h"
#include "data/Engine.h"
#include "data/PartialFile.h"
#include "data/SqliteBackup.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace DailyBackup {
namespace {

constexpr int DefaultKeep = 14;
const QLatin1String DateFormat("yyyy-MM-dd");

// A name FileName gives, the date and the time captured.
QRegularExpression namePattern(const QString &databasePath)
{
    // The base name is escaped so that characters such as '.' or '+' in it match literally.
    // completeBaseName drops only the last suffix, so "shop.data.db" gives the stem "shop.data".
    const QString stem = QRegularExpression::escape(QFileInfo(databasePath).completeBaseName());
    return QRegularExpression(QLatin1Char('^') + stem
                              + QStringLiteral("-(\\d{4}-\\d{2}-\\d{2})-(\\d{6})\\.db$"));
}

// Only a date and a time that can be: a file named for month 13 is nobody's backup to remove.
bool isBackupName(const QRegularExpression &pattern, const QString &name)
{
    const QRegularExpressionMatch match = pattern.match(name);
    // The time must be a real one as well as the date: "246000" matches the digits but fails
    // HHmmss, so such a file is left alone.
    return match.hasMatch() && QDate::fromString(match.captured(1), DateFormat).isValid()
        && QTime::fromString(match.captured(2), QStringLiteral("HHmmss")).isValid();
}

} // namespace

QString DatabasePath(const QString &connectString)
{
    const ConnectInfo info = ConnectInfo::parse(connectString);
    return info.isSqlite() ? info.sqlitePath() : QString();
}

Place ReadPlace(const QString &databasePath)
{
    const QDir beside = QFileInfo(databasePath).absoluteDir();
    const QString folder = modSystem::GetBackupValue(QStringLiteral("Folder")).trimmed();
    bool ok = false;
    // toInt clears ok on an empty or non-numeric value; that, zero or a negative number all fall
    // back to DefaultKeep.
    const int keep = modSystem::GetBackupValue(QStringLiteral("Keep")).trimmed().toInt(&ok);
    // absoluteFilePath returns an absolute Folder unchanged, so only a relative one is resolved
    // beside the database. cleanPath then folds "..": "../bk" beside /data/shop.db gives /bk.
    return {QDir::cleanPath(beside.absoluteFilePath(folder.isEmpty() ? QStringLiteral("backups")
                                                                     : folder)),
            ok && keep > 0 ? keep : DefaultKeep};
}

QString FileName(const QString &databasePath, const QDateTime &at)
{
    return QFileInfo(databasePath).completeBaseName() + QLatin1Char('-')
        + at.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + QStringLiteral(".db");
}

QStringList Backups(const QString &folder, const QString &databasePath)
{
    const QRegularExpression pattern = namePattern(databasePath);
    // Hidden is included because a database whose name starts with a dot has backups that start
    // with one too.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeIf([&pattern](const QString &name) { return !isBackupName(pattern, name); });
    return names;
}

QString MakeIfDue(const QString &databasePath, const Place &place, const QDateTime &now,
                  const std::atomic_bool *cancel)
{
    const QString today = now.date().toString(DateFormat);
    const QRegularExpression pattern = namePattern(databasePath);
    // Any backup dated today counts, whatever its time, so a second run on the same day makes
    // nothing.
    for (const QString &name : Backups(place.folder, databasePath))
        if (pattern.match(name).captured(1) == today)
            return {};
    // Only the last level is made: a folder on a drive that is not there stays a failure.
    QDir().mkdir(place.folder);
    // The predicate limits the cleanup to names of this database's backups.
    PartialFile::removeAbandoned(place.folder, [&pattern](const QString &name) {
        return isBackupName(pattern, name);
    });
    const QString path = QDir(place.folder).filePath(FileName(databasePath, now));
    SqliteBackup::Options options;
    options.cancel = cancel;
    // A failed copy throws here, before the pruning below, so a failure never removes older
    // backups.
    SqliteBackup::Backup(databasePath, path, options);

    // The list is read again so that the new copy counts. With keep 14 and 15 names, takeFirst
    // removes the single oldest.
    QStringList backups = Backups(place.folder, databasePath);
    while (backups.size() > place.keep)
        QFile::remove(QDir(place.folder).filePath(backups.takeFirst()));
    return path;
}

} // namespace DailyBackup
