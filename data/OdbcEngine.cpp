/*
 * Implements the engine interface for a database server through Qt's QODBC driver, under a
 * connection name unique to each instance so that several engines can be open side by side. open()
 * builds a connection string with no data source name and sets login and lock time-outs.
 * execute(), executeBound() and query() each run on that named connection, and every failure goes
 * through fail(), which turns the server's error into a DbError of the kinds the other engines
 * throw. begin() opens a transaction and then takes a named application lock that writers queue
 * on; it is held until commit() or rollback() ends the transaction.
 */
#include "data/OdbcEngine.h"

#include "base/DbError.h"
#include "data/SqlTrace.h"
#include "data/UnicodeLiterals.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>

#include <QSqlRecord>

namespace {

// Named as the source of every DbError thrown in this file.
const QLatin1String Source("ODBC");

// The driver is taken from VERDALO_ODBC_DRIVER when it is set and not empty, otherwise from a
// default for each platform.
QString odbcDriver()
{
    const QString configured = qEnvironmentVariable("VERDALO_ODBC_DRIVER");
    if (!configured.isEmpty())
        return configured;
#ifdef Q_OS_WIN
    return QStringLiteral("SQL Server");
#else
    return QStringLiteral("FreeTDS");
#endif
}

// Doubling each closing brace keeps semicolons, equals signs and braces inside the value; for
// example a}b becomes {a}}b}.
QString braced(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

// Connection-level states (08…), login refusals (28…) and time-outs mean no server to talk to.
bool isUnreachable(const QSqlError &error)
{
    // Both the native code and the driver and database texts are searched; the two phrases match
    // whatever their case.
    const QString code = error.nativeErrorCode();
    const QString text = error.driverText() + QLatin1Char(' ') + error.databaseText();
    return code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("28")) || code.contains(QLatin1String("HYT00"))
        || code.contains(QLatin1String("S1T00")) || text.contains(QLatin1String("08001")) || text.contains(QLatin1String("28000"))
        || text.contains(QLatin1String("Unable to connect"), Qt::CaseInsensitive) || text.contains(QLatin1String("Login failed"), Qt::CaseInsensitive);
}

// The server's error numbers for another workstation in the way, and for a read-only database,
// give the messages the other engines give.
[[noreturn]] void fail(const QSqlError &error)
{
    // Every failure is traced before it is thrown.
    SqlTrace::failed(error.text());
    const QString number = error.nativeErrorCode();
    // Busy and read-only are tested by number before the unreachable test, so their messages win
    // even when the text also looks like a lost connection; anything else becomes CommandFailed.
    if (number == QLatin1String("1222") || number == QLatin1String("1205"))
        throw DbError(DbError::DatabaseBusy,
                      QStringLiteral("資料庫正由其他工作站使用中，請稍後再試一次。"), Source);
    if (number == QLatin1String("3906"))
        throw DbError(DbError::DatabaseReadOnly, QStringLiteral("資料庫是唯讀的，無法寫入。"), Source);
    if (isUnreachable(error))
        throw DbError(DbError::ServerUnreachable, error.text(), Source);
    throw DbError(DbError::CommandFailed, error.text(), Source);
}

} // namespace

OdbcEngine::OdbcEngine()
{
    // Each engine gets its own name (verdalo-odbc-1, -2 and so on), because Qt keeps its
    // connections in one table keyed by name.
    static int counter = 0;
    m_name = QStringLiteral("verdalo-odbc-%1").arg(++counter);
}

OdbcEngine::~OdbcEngine() { close(); }

QString OdbcEngine::odbcConnectString(const ConnectInfo &info)
{
    // A comma splits host from port: " srv , 1433 " gives server srv and port 1433, while a
    // backslash instance stays in the server part.
    QString server = info.dataSource.trimmed();
    QString port;
    const int comma = server.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
    }
    QString result = QStringLiteral("DRIVER=%1;SERVER=%2;").arg(braced(odbcDriver()), server);
#ifdef Q_OS_WIN
    // On Windows the port goes back after a comma in SERVER; elsewhere it is a separate PORT key,
    // and the TDS version and a UTF-8 client charset are set as well.
    if (!port.isEmpty())
        result = QStringLiteral("DRIVER=%1;SERVER=%2,%3;").arg(braced(odbcDriver()), server, port);
#else
    if (!port.isEmpty())
        result += QStringLiteral("PORT=%1;").arg(port);
    result += QStringLiteral("TDS_Version=7.3;ClientCharset=UTF-8;");
#endif
    // Catalog, user and password are braced, so a password holding ; or } reaches the driver
    // whole.
    result += QStringLiteral("DATABASE=%1;UID=%2;PWD=%3;")
                  .arg(braced(info.catalog), braced(info.userId), braced(info.password));
    return result;
}

void OdbcEngine::open(const ConnectInfo &info)
{
    // Any earlier connection under this name goes first, so that reopening starts from a fresh
    // connection.
    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
    db.setDatabaseName(odbcConnectString(info));
    // Without a login timeout a server that accepts and never answers hangs the program.
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=5;SQL_ATTR_CONNECTION_TIMEOUT=5"));
    if (db.open()) {
        // A save blocked by another workstation waits a bounded time, then hears busy.
        execute(QStringLiteral("SET LOCK_TIMEOUT %1").arg(*lockWait()));
        return;
    }
    const QSqlError error = db.lastError();
    // The handle is released before removeDatabase, which would otherwise find the connection
    // still in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    // Without the QODBC plugin the error is always CommandFailed, whatever its text says.
    const bool driverMissing = !QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"));
    const qint32 number = !driverMissing && isUnreachable(error) ? DbError::ServerUnreachable : DbError::CommandFailed;
    throw DbError(number, error.text(), Source);
}

void OdbcEngine::close()
{
    // Closing an engine that was never opened, or is already closed, does nothing.
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

bool OdbcEngine::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

qint64 OdbcEngine::execute(const QString &sql)
{
    SqlTrace::statement(sql);
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    if (!q.exec(WithUnicodeLiterals(sql)))
        fail(q.lastError());
    return q.numRowsAffected();
}

qint64 OdbcEngine::executeBound(const QString &sql, const QVariantList &values)
{
    SqlTrace::statement(sql);
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    if (!q.prepare(sql))
        fail(q.lastError());
    // The values bind in order to the statement's ? placeholders.
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        fail(q.lastError());
    return q.numRowsAffected();
}

ResultTable OdbcEngine::query(const QString &sql, const QVariantList &values,
                              const RowsRead &rowsRead)
{
    SqlTrace::statement(sql);
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    // Forward-only means the rows are read once, in order, without the driver keeping them for
    // scrolling back.
    q.setForwardOnly(true);
    // Without values the statement runs at once; with values it is prepared, then bound
    // positionally and run below.
    if (values.isEmpty() ? !q.exec(WithUnicodeLiterals(sql)) : !q.prepare(WithUnicodeLiterals(sql)))
        fail(q.lastError());
    if (!values.isEmpty()) {
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            fail(q.lastError());
    }
    ResultTable table;
    const QSqlRecord record = q.record();
    // Every column is Plain; the names come from the record, which is known before the first row
    // is read.
    for (int c = 0; c < record.count(); ++c) {
        table.names << record.fieldName(c);
        table.kinds << ResultTable::ColumnKind::Plain;
    }
    // Cells are stored flat, row after row, so cell (r, c) sits at r × column count + c. Every
    // RowsReadStep rows, rowsRead hears how many rows have been read and can stop the reading by
    // returning false; the rows read so far are kept.
    for (int rows = 1; q.next(); ++rows) {
        for (int c = 0; c < record.count(); ++c)
            table.cells.push_back(q.value(c));
        if (rowsRead && rows % RowsReadStep == 0 && !rowsRead(rows))
            break;
    }
    // next() returns false both at the end and on an error, so the error is checked after the
    // loop.
    if (q.lastError().isValid())
        fail(q.lastError());
    return table;
}

qint64 OdbcEngine::lastIdentity()
{
    // No row, or a null identity, gives 0.
    const ResultTable t = query(QStringLiteral("SELECT CAST(@@IDENTITY AS bigint)"));
    return t.cells.isEmpty() ? 0 : t.cells.first().toLongLong();
}

QStringList OdbcEngine::primaryKey(const QString &table)
{
    // The primary key's field names, in index order, as Qt's driver reports them; the list is
    // empty when the table has none.
    const QSqlIndex index = QSqlDatabase::database(m_name, false).primaryIndex(table);
    QStringList names;
    for (int i = 0; i < index.count(); ++i)
        names << index.fieldName(i);
    return names;
}

void OdbcEngine::begin()
{
    // The transaction must come first: the lock below is owned by it and is released by its commit
    // or rollback.
    if (!QSqlDatabase::database(m_name, false).transaction())
        fail(QSqlDatabase::database(m_name, false).lastError());
    // Writers take turns, as on the other engines, so that no two count the same number.
    const ResultTable lock = query(QStringLiteral(
        "DECLARE @r int; EXEC @r = sp_getapplock @Resource = N'verdalo-writers', "
        "@LockMode = 'Exclusive', @LockOwner = 'Transaction', @LockTimeout = %1; SELECT @r")
                                       .arg(*lockWait()));
    // sp_getapplock returns a negative value when the lock isn't granted within the wait. A
    // missing cell reads as 0 and is taken as granted.
    if (lock.cells.value(0).toInt() < 0) {
        // The transaction is rolled back before the throw, so that no half-begun transaction stays
        // open.
        rollback();
        throw DbError(DbError::DatabaseBusy,
                      QStringLiteral("資料庫正由其他工作站使用中，請稍後再試一次。"), Source);
    }
}

void OdbcEngine::commit()
{
    // A failed commit, like a failed rollback below, throws as a failed statement does.
    if (!QSqlDatabase::database(m_name, false).commit())
        fail(QSqlDatabase::database(m_name, false).lastError());
}

void OdbcEngine::rollback()
{
    if (!QSqlDatabase::database(m_name, false).rollback())
        fail(QSqlDatabase::database(m_name, false).lastError());
}
