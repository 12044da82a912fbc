/*
 * Tells a server address from a database file, builds each kind's connection string, creates a
 * database with its schema and seed rows, and counts documents. connectStringFor writes modMain's
 * shared ServerIP field before composing a server string, so every server connection string passes
 * through that shared state. fillNewDatabase creates the database, hands an open connection to the
 * caller's fill, and removes what it made if anything throws.
 */
#include "tools/NewDatabase.h"

#include "base/modMain.h"
#include "data/Connection.h"
#include "data/Schema.h"

#include <QFile>

bool isServerAddress(const QString &target)
{
    ConnectInfo info;
    info.dataSource = target;
    return info.isPostgres();
}

QString connectStringFor(const QString &target)
{
    if (!isServerAddress(target))
        return QStringLiteral("Data Source=sqlite:") + target; // any file name is a database file
    // The server string is composed from modMain's shared fields, so these are set first; each
    // call overwrites ServerIP with the latest target.
    modMain::SetFixedValues();
    modMain::ServerIP = target;
    return modMain::ComposeConnectString();
}

QString readingConnectStringFor(const QString &target)
{
    return QStringLiteral("Mode=Read;") + connectStringFor(target);
}

void createDatabase(const QString &target)
{
    if (isServerAddress(target))
        modSchema::CreatePostgresDatabase(connectStringFor(target));
    else
        modSchema::CreateSqliteDatabase(target);
}

void fillNewDatabase(const QString &target, const std::function<void(Connection &)> &fill)
{
    createDatabase(target);
    Connection connection;
    try {
        connection.open(connectStringFor(target));
        fill(connection);
        connection.executeScript(QStringLiteral("ANALYZE"));
        connection.close();
    } catch (...) {
        // The failed attempt is undone by kind: a server database loses its public schema, and a
        // file is deleted with its -wal, -shm and -journal companions. The original exception is
        // then rethrown.
        if (isServerAddress(target)) {
            // Closed and reopened so that the drop runs on a fresh connection rather than the one
            // fill left behind.
            connection.close();
            connection.open(connectStringFor(target));
            connection.executeScript(QStringLiteral("DROP SCHEMA public CASCADE; CREATE SCHEMA public"));
        } else {
            for (const char *suffix : {"", "-wal", "-shm", "-journal"})
                QFile::remove(target + QLatin1String(suffix));
        }
        throw;
    }
}

qint64 documentCount(Connection &connection)
{
    qint64 count = 0;
    // The five head tables' counts are added, so a document of any kind makes the total above
    // zero.
    for (const char *head : {"OR_HeadCustomerQuote", "OR_HeadCustomerOrder", "OR_HeadInStock",
                             "OR_HeadOutOrder", "OR_HeadStockTaking"})
        count += connection
                     .query(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(head)))
                     .cells.value(0)
                     .toLongLong();
    return count;
}
