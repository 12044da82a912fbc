#pragma once

#include "data/Engine.h"
#include "data/ServerFunctions.h"
#include "data/SqliteDialect.h"

struct sqlite3;
struct sqlite3_stmt;

// The embedded engine: a database file opened through Qt's SQLite driver, statements
// translated and run on the driver's handle.
class SqliteEngine : public Engine
{
public:
    SqliteEngine();
    ~SqliteEngine() override;

    void open(const ConnectInfo &info) override;
    void close() override;
    bool isOpen() const override { return m_db != nullptr; }
    qint64 execute(const QString &sql) override;
    qint64 executeBound(const QString &sql, const QVariantList &values) override;
    ResultTable query(const QString &sql, const QVariantList &values = {},
                      const RowsRead &rowsRead = {}) override;
    void read(const QString &sql, RowReader &reader) override;
    qint64 lastIdentity() override;
    QStringList primaryKey(const QString &table) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    // Kept open between uses while its file is the one it opened: a file removed meanwhile
    // would take every later change with it.
    bool keepsOpen() const override;

    void executeScript(const QString &script) override;
    sqlite3 *handle() const { return m_db; }
    // How long a statement waits for another workstation's lock (tests shorten it).
    static void setBusyTimeout(int milliseconds);
    // Whether the folder of the file at path may be written, by its write bits.
    static bool folderWritable(const QString &path);
    // Whether the file at path may be written, by its write bits, also for an administrator.
    static bool fileWritable(const QString &path);

private:
    // Refuses files that can't be a database; true when it may only be read. A writable file in
    // a folder that can't be written is refused, unless the connection only reads it.
    static bool checkFile(const QString &path, bool reading);
    static QString openFailure(int code);
    sqlite3_stmt *prepare(const QString &translated);
    sqlite3_stmt *start(const QString &sql, const QVariantList &values, ResultTable &heads);
    [[noreturn]] void fail(int code) const;
    void registerFunctions();
    void rebuildCaseBlindIndexesOnce();
    void loadTextColumns();
    void loadFunctionContext();

    QString m_name;
    QString m_path;
    QString m_fileIdentity;
    sqlite3 *m_db = nullptr;
    // Nothing is written: no journal mode set, no statistics gathered on closing.
    bool m_reading = false;
    SqliteDialect m_dialect;
    ServerFunctions::Context m_context;
};
