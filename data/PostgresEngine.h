#pragma once

#include "data/Engine.h"
#include "data/PostgresDialect.h"

#include <QHash>
#include <QSet>

#include <utility>

struct pg_conn;
struct pg_result;

// The database server as PostgreSQL, through its own client library: one connection kept
// between uses, statements translated from the program's dialect.
class PostgresEngine : public Engine
{
public:
    ~PostgresEngine() override;

    void open(const ConnectInfo &info) override;
    void close() override;
    bool isOpen() const override;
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
    bool keepsOpen() const override { return isOpen(); }
    void executeScript(const QString &script) override;
    pg_conn *handle() const { return m_conn; }

private:
    // Runs a translated statement; a dropped connection is made again once for a reading one.
    // Null when rowsRead stopped it before its result came.
    pg_result *run(const QString &translated, const QVariantList &values, bool reads,
                   const RowsRead &rowsRead = {});
    // With rowsRead, asks it between slices of the server's work and cancels on a stop.
    pg_result *send(const QByteArray &sql, const QVariantList &values, const RowsRead &rowsRead,
                    bool &stopped);
    // A program's reading statement run; null when rowsRead stopped it.
    pg_result *runReading(const QString &sql, const QVariantList &values, const RowsRead &rowsRead);
    // The result's column names as the statement spells them, and how to read each.
    ResultTable headsOf(pg_result *result, const QString &sql) const;
    // A cell's value into field, unless it is a text (true): its bytes are left to the caller.
    static bool isText(pg_result *result, int row, int column, FieldValue &field);
    // Throws the error a failed result carries, as the embedded engine's numbers say it.
    void check(pg_result *result) const;
    void setUp();
    QString columnName(const char *name, const QHash<QString, QString> &spelled) const;
    ResultTable::ColumnKind kindOf(pg_result *result, int column) const;

    pg_conn *m_conn = nullptr;
    bool m_inTransaction = false;
    PostgresDialect m_dialect;
    QSet<std::pair<quint32, int>> m_flagColumns; // (table, column) of the 0/1 flags
    QHash<QString, QStringList> m_primaryKeys;   // by lower-case table name
};
