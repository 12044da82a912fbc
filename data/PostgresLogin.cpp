#include "data/PostgresLogin.h"

#include "base/DbError.h"
#include "base/modMain.h"
#include "data/Engine.h"

#include <QElapsedTimer>
#include <QUrl>

#include <libpq-fe.h>

#include <vector>

namespace PostgresLogin {
namespace {

// libpq's keywords and values, kept alive as long as the lists that point into them.
class Parameters
{
public:
    void add(const char *key, const QByteArray &value)
    {
        m_values.push_back(value);
        m_keys.push_back(key);
    }
    void set(const char *key, const QByteArray &value)
    {
        for (size_t i = 0; i < m_keys.size(); ++i)
            if (qstrcmp(m_keys[i], key) == 0)
                m_values[i] = value;
    }
    PGconn *connect() const { return PQconnectdbParams(keys().data(), values().data(), 1); }
    PGPing ping() const { return PQpingParams(keys().data(), values().data(), 1); }

private:
    std::vector<const char *> keys() const
    {
        std::vector<const char *> keys = m_keys;
        keys.push_back(nullptr);
        return keys;
    }
    std::vector<const char *> values() const
    {
        std::vector<const char *> values;
        for (const QByteArray &value : m_values)
            values.push_back(value.constData());
        values.push_back(nullptr);
        return values;
    }

    std::vector<const char *> m_keys;
    std::vector<QByteArray> m_values;
};

// The same server's maintenance database, which every server has.
QByteArray maintenanceAddress(const QString &address)
{
    QUrl url(address);
    url.setPath(QStringLiteral("/postgres"));
    return url.toString().toUtf8();
}

// What went wrong, in the user's words. A server that asked for a password was there; any other
// refusal comes at once, while a server that is not there may take the whole timeout, which is
// not waited for twice.
QString reason(PGconn *failed, Parameters &parameters, const QString &address, qint64 waitedMs)
{
    const bool answered = PQconnectionUsedPassword(failed)
        || (waitedMs < 1000 && parameters.ping() == PQPING_OK);
    if (!answered)
        return QStringLiteral("無法連線到資料庫伺服器：");
    parameters.set("dbname", maintenanceAddress(address));
    PGconn *maintenance = parameters.connect();
    const bool loggedIn = PQstatus(maintenance) == CONNECTION_OK;
    PQfinish(maintenance);
    return loggedIn ? QStringLiteral("資料庫伺服器上沒有這個資料庫：")
                    : QStringLiteral("資料庫伺服器拒絕登入，請檢查帳號和密碼：");
}

} // namespace

pg_conn *Connect(const ConnectInfo &info)
{
    const QString address = info.dataSource.trimmed();
    Parameters parameters;
    parameters.add("user", info.userId.toUtf8());
    parameters.add("password", info.password.toUtf8());
    parameters.add("dbname", address.toUtf8());
    // A server that accepts and never answers, or a cable pulled, must not hang the program.
    parameters.add("connect_timeout", "5");
    parameters.add("client_encoding", "UTF8");
    parameters.add("application_name", "verdalo");
    parameters.add("keepalives_idle", "10");
    parameters.add("keepalives_interval", "5");
    parameters.add("keepalives_count", "3");
    // Also on the connection made again after the server dropped it.
    if (info.reading)
        parameters.add("options", "-c default_transaction_read_only=on");
    QElapsedTimer waited;
    waited.start();
    PGconn *conn = parameters.connect();
    if (PQstatus(conn) == CONNECTION_OK)
        return conn;
    const QString words = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    const QString why = reason(conn, parameters, address, waited.elapsed());
    PQfinish(conn);
    throw DbError(DbError::ServerUnreachable,
                  why + modMain::HideSecrets(address) + QLatin1Char('\n') + words,
                  QStringLiteral("PostgreSQL"));
}

} // namespace PostgresLogin
