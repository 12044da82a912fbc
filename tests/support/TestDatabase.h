#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>

// The settings store's file, made in a temporary folder for as long as this lives, so that no
// test reads or writes the user's own settings; the one before is restored afterwards.
class TemporarySettings
{
public:
    TemporarySettings();
    ~TemporarySettings();

    QString path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_before;
};

// A real database made from the schema scripts in a temporary folder, made the program's
// database: ServerIP and ConnectString point to it and the shared connection is fresh.
// It brings its own settings file. Where VERDALO_TEST_SERVER_FILE names the address of the
// tests' database server, it is a new server database copied from the cluster's template,
// unless asked for the embedded file whatever the run.
enum class TestEngine { AsTheRunSays, EmbeddedFile };

class TestDatabase
{
public:
    explicit TestDatabase(TestEngine engine = TestEngine::AsTheRunSays);
    ~TestDatabase();

    // The file, or the server database's address.
    QString path() const { return m_path; }
    QString connectString() const;
    bool onServer() const { return !m_server.isEmpty(); }
    // Runs statements as written on the database, outside the shared connection.
    void exec(const QString &script) const;
    // Another workstation's rule: every INSERT or UPDATE (event) of the table's rows that meet
    // the condition (on NEW or OLD; empty for all) is refused with the message "refused".
    void refuseWrites(const QString &event, const QString &table, const QString &condition = {}) const;
    void allowWrites(const QString &table) const;
    // Takes the database out of the program's reach while it has it open (the file moved
    // away; the server's database closed to connections, its own cut), and brings it back.
    void setReachable(bool reachable);

private:
    TemporarySettings m_settings;
    QTemporaryDir m_dir;
    QString m_path;
    QString m_server;
    QString m_name;
};

// The address of the tests' database server (postgresql://host:port), or empty.
QString TestServerAddress();

// The program's connection string for a database file or server address, under the shared login.
QString ConnectStringFor(const QString &serverIP);

// A VALUES list of count rows, row(i) giving the i-th row's fields: one fixture for every
// engine, where a generated series would need each engine's own text functions.
QString ValuesRows(int count, const std::function<QString(int)> &row);

// Points the program at a database file that does not need to exist.
void UseDatabasePath(const QString &path);
