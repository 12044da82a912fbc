/*
 * Parses connect strings into ConnectInfo, picks an engine from the data source's prefix or
 * suffix, masks the password for display and holds the process-wide lock wait. The data source is
 * cut off before the other entries are split, so a path holding ';' stays whole.
 */
#include "data/Engine.h"
#include "base/DbError.h"
#include "data/OdbcEngine.h"
#include "data/PostgresEngine.h"
#include "data/SqliteEngine.h"

namespace {

// The entry of the connection string that holds the login's password.
const QLatin1String PasswordKey("Qfqgzxii");

} // namespace

ConnectInfo ConnectInfo::parse(const QString &connectString)
{
    ConnectInfo info;
    // The data source stands last and is taken whole: a database file's path may hold a ';'.
    QString rest = connectString;
    const qsizetype source = connectString.indexOf(QLatin1String("Data Source="), 0, Qt::CaseInsensitive);
    // A match counts only at the start or right after ';'; 12 is the length of "Data Source=".
    // E.g. "User ID=a;Data Source=C:/x;y.db" gives "C:/x;y.db" and leaves "User ID=a;" to be
    // split.
    if (source >= 0 && (source == 0 || connectString.at(source - 1) == QLatin1Char(';'))) {
        info.dataSource = connectString.mid(source + 12).trimmed();
        rest = connectString.left(source);
    }
    // Entries without '=' are skipped and a repeated key keeps its last value; a "Data Source ="
    // spelled with a space reaches the loop and is taken here.
    const QStringList entries = rest.split(QLatin1Char(';'));
    for (const QString &entry : entries) {
        const int eq = entry.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = entry.left(eq).trimmed();
        const QString value = entry.mid(eq + 1).trimmed();
        if (key.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
            info.dataSource = value;
        else if (key.compare(QLatin1String("Initial Catalog"), Qt::CaseInsensitive) == 0)
            info.catalog = value;
        else if (key.compare(QLatin1String("User ID"), Qt::CaseInsensitive) == 0)
            info.userId = value;
        else if (key.compare(PasswordKey, Qt::CaseInsensitive) == 0)
            info.password = value;
        else if (key.compare(QLatin1String("Mode"), Qt::CaseInsensitive) == 0)
            info.reading = value.compare(QLatin1String("Read"), Qt::CaseInsensitive) == 0;
    }
    return info;
}

QString ConnectInfo::hidePassword(const QString &connectString)
{
    QStringList entries = connectString.split(QLatin1Char(';'));
    for (QString &entry : entries) {
        const int eq = entry.indexOf(QLatin1Char('='));
        if (eq >= 0 && entry.left(eq).trimmed().compare(PasswordKey, Qt::CaseInsensitive) == 0)
            entry = entry.left(eq + 1) + QStringLiteral("********");
    }
    return entries.join(QLatin1Char(';'));
}

bool ConnectInfo::isSqlite() const
{
    const QString source = dataSource.trimmed();
    if (source.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive))
        return true;
    // Without the "sqlite:" prefix, only these file suffixes mark SQLite.
    for (const char *suffix : {".db", ".sqlite", ".sqlite3"})
        if (source.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

QString ConnectInfo::sqlitePath() const
{
    QString source = dataSource.trimmed();
    if (source.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive))
        source = source.mid(7);
    return source;
}

bool ConnectInfo::isPostgres() const
{
    const QString source = dataSource.trimmed();
    return source.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           source.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

std::unique_ptr<Engine> Engine::create(const ConnectInfo &info)
{
    if (info.isSqlite())
        return std::make_unique<SqliteEngine>();
    if (info.isPostgres())
        return std::make_unique<PostgresEngine>();
    // Whatever is neither SQLite nor PostgreSQL goes to ODBC.
    return std::make_unique<OdbcEngine>();
}

void Engine::executeScript(const QString &)
{
    // The default refuses scripts; an engine that runs them overrides this.
    throw DbError(DbError::CommandFailed, QStringLiteral("這個資料庫引擎不執行腳本"),
                  QStringLiteral("Connection"));
}

namespace {
int s_lockWaitMs = 5000;
}

void Engine::setLockWait(int milliseconds) { s_lockWaitMs = milliseconds; }

// Handing out the address lets a busy handler holding it see every later setLockWait.
const int *Engine::lockWait() { return &s_lockWaitMs; }
