/*
 * Keeps one Connection object, created on first use and dropped while the application object is
 * torn down. OpenConnection opens it, or notes in ConnectionWasOpen that an outer caller already
 * had it open. The matching CloseConnection then only clears that note, so only the outer opener
 * really closes. Every successful OpenConnection must therefore be followed by exactly one
 * CloseConnection. TransactionDepth counts transactions begun and not yet ended.
 */
#include "data/modConn.h"

#include "base/ExceptionReport.h"
#include "base/modMain.h"
#include "data/Connection.h"
#include "base/DbError.h"
#include "data/Engine.h"
#include "base/MsgBox.h"

#include <QCoreApplication>

#include <memory>

namespace modConn {

// Set when OpenConnection finds the connection already open. The next CloseConnection clears it
// and leaves the connection open.
bool ConnectionWasOpen = false;
// Raised by BeginTransaction and lowered by Commit or Rollback, which do nothing while it is zero
// or below.
qint16 TransactionDepth = 0;

namespace {

std::unique_ptr<Connection> &shared()
{
    // The post routine is registered once, together with the first creation. It leaves the pointer
    // null, which SharedConnection then refills.
    static std::unique_ptr<Connection> connection = [] {
        // Qt SQL's own registry is gone by the time statics die: let go while the
        // application object is still being torn down.
        qAddPostRoutine([] { shared().reset(); });
        return std::make_unique<Connection>();
    }();
    return connection;
}

std::function<void()> &unreachableHook()
{
    static std::function<void()> hook;
    return hook;
}

QString unreachableMessage(const DbError &error)
{
    const QString crlf = QLatin1String(modMain::CRLF);
    // A database file or PostgreSQL gets what is wrong; SQL Server the fixed line of its client.
    const ConnectInfo info = ConnectInfo::parse(modMain::ConnectString);
    const QString detail = IsSqlite() || info.isPostgres()
        ? error.description()
        : QStringLiteral("[DBNETLIB][ConnectionOpen (Connect()).]SQL Server 不存在或拒絕存取。");
    return QStringLiteral("找不到資料庫伺服器，請檢查「用戶端電腦設定」中的伺服器IP位址是否正確") + crlf
        + crlf + QStringLiteral("詳細錯誤訊息：") + detail + crlf
        + QStringLiteral("資料庫伺服器：") + modMain::HideSecrets(modMain::ServerIP) + crlf
        + QStringLiteral("連線字串：") + modMain::HideSecrets(ConnectInfo::hidePassword(modMain::ConnectString));
}

} // namespace

Connection &SharedConnection()
{
    if (!shared())
        shared() = std::make_unique<Connection>();
    return *shared();
}

void SetUnreachableHook(std::function<void()> hook) { unreachableHook() = std::move(hook); }

void ResetSharedConnection()
{
    shared() = std::make_unique<Connection>();
    ConnectionWasOpen = false;
    TransactionDepth = 0;
}

void ReportUnreachable(const DbError &error)
{
    modUI::MsgBox(unreachableMessage(error), modUI::Critical, QStringLiteral("開啟資料庫"));
    if (unreachableHook())
        unreachableHook()();
}

bool OpenConnection()
{
    Connection &connection = SharedConnection();
    if (connection.isOpen()) {
        ConnectionWasOpen = true;
        return true;
    }
    // Loops only when ReportException answers 4. An unreachable server is reported once and gives
    // false without asking.
    for (;;) {
        try {
            connection.open(modMain::ConnectString);
            return true;
        } catch (const DbError &error) {
            if (error.number() == DbError::ServerUnreachable) {
                ReportUnreachable(error);
                return false;
            }
            modMain::ExceptionDetail = QStringLiteral("例外程序　　　　：modConn.OpenConnection")
                + QLatin1String(modMain::CRLF) + QLatin1String(modMain::CRLF);
            // Ignore can't make a closed connection usable, so it leaves as exit does.
            if (modMain::ReportException(&error, modMain::ExceptionDetail) != 4)
                return false;
        }
    }
}

bool DatabaseReachable()
{
    if (!OpenConnection())
        return false;
    CloseConnection();
    return true;
}

bool IsSqlite() { return ConnectInfo::parse(modMain::ConnectString).isSqlite(); }

void CloseConnection()
{
    // This is the inner user's close: the outer opener still owns the connection.
    if (ConnectionWasOpen) {
        ConnectionWasOpen = false;
        return;
    }
    Connection &connection = SharedConnection();
    if (connection.isOpen()) {
        // Depth drops to zero when the connection closes inside a transaction, so later Commit and
        // Rollback calls find nothing to end.
        if (connection.inTransaction())
            TransactionDepth = 0;
        connection.close();
    }
}

qint32 ExecuteCommand(const QString &sql)
{
    if (!OpenConnection())
        return -1;
    qint64 affected;
    // The connection is closed whether execute returns or throws, and the exception then goes on
    // to the caller. The count is narrowed to 32 bits.
    try {
        affected = SharedConnection().execute(sql);
    } catch (...) {
        CloseConnection();
        throw;
    }
    CloseConnection();
    return qint32(affected);
}

void BeginTransaction()
{
    SharedConnection().beginTransaction();
    ++TransactionDepth;
}

void CommitTransaction()
{
    if (TransactionDepth <= 0)
        return;
    SharedConnection().commitTransaction();
    --TransactionDepth;
}

void RollbackTransaction()
{
    if (TransactionDepth <= 0)
        return;
    // Depth drops before the rollback runs, so it is lowered even if the rollback throws.
    // CommitTransaction lowers it only after a commit that succeeds.
    --TransactionDepth;
    SharedConnection().rollbackTransaction();
}

} // namespace modConn
