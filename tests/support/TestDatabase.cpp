#include "tests/support/TestDatabase.h"

#include "app/Screens.h"
#include "base/modMain.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/modConn.h"
#include "units/ServerQuantityFunctions.h"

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

TestDatabase::TestDatabase()
{
    modSystem_TORVO::RegisterServerFunctions();
    m_path = m_dir.filePath(QStringLiteral("test.db"));
    modSchema::CreateSqliteDatabase(m_path);
    UseDatabasePath(m_path);
}

TestDatabase::~TestDatabase() { modConn::ResetSharedConnection(); }

void TestDatabase::exec(const QString &script) const
{
    Connection connection;
    connection.open(QStringLiteral("Data Source=") + m_path);
    connection.executeScript(script);
    connection.close();
}
