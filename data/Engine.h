#pragma once

#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

// What a statement returned: column names, how to read each column, the cells row by row.
struct ResultTable
{
    enum class ColumnKind { Plain, DateTime, Bit };

    QStringList names;
    QVector<ColumnKind> kinds;
    QVector<QVariant> cells;

    int columnCount() const { return names.size(); }
    int rowCount() const { return names.isEmpty() ? 0 : int(cells.size() / names.size()); }
};

// Told how many rows a statement has read so far, every RowsReadStep rows, so that long reads
// can show they go on; false stops the read there, with the rows read so far.
using RowsRead = std::function<bool(int rows)>;
constexpr int RowsReadStep = 4096;

// One value of a row as the engine stepped it; a text lives until the next row.
struct FieldValue
{
    enum class Type : quint8 { Null, Integer, Real, Text, Other };

    Type type = Type::Null;
    qint64 integer = 0;
    double real = 0;
    QStringView text;
    const QVariant *other = nullptr; // what query() would give, for any other type

    // The value as query() gives it.
    QVariant toVariant() const;
};

// Takes a statement's rows one at a time as the engine steps them, without a table between.
class RowReader
{
public:
    virtual ~RowReader() = default;
    virtual void columns(const QStringList &names,
                         const QVector<ResultTable::ColumnKind> &kinds) = 0;
    // One value a column, in order.
    virtual void row(const FieldValue *fields) = 0;
    // Told now and then how many rows the engine has come to, also while it works toward the
    // next row or fetches every row before handing them over.
    virtual void fetching(int /*rows*/) {}
    // True once the reader wants no more rows: the read ends there.
    virtual bool stopped() const { return false; }
};

// Where a connection string points: the entries the engines use.
struct ConnectInfo
{
    QString dataSource;
    QString catalog;
    QString userId;
    QString password;
    // "Mode=Read": the connection only reads, and leaves the database as it found it.
    bool reading = false;

    static ConnectInfo parse(const QString &connectString);
    // The connection string with the login's password replaced by asterisks, for showing.
    static QString hidePassword(const QString &connectString);
    bool isSqlite() const;
    QString sqlitePath() const;
    // A server address written postgresql://host[:port]/database.
    bool isPostgres() const;
};

// One database engine behind the shared connection; only data/ sees it.
class Engine
{
public:
    virtual ~Engine() = default;

    virtual void open(const ConnectInfo &info) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual qint64 execute(const QString &sql) = 0;
    virtual qint64 executeBound(const QString &sql, const QVariantList &values) = 0;
    // Values bind to the statement's "?" markers in order.
    virtual ResultTable query(const QString &sql, const QVariantList &values = {},
                              const RowsRead &rowsRead = {}) = 0;
    // The rows of query() handed to a reader as they are stepped.
    virtual void read(const QString &sql, RowReader &reader);
    virtual qint64 lastIdentity() = 0;
    virtual QStringList primaryKey(const QString &table) = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // Whether a physical connection may stay open between operations.
    virtual bool keepsOpen() const = 0;
    // Runs a script of several statements as written, without translation.
    virtual void executeScript(const QString &script);

    // How long a statement waits for another workstation's lock (tests shorten it).
    static void setLockWait(int milliseconds);
    static const int *lockWait();

    static std::unique_ptr<Engine> create(const ConnectInfo &info);
};
