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

TestDatabase::TestDatabase() : m_server(TestServerAddress())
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
