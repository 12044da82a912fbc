#pragma once

#include "data/Engine.h"

#include <QString>

#include <memory>

// A connection to the database named by a connection string. Closing it keeps the embedded
// engine's file handle for the next open, as a server client's pool would.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void open(const QString &connectString);
    void close();
    bool isOpen() const { return m_open; }

    // Runs a statement that returns no rows; the number of records affected.
    qint64 execute(const QString &sql);
    ResultTable query(const QString &sql, const QVariantList &values = {});
    // A statement's rows handed to a reader as they are read.
    void read(const QString &sql, RowReader &reader);
    qint64 executeBound(const QString &sql, const QVariantList &values);
    qint64 lastIdentity();
    QStringList primaryKey(const QString &table);

    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    bool inTransaction() const { return m_inTransaction; }

    bool isSqlite() const;
    // Which opening of a database the connection holds: a new number whenever it opens one
    // again (a file put back or replaced meanwhile), never one another opening had.
    quint64 opening() const { return m_opening; }
    // Runs a script of several statements as written, untranslated.
    void executeScript(const QString &script);

private:
    Engine &engine();
    template <typename Call>
    auto guarded(Call &&call);

    std::unique_ptr<Engine> m_engine;
    QString m_connectString;
    bool m_open = false;
    bool m_inTransaction = false;
    quint64 m_opening = 0;
};
