#include "tests/support/TestDatabase.h"

#include "app/Screens.h"
#include "base/DbError.h"
#include "base/modMain.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/modConn.h"
#include "units/ServerQuantityFunctions.h"

#include <QFile>
#include <QTest>

TemporarySettings::TemporarySettings()
    : m_path(m_dir.filePath(QStringLiteral("verdalo.ini"))), m_before(qgetenv("VERDALO_SETTINGS"))
{
    qputenv("VERDALO_SETTINGS", m_path.toLocal8Bit());
}

TemporarySettings::~TemporarySettings()
{
    if (m_before.isEmpty())
        qunsetenv("VERDALO_SETTINGS");
    else
        qputenv("VERDALO_SETTINGS", m_before);
}

void UseDatabasePath(const QString &path)
{
    modMain::InstallScreens();
    modMain::SetFixedValues();
    modMain::ServerIP = path;
    modMain::ConnectString = modMain::ComposeConnectString();
    modConn::ResetSharedConnection();
}

QString ConnectStringFor(const QString &serverIP)
{
    modMain::SetFixedValues();
    const QString before = modMain::ServerIP;
    modMain::ServerIP = serverIP;
    const QString composed = modMain::ComposeConnectString();
    modMain::ServerIP = before;
    return composed;
}

QString ValuesRows(int count, const std::function<QString(int)> &row)
{
    QStringList rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows << QLatin1Char('(') + row(i) + QLatin1Char(')');
    return rows.join(QLatin1Char(','));
}

namespace {

void runOnServer(const QString &server, const QString &statement)
{
    Connection connection;
    connection.open(ConnectStringFor(server + QStringLiteral("/postgres")));
    connection.executeScript(statement);
    connection.close();
}

} // namespace

QString TestServerAddress()
{
    QFile file(qEnvironmentVariable("VERDALO_TEST_SERVER_FILE"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

TestDatabase::TestDatabase(TestEngine engine)
    : m_server(engine == TestEngine::EmbeddedFile ? QString() : TestServerAddress())
{
    modSystem_TORVO::RegisterServerFunctions();
    if (m_server.isEmpty()) {
        m_path = m_dir.filePath(QStringLiteral("test.db"));
        modSchema::CreateSqliteDatabase(m_path);
    } else {
        static int made = 0;
        m_name = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
        runOnServer(m_server, QStringLiteral("CREATE DATABASE %1 TEMPLATE verdalo_template").arg(m_name));
        m_path = m_server + QLatin1Char('/') + m_name;
    }
    UseDatabasePath(m_path);
}

TestDatabase::~TestDatabase()
{
    modConn::ResetSharedConnection();
    // The server's own workers may hold the database a moment; the cluster goes at the end anyway.
    for (int attempt = 0; !m_server.isEmpty() && attempt < 5; ++attempt) {
        try {
            runOnServer(m_server, QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(m_name));
            return;
        } catch (const DbError &) {
            QTest::qWait(200);
        }
    }
}

QString TestDatabase::connectString() const { return ConnectStringFor(m_path); }

void TestDatabase::exec(const QString &script) const
{
    Connection connection;
    connection.open(connectString());
    connection.executeScript(script);
    // Rows written with their own ids: the server's identities go on after them, as the file's do.
    if (onServer())
        connection.executeScript(QStringLiteral("SELECT sync_identities()"));
    connection.close();
}

void TestDatabase::setReachable(bool reachable)
{
    if (onServer()) {
        runOnServer(m_server, QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2")
                                  .arg(m_name, reachable ? "true" : "false"));
        if (reachable)
            return;
        // A backend told to end goes a moment later: the program's next statement must find it
        // gone.
        Connection connection;
        connection.open(ConnectStringFor(m_server + QStringLiteral("/postgres")));
        // The program's own connections only: the server's maintenance workers are not ours
        // to end.
        const QString others = QStringLiteral("FROM pg_stat_activity WHERE datname = '%1' AND "
                                              "usename = current_user")
                                   .arg(m_name);
        connection.query(QStringLiteral("SELECT pg_terminate_backend(pid) ") + others);
        for (int wait = 0; wait < 250; ++wait) {
            if (connection.query(QStringLiteral("SELECT COUNT(*) ") + others)
                    .cells.value(0)
                    .toInt() == 0)
                break;
            QTest::qWait(20);
        }
        connection.close();
        return;
    }
    const QString away = m_path + QStringLiteral(".moved");
    for (const char *suffix : {"", "-wal", "-shm"}) {
        const QString here = m_path + QLatin1String(suffix), there = away + QLatin1String(suffix);
        QFile::rename(reachable ? there : here, reachable ? here : there);
    }
}

void TestDatabase::refuseWrites(const QString &event, const QString &table, const QString &condition) const
{
    if (!onServer()) {
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 %3 BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                 .arg(event, table, condition.isEmpty() ? QString() : QStringLiteral("WHEN ") + condition));
        return;
    }
    exec(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                        "$$ BEGIN RAISE EXCEPTION 'refused'; END $$; "
                        "CREATE TRIGGER refuse BEFORE %1 ON %2 FOR EACH ROW %3 EXECUTE FUNCTION refuse();")
             .arg(event, table, condition.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(condition)));
}

void TestDatabase::allowWrites(const QString &table) const
{
    exec(onServer() ? QStringLiteral("DROP TRIGGER refuse ON %1").arg(table) : QStringLiteral("DROP TRIGGER refuse"));
}
