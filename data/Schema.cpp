/*
 * Reads the schema scripts built into the program and uses them to make or remove databases.
 * PostgreSQL databases are created or dropped from the server's maintenance database, reached with
 * the same login. CreatePostgresDatabase then opens the new database, refuses one that already has
 * the bf_user table, and runs the scripts in one transaction before ANALYZE. A SQLite file is
 * created here first, then filled the same way, and is removed again if anything fails.
 */
#include "data/Schema.h"

#include "data/Connection.h"
#include "base/DbError.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <sqlite3.h>

namespace modSchema {

namespace {

const QLatin1String Source("modSchema");

QStringList scriptsIn(const QString &folder)
{
    QStringList scripts;
    const QDir dir(folder);
    // Scripts run in file-name order, so their names set the order; a file that cannot be opened
    // is left out.
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            scripts << QString::fromUtf8(file.readAll());
    }
    return scripts;
}

// The same address with the server's maintenance database in place of the program's.
QString maintenanceAddress(const ConnectInfo &info, QString &database)
{
    QUrl url(info.dataSource.trimmed());
    // The database name is the address's path without its leading slash, so "/shop" gives "shop".
    // A name containing a double quote is refused because it is later placed inside double quotes
    // in CREATE and DROP.
    database = url.path().mid(1);
    if (database.isEmpty() || database.contains(QLatin1Char('"')))
        throw DbError(DbError::CommandFailed,
                      QStringLiteral("位址沒有資料庫名稱：") + info.dataSource, Source);
    url.setPath(QStringLiteral("/postgres"));
    QString connect = QStringLiteral("User ID=%1;Qfqgzxii=%2;Data Source=%3")
                          .arg(info.userId, info.password, url.toString());
    return connect;
}

} // namespace

QStringList SqliteScripts() { return scriptsIn(QStringLiteral(":/schema/sqlite")); }

QStringList PostgresScripts() { return scriptsIn(QStringLiteral(":/schema/postgresql")); }

QString Script(const QString &name)
{
    QFile file(QStringLiteral(":/schema/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(DbError::CommandFailed, QStringLiteral("找不到資料庫結構檔：") + name, Source);
    return QString::fromUtf8(file.readAll());
}

bool CreateEmptyPostgresDatabase(const QString &connectString)
{
    const ConnectInfo info = ConnectInfo::parse(connectString);
    QString database;
    const QString maintenance = maintenanceAddress(info, database);
    Connection server;
    server.open(maintenance);
    const ResultTable found = server.query(
        QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {database});
    // The query gives one row with one count: zero means the database does not exist yet, and the
    // return value says whether it was made here.
    const bool missing = found.cells.value(0).toLongLong() == 0;
    if (missing)
        server.executeScript(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 "
                                            "ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
                                 .arg(database));
    server.close();
    return missing;
}

void DropPostgresDatabase(const QString &connectString)
{
    QString database;
    const QString maintenance = maintenanceAddress(ConnectInfo::parse(connectString), database);
    Connection server;
    server.open(maintenance);
    // WITH (FORCE) ends the other sessions on the database, so the drop is not refused while they
    // are connected.
    server.executeScript(
        QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(database));
    server.close();
}

void CreatePostgresDatabase(const QString &connectString)
{
    const ConnectInfo info = ConnectInfo::parse(connectString);
    // An existing database is kept and used; only one that already holds bf_user is refused.
    CreateEmptyPostgresDatabase(connectString);
    Connection connection;
    connection.open(connectString);
    const ResultTable tables = connection.query(QStringLiteral("SELECT to_regclass('bf_user') IS NOT NULL"));
    if (tables.cells.value(0).toLongLong() != 0)
        throw DbError(DbError::CommandFailed, QStringLiteral("資料庫已有資料表：") + info.dataSource, Source);
    // All the scripts are committed together as one transaction.
    connection.beginTransaction();
    for (const QString &script : PostgresScripts())
        connection.executeScript(script);
    connection.commitTransaction();
    connection.executeScript(QStringLiteral("ANALYZE"));
    connection.close();
}

void CreateSqliteDatabase(const QString &path)
{
    const QLatin1String source = Source;
    if (QFile::exists(path))
        throw DbError(DbError::CommandFailed, QStringLiteral("檔案已存在：") + path, source);
    // The program opens only files that already are databases: write the first page here.
    sqlite3 *created = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &created,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // journal_mode=WAL is kept in the file itself, so setting it writes the file's first page.
    const bool written = rc == SQLITE_OK
        && sqlite3_exec(created, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(created);
    if (!written) {
        QFile::remove(path);
        throw DbError(DbError::CommandFailed, QStringLiteral("無法建立檔案：") + path, source);
    }
    try {
        Connection connection;
        connection.open(QStringLiteral("Data Source=sqlite:") + path);
        connection.beginTransaction();
        for (const QString &script : SqliteScripts())
            connection.executeScript(script);
        connection.commitTransaction();
        // The planner's statistics, so that a new file's first statements already take the
        // indexes made for them.
        connection.executeScript(QStringLiteral("ANALYZE"));
        connection.close();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

} // namespace modSchema
