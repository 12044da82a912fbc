#pragma once

#include <QString>

#include <functional>

class Connection;
class DbError;

// The shared connection: opened around every operation, kept open by an outer one.
namespace modConn {

extern bool ConnectionWasOpen;
extern qint16 TransactionDepth;

Connection &SharedConnection();
// A fresh shared connection object (start-up, and tests between databases).
void ResetSharedConnection();
// Whether the program's database is the embedded engine, connected or not yet.
bool IsSqlite();

// What follows the message of a server that can't be reached: the shell shows the client
// settings window there.
void SetUnreachableHook(std::function<void()> hook);

bool OpenConnection();
// The message of a database that can't be used (unreachable, or a damaged file), then the hook.
void ReportUnreachable(const DbError &error);
void CloseConnection();
// Whether the database can be opened now; when not, the failure has been reported.
bool DatabaseReachable();
// Records affected, or -1 when the connection can't be opened.
qint32 ExecuteCommand(const QString &sql);
void BeginTransaction();
void CommitTransaction();
void RollbackTransaction();

// Closes what an OpenConnection opened when the scope ends, however it ends.
class ConnectionRelease
{
public:
    ConnectionRelease() = default;
    ~ConnectionRelease() { CloseConnection(); }
    ConnectionRelease(const ConnectionRelease &) = delete;
    ConnectionRelease &operator=(const ConnectionRelease &) = delete;
};

// Rolls back on every exit path that did not commit.
class TransactionScope
{
public:
    TransactionScope() { BeginTransaction(); }
    ~TransactionScope()
    {
        if (!m_committed)
            RollbackTransaction();
    }
    TransactionScope(const TransactionScope &) = delete;
    TransactionScope &operator=(const TransactionScope &) = delete;
    void commit()
    {
        CommitTransaction();
        m_committed = true;
    }

private:
    bool m_committed = false;
};

} // namespace modConn
