#include "tools/ServerBackup.h"

#include "base/DbError.h"
#include "base/modMain.h"
#include "data/Connection.h"
#include "data/PartialFile.h"
#include "data/Schema.h"
#include "tools/NewDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace ServerBackup {
namespace {

const QLatin1String Source("verdalo-db");

[[noreturn]] void fail(const QString &message)
{
    throw DbError(DbError::CommandFailed, modMain::HideSecrets(message), Source);
}

// A server database as the client tools reach it under the shared login. A command line is
// seen by every user of the machine: the password goes by the environment instead, also one
// that the address carries itself.
struct Server
{
    explicit Server(const QString &given) : address(given.trimmed())
    {
        connectString = connectStringFor(address);
        const ConnectInfo login = ConnectInfo::parse(connectString);
        user = login.userId;
        password = login.password;
        QUrl url(address);
        if (url.path().size() < 2)
            fail(QStringLiteral("位址沒有資料庫名稱：") + address);
        if (!url.password().isEmpty())
            password = url.password();
        url.setPassword({});
        toolAddress = url.toString();
    }

    QString address;
    QString connectString;
    QString toolAddress;
    QString user;
    QString password;
};

// Debian keeps each major version's tools in a folder of its own. The server's own version
// reads back what it wrote and writes statements the server knows; the newest reads any dump.
QString toolPath(const QString &name, int serverMajor)
{
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QList<int> versions;
    for (const QString &entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int version = entry.toInt(&ok);
        if (ok && QFileInfo(root.filePath(entry + QStringLiteral("/bin/") + name)).isExecutable())
            versions << version;
    }
    std::sort(versions.begin(), versions.end());
    const auto fits = std::find_if(versions.cbegin(), versions.cend(),
                                   [serverMajor](int v) { return v >= serverMajor; });
    if (serverMajor > 0 && fits != versions.cend())
        return root.filePath(QStringLiteral("%1/bin/").arg(*fits) + name);
    if (!versions.isEmpty())
        return root.filePath(QStringLiteral("%1/bin/").arg(versions.last()) + name);
    const QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        fail(QStringLiteral("找不到資料庫伺服器的工具程式 %1，請安裝 PostgreSQL 的用戶端工具")
                 .arg(name));
    return found;
}

// One of the server's client tools, run to its end: the password in its environment, the
// tables it reaches shown as they come, its other words kept for a failure's message.
class ServerTool
{
public:
    ServerTool(const Server &server, const QString &name, int serverMajor)
        : m_name(name), m_path(toolPath(name, serverMajor))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PGPASSWORD"), server.password);
        environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("5"));
        environment.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("verdalo-db"));
        // The tools' words in one language, so that their progress lines can be read.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.remove(QStringLiteral("LANGUAGE"));
        m_process.setProcessEnvironment(environment);
    }
    ~ServerTool()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished();
    }

    QProcess &process() { return m_process; }
    // Counts the tables the tool's talk names after the words given, out of total.
    void countTables(const QString &talk, int total)
    {
        m_talk = talk;
        m_total = total;
    }
    void start(const QStringList &arguments)
    {
        m_process.start(m_path, arguments);
        if (!m_process.waitForStarted())
            fail(QStringLiteral("無法執行 %1：%2").arg(m_path, m_process.errorString()));
    }
    // Takes the lines the tool wrote on stderr so far.
    void readTalk()
    {
        m_pending += m_process.readAllStandardError();
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            take(QString::fromUtf8(m_pending.left(end)));
            m_pending.remove(0, end + 1);
        }
    }
    bool finish()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(-1);
        readTalk();
        if (!m_pending.isEmpty())
            take(QString::fromUtf8(std::exchange(m_pending, {})));
        return succeeded();
    }
    bool succeeded() const
    {
        return m_process.state() == QProcess::NotRunning
            && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    // What the tool said besides its progress; that it stopped, when it said nothing.
    QString said() const
    {
        if (!m_said.isEmpty())
            return m_said.join(QLatin1Char('\n'));
        if (m_process.exitStatus() == QProcess::CrashExit)
            return m_name + QStringLiteral(": ") + m_process.errorString();
        return m_name + QStringLiteral(": exit code %1").arg(m_process.exitCode());
    }

private:
    void take(const QString &line)
    {
        const QString prefix = m_name + QStringLiteral(": ");
        if (!line.startsWith(prefix)) {
            if (!line.trimmed().isEmpty())
                m_said << line; // the server's words, as psql passes them on
            return;
        }
        const QString talk = line.mid(prefix.size());
        for (const char *level : {"error:", "warning:", "detail:", "hint:"})
            if (talk.startsWith(QLatin1String(level))) {
                m_said << line;
                return;
            }
        if (m_total <= 0 || m_talk.isEmpty() || !talk.startsWith(m_talk))
            return;
        QString table = talk.mid(m_talk.size());
        table.remove(QLatin1Char('"'));
        std::fprintf(stderr, "table %d of %d: %s\n", ++m_done, m_total, qPrintable(table));
    }

    QProcess m_process;
    QString m_name;
    QString m_path;
    QByteArray m_pending;
    QStringList m_said;
    QString m_talk;
    int m_total = 0;
    int m_done = 0;
};

// The reason in the program's words, then the tool's own.
[[noreturn]] void toolFailed(const QString &what, const QString &said, const QString &folder = {})
{
    const bool full = said.contains(QLatin1String("No space left on device"))
        || said.contains(QLatin1String("File too large"));
    if (full && !folder.isEmpty())
        fail(QStringLiteral("磁碟空間不足，無法寫入：") + folder + QLatin1Char('\n') + said);
    fail(what + QLatin1Char('\n') + said);
}

// The engine says whether the server was not reached or refused the login, naming the address.
void openOn(Connection &connection, const Server &server)
{
    try {
        connection.open(server.connectString);
    } catch (const DbError &error) {
        fail(error.description());
    }
}

qint64 number(Connection &connection, const QString &sql)
{
    return connection.query(sql).cells.value(0).toLongLong();
}

int serverMajor(Connection &connection)
{
    return int(number(connection, QStringLiteral("SELECT current_setting('server_version_num')"))
               / 10000);
}

int tablesIn(Connection &connection)
{
    return int(number(connection, QStringLiteral("SELECT COUNT(*) FROM pg_tables "
                                                 "WHERE schemaname = current_schema()")));
}

// The tables a custom-format dump of the program's database holds rows of; anything else is
// refused before a target is touched.
int tablesInDump(const Server &server, const QString &dump)
{
    const QFileInfo file(dump);
    if (!file.isFile())
        fail(QStringLiteral("找不到備份檔：") + dump);
    ServerTool list(server, QStringLiteral("pg_restore"), 0);
    list.start({QStringLiteral("--list"), file.absoluteFilePath()});
    const bool listed = list.finish();
    const QString listing = QString::fromUtf8(list.process().readAllStandardOutput());
    if (!listed || !listing.contains(QLatin1String("Format: CUSTOM")))
        fail(QStringLiteral("這個檔案不是資料庫伺服器的備份檔：") + dump
             + (listed ? QString() : QLatin1Char('\n') + list.said()));
    static const QRegularExpression data(QStringLiteral(R"(^\d+; \d+ \d+ TABLE DATA \S+ (\S+) )"),
                                         QRegularExpression::MultilineOption);
    QStringList tables;
    for (auto it = data.globalMatch(listing); it.hasNext();)
        tables << it.next().captured(1);
    if (!tables.contains(QLatin1String("or_headoutorder")))
        fail(QStringLiteral("這個備份檔不是本系統的資料庫：") + dump);
    return int(tables.size());
}

// A target with tables is replaced only when told: documents, or tables of another program.
void refuseUnlessReplacing(Connection &target, const Server &server, bool replace)
{
    // A workstation left connected would go on saving into what the restore takes away.
    const int others =
        target
            .query(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                  "current_database() AND pid <> pg_backend_pid() AND "
                                  "backend_type = 'client backend'"))
            .cells.value(0)
            .toInt();
    if (others > 0)
        fail(QStringLiteral("還有 %1 個連線正在使用這個資料庫：").arg(others) + server.address +
             QStringLiteral("；請先關閉各工作站的程式，再還原"));
    if (replace || tablesIn(target) == 0)
        return;
    const QString asked = QStringLiteral("；確定要以備份取代它時，請加上 --replace");
    qint64 documents = 0;
    try {
        documents = documentCount(target);
    } catch (const DbError &) {
        fail(QStringLiteral("目標資料庫不是本系統的資料庫：") + server.address + asked);
    }
    if (documents > 0)
        fail(QStringLiteral("目標資料庫已有 %1 張單據：").arg(documents) + server.address + asked);
}

// Whatever the target holds goes, and the dump comes in, in one transaction that is committed
// only once the whole dump was read: a dump that breaks off, or a statement the server refuses,
// leaves the target as it was.
const char Prologue[] = "SET client_min_messages = warning;\n"
                        "SET lock_timeout = '30s';\n"
                        "BEGIN;\n"
                        "DROP SCHEMA IF EXISTS public CASCADE;\n"
                        "CREATE SCHEMA public;\n"
                        "GRANT USAGE ON SCHEMA public TO PUBLIC;\n";
const char Epilogue[] = "RESET search_path;\n"
                        "SELECT sync_identities();\n"
                        "COMMIT;\n";

// pg_restore writes the dump as statements; they pass through here to psql, which runs them.
void restoreInto(const Server &server, const QString &dump, int serverMajor, int tables)
{
    ServerTool restore(server, QStringLiteral("pg_restore"), serverMajor);
    ServerTool psql(server, QStringLiteral("psql"), serverMajor);
    restore.countTables(QStringLiteral("processing data for table "), tables);
    psql.process().setStandardOutputFile(QProcess::nullDevice());
    restore.start({QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                   QStringLiteral("--verbose"), QStringLiteral("--file=-"),
                   QFileInfo(dump).absoluteFilePath()});
    psql.start({QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"),
                QStringLiteral("--no-password"), QStringLiteral("--set=ON_ERROR_STOP=1"),
                QStringLiteral("--username=") + server.user,
                QStringLiteral("--dbname=") + server.toolAddress, QStringLiteral("--file=-")});
    psql.process().write(Prologue);
    QProcess &from = restore.process();
    QProcess &to = psql.process();
    for (;;) {
        const bool ended = from.state() == QProcess::NotRunning;
        if (!ended)
            from.waitForReadyRead(100);
        to.write(from.readAllStandardOutput());
        // A few megabytes ahead of psql at most; pg_restore waits meanwhile.
        to.waitForBytesWritten(0);
        while (to.bytesToWrite() > (4 << 20) && to.state() == QProcess::Running)
            to.waitForBytesWritten(100);
        restore.readTalk();
        psql.readTalk();
        if (ended || to.state() != QProcess::Running)
            break;
    }
    QString said;
    if (to.state() != QProcess::Running) {
        psql.finish(); // it stopped at a statement the server refused
        said = psql.said();
    } else if (!restore.finish()) {
        to.kill(); // the connection ends without a commit
        to.waitForFinished();
        said = restore.said();
    } else {
        to.write(Epilogue);
        if (psql.finish())
            return;
        said = psql.said();
    }
    toolFailed(QStringLiteral("無法還原到資料庫伺服器，資料庫維持原狀：") + server.address, said);
}

// The target's connection; a database not there yet is made as init makes it, without
// tables. Whether it was made.
bool openOrMake(Connection &target, const Server &server)
{
    try {
        target.open(server.connectString);
        return false;
    } catch (const DbError &error) {
        bool made = false;
        try {
            made = modSchema::CreateEmptyPostgresDatabase(server.connectString);
        } catch (const DbError &) {
        }
        if (!made)
            fail(error.description());
    }
    openOn(target, server);
    return true;
}

} // namespace

void Dump(const QString &address, const QString &destination)
{
    const Server server(address);
    if (QFileInfo::exists(destination))
        fail(QStringLiteral("備份檔已經存在：") + destination);
    PartialFile::checkFolder(destination, Source);
    Connection source;
    openOn(source, server);
    const int major = serverMajor(source);
    const int tables = tablesIn(source);
    source.close();

    PartialFile partial(destination, Source);
    ServerTool dump(server, QStringLiteral("pg_dump"), major);
    dump.countTables(QStringLiteral("dumping contents of table "), tables);
    dump.start({QStringLiteral("--format=custom"), QStringLiteral("--verbose"),
                QStringLiteral("--no-password"), QStringLiteral("--username=") + server.user,
                QStringLiteral("--file=") + partial.path(),
                QStringLiteral("--dbname=") + server.toolAddress});
    if (!dump.finish())
        toolFailed(QStringLiteral("無法備份資料庫伺服器：") + server.address, dump.said(),
                   QFileInfo(destination).absolutePath());
    partial.putInPlace(destination);
}

void Load(const QString &dump, const QString &address, bool replace)
{
    const Server server(address);
    const int tables = tablesInDump(server, dump);
    Connection target;
    const bool made = openOrMake(target, server);
    try {
        if (!made)
            refuseUnlessReplacing(target, server, replace);
        const int major = serverMajor(target);
        target.close();
        restoreInto(server, dump, major, tables);
        openOn(target, server);
        target.executeScript(QStringLiteral("ANALYZE"));
        target.close();
    } catch (...) {
        target.close();
        if (made) {
            try {
                modSchema::DropPostgresDatabase(server.connectString);
            } catch (const DbError &) {
                // an empty database left behind says less than the failure itself
            }
        }
        throw;
    }
}

} // namespace ServerBackup
