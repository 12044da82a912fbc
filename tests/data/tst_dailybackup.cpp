/*
 * Tests the daily database backups. MakeIfDue copies the database into a folder under a name made
 * of the database's base name and the moment to the second, and returns that path only when the
 * day has no backup yet. Backups lists one database's backups, and the keep count limits how many
 * stay. ReadPlace takes the folder and keep count from the settings' [Backup] group, with defaults
 * beside the database. DatabasePath takes the embedded file out of a connect string.
 */
#include "base/SettingsStore.h"
#include "data/DailyBackup.h"
#include "data/PartialFile.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

// The automatic backups: one on the first start of a day, where the settings say, the newest
// few kept and nothing else touched.
class tst_DailyBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneBackupADay();
    void rotationKeepsTheNewestOnly();
    void placeFromTheSettings_data();
    void placeFromTheSettings();
    void onlyTheEmbeddedFile();
};

namespace {

// Builds a moment on the given day of one fixed month, at the given hour plus 15:30, so hour 8
// makes a backup name that ends in 081530.
QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2025, 3, day), QTime(hour, 15, 30));
}

// Writes the settings file named by the VERDALO_SETTINGS environment variable, which ReadPlace is
// expected to read; WriteOnly truncates it, so the empty row leaves no settings at all.
void writeSettings(const QString &lines)
{
    QFile file(qEnvironmentVariable("VERDALO_SETTINGS"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines.toUtf8());
}

} // namespace

void tst_DailyBackup::oneBackupADay()
{
    TestDatabase db;
    // The expected name is the database file's base name, test, then the day and the time to the
    // second.
    const DailyBackup::Place place = DailyBackup::ReadPlace(db.path());
    QCOMPARE(DailyBackup::MakeIfDue(db.path(), place, at(1, 8)),
             place.folder + QStringLiteral("/test-2025-03-01-081530.db"));
    // A later hour on the same day gives an empty string, because that day already has its backup.
    QCOMPARE(DailyBackup::MakeIfDue(db.path(), place, at(1, 17)), QString());
    QCOMPARE(DailyBackup::MakeIfDue(db.path(), place, at(2, 7)),
             place.folder + QStringLiteral("/test-2025-03-02-071530.db"));
    // Only this database's backups are listed, in name order; the stamp has a fixed width, so that
    // is also time order.
    QCOMPARE(DailyBackup::Backups(place.folder, db.path()),
             QStringList({QStringLiteral("test-2025-03-01-081530.db"),
                          QStringLiteral("test-2025-03-02-071530.db")}));
}

// Keep 3 over five days: the three newest stay; other files, other databases' backups, names
// whose date or time can't be (neither counted nor removed, nor taken for the day's backup) and
// the copy of a backup still at work beside it stay too, while half-written copies no backup
// holds any more go, of that day or of an earlier one, with their journals.
void tst_DailyBackup::rotationKeepsTheNewestOnly()
{
    TestDatabase db;
    // The folder is made first so the stray files can be placed before any backup is taken.
    const QString folder = QFileInfo(db.path()).absolutePath() + QStringLiteral("/backups");
    QDir().mkdir(folder);
    // Names rotation must leave alone: unrelated files, the live database's name, another
    // database's backup, a stamp without a time, month 13, February 30, hour 24 with minute 60,
    // and another database's hidden half-written copy.
    const QStringList others{QStringLiteral("notes.txt"), QStringLiteral("test.db"),
                             QStringLiteral("other-2025-03-01-081530.db"),
                             QStringLiteral("test-2025-03-01.db"),
                             QStringLiteral("test-2025-13-01-081530.db"),
                             QStringLiteral("test-2025-02-30-081530.db"),
                             QStringLiteral("test-2025-03-01-246000.db"),
                             QStringLiteral(".other-2025-03-05-081530.db.AbC123")};
    // Hidden half-written copies of this database that no running backup holds, plus one copy's
    // journal; rotation must remove all three, whatever day they carry.
    const QStringList abandoned{QStringLiteral(".test-2025-02-27-081530.db.x1Y2z3"),
                                QStringLiteral(".test-2025-03-05-081530.db.AbC123"),
                                QStringLiteral(".test-2025-03-05-081530.db.AbC123-journal")};
    for (const QString &name : others + abandoned)
        QFile(folder + QLatin1Char('/') + name).open(QIODevice::WriteOnly);
    // Held for the whole test, this stands for a backup still being written. Its file and the
    // .lock beside it must survive rotation.
    const PartialFile running(folder + QStringLiteral("/test-2025-03-05-080000.db"),
                              QStringLiteral("by hand"));

    // Five days at 9:00 with keep 3 drop the backups of days 1 and 2. Each call must return a
    // path, which shows that no impossible-date name was taken for that day's backup.
    for (int day = 1; day <= 5; ++day)
        QVERIFY(!DailyBackup::MakeIfDue(db.path(), {folder, 3}, at(day, 9)).isEmpty());
    // The running copy's name is read from its path, because PartialFile chooses it.
    const QString runningName = QFileInfo(running.path()).fileName();
    QStringList expected = others
        + QStringList{QStringLiteral("test-2025-03-03-091530.db"),
                      QStringLiteral("test-2025-03-04-091530.db"),
                      QStringLiteral("test-2025-03-05-091530.db"), runningName,
                      runningName + QStringLiteral(".lock")};
    expected.sort();
    // Hidden files are listed too, so any half-written copy left behind would show here.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

void tst_DailyBackup::placeFromTheSettings_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("keep");

    // "DB" is replaced by the database's folder in placeFromTheSettings. With no settings the
    // place is a backups folder beside the database, keeping 14.
    QTest::newRow("none") << "" << "DB/backups" << 14;
    QTest::newRow("both") << "[Backup]\nFolder=/mnt/usb/bk\nKeep=30\n" << "/mnt/usb/bk" << 30;
    // A relative Folder is resolved against the database's folder and cleaned, so "old/.." drops
    // out of the path.
    QTest::newRow("a relative folder") << "[Backup]\nFolder=old/../copies\n" << "DB/copies" << 14;
    // A Keep that is not a positive count falls back to 14; zero is treated the same way.
    QTest::newRow("Keep not a count") << "[Backup]\nKeep=many\n" << "DB/backups" << 14;
    QTest::newRow("Keep zero") << "[Backup]\nKeep=0\n" << "DB/backups" << 14;
    // Folder and Keep count only inside the [Backup] group.
    QTest::newRow("another group's values") << "[Print]\nFolder=/x\nKeep=2\n" << "DB/backups"
                                            << 14;
}

void tst_DailyBackup::placeFromTheSettings()
{
    QFETCH(QString, settings);
    QFETCH(QString, folder);
    QFETCH(int, keep);
    TestDatabase db;
    writeSettings(settings);
    const DailyBackup::Place place = DailyBackup::ReadPlace(db.path());
    // QString::replace changes folder in place and returns it, so the compared value is the
    // resolved path.
    QCOMPARE(place.folder,
             folder.replace(QLatin1String("DB"), QFileInfo(db.path()).absolutePath()));
    QCOMPARE(place.keep, keep);
}

void tst_DailyBackup::onlyTheEmbeddedFile()
{
    // Only an sqlite: data source yields a path, and the semicolon inside it stays part of the
    // file name. A server name or a postgresql URL gives an empty string.
    QCOMPARE(DailyBackup::DatabasePath(QStringLiteral("Provider=x;Data Source=sqlite:/a/b;c.db")),
             QStringLiteral("/a/b;c.db"));
    QCOMPARE(DailyBackup::DatabasePath(QStringLiteral("Provider=x;Data Source=SHOP\\SQL")),
             QString());
    QCOMPARE(DailyBackup::DatabasePath(QStringLiteral("Data Source=postgresql://h:5432/shop")),
             QString());
}

QTEST_MAIN(tst_DailyBackup)
#include "tst_dailybackup.moc"
