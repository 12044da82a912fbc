/*
 * Runs the program's statements on a PostgreSQL server through libpq. open connects, and setUp
 * applies session settings and reads the schema facts the dialect and result readers need. Each
 * statement is translated by m_dialect, gets numbered markers when it has values, and goes through
 * run and send, which can poll a reader callback to cancel it and can resend a read once over a
 * reset connection. check turns a failed result into a DbError, and query builds a ResultTable
 * whose column names get back their written spelling. m_inTransaction, kept by begin, commit and
 * rollback, blocks both the resend and the cancel.
 */
#include "data/PostgresEngine.h"

#include "base/DbError.h"
#include "data/PostgresLogin.h"
#include "data/SqlTrace.h"
#include "data/SqlTree.h"
#include "data/StoredDateTime.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>

#include <libpq-fe.h>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <poll.h>
#endif

#include <cstdlib>
#include <cstring>

namespace {

// The source named on every DbError this file throws.
const QLatin1String Source("PostgreSQL");

// Type numbers of the server's built-in types.
enum : Oid { BoolOid = 16, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26,
             Float4Oid = 700, Float8Oid = 701, DateOid = 1082, TimestampOid = 1114,
             TimestampTzOid = 1184, NumericOid = 1700 };

// A statement that only reads may be sent again on a connection made anew.
bool onlyReads(const QString &sql)
{
    // Only the first six characters are compared, case aside, so "select ..." counts while a
    // statement starting with WITH does not.
    const QString start = sql.trimmed().left(6);
    return start.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0;
}

// How long a statement that keeps a reader runs between asking the reader whether to go on.
constexpr int ReaderSliceMs = 40;

// Waits at most the given time for the socket to become readable; its result is ignored, since the
// caller checks the connection itself after each wait.
void waitForInput(int socket, int milliseconds)
{
#ifdef _WIN32
    WSAPOLLFD wait{SOCKET(socket), POLLRDNORM, 0};
    WSAPoll(&wait, 1, milliseconds);
#else
    pollfd wait{socket, POLLIN, 0};
    poll(&wait, 1, milliseconds);
#endif
}

QByteArray parameterText(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        // Booleans go as "1" or "0", a text the server accepts both for a boolean and for a number
        // column.
        return value.toBool() ? "1" : "0";
    case QMetaType::QDateTime:
        return StoredDateTime::toText(value.toDateTime()).toUtf8();
    case QMetaType::QDate:
        // A date is sent as its day's midnight, in the same stored form as a date-time.
        return StoredDateTime::toText(value.toDate().startOfDay()).toUtf8();
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen significant digits let a double come back from its text unchanged.
        return QByteArray::number(value.toDouble(), 'g', 17);
    default:
        break;
    }
    // Stored texts end without blanks, so that they compare as the server's collation would.
    QString text = value.toString();
    qsizetype end = text.size();
    // Only plain blanks are trimmed from the end: "AB  " goes as "AB", while leading blanks and
    // trailing tabs stay.
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end).toUtf8();
}

// Captions of the schema's tables and columns as written, for the names the server folds.
const QHash<QString, QString> &schemaSpelling()
{
    // Built once on first use; without the resource the map is empty and every name keeps the
    // server's folded spelling.
    static const QHash<QString, QString> spelling = [] {
        QHash<QString, QString> names;
        QFile file(QStringLiteral(":/schema/postgresql/01_tables.sql"));
        if (!file.open(QIODevice::ReadOnly))
            return names;
        const QString script = QString::fromUtf8(file.readAll());
        std::vector<SqlTree::Node> tokens = SqlTree::tokenize(script);
        // A word with any lower-case letter gives its spelling for its lower-case form; of several
        // such spellings, the last one in the script stays.
        for (const SqlTree::Node &token : tokens)
            if (token.kind == SqlTree::Kind::Word && token.text != token.upper)
                names.insert(token.text.toString().toLower(), token.text.toString());
        // A name written in capitals (PWD, ID) keeps them, where no other spelling of it is.
        for (const SqlTree::Node &token : tokens) {
            const QString lower = token.text.toString().toLower();
            if (token.kind == SqlTree::Kind::Word && token.text == token.upper &&
                !names.contains(lower))
                names.insert(lower, token.text.toString());
        }
        return names;
    }();
    return spelling;
}

} // namespace

// The connection is finished when the engine goes.
PostgresEngine::~PostgresEngine() { close(); }

void PostgresEngine::open(const ConnectInfo &info)
{
    // An engine opened again first drops its previous connection.
    close();
    m_conn = PostgresLogin::Connect(info);
    try {
        setUp();
    } catch (...) {
        close();
        throw;
    }
}

// The connection set up as the program expects it, and what it needs to know of the schema.
// A distributor's database stays in the server's memory (or on solid-state disks): a page read
// out of turn costs little more than the next one, so a month's lines are looked up by their
// documents rather than every line of every year scanned.
void PostgresEngine::setUp()
{
    // Server notices are dropped rather than printed by libpq's default processor.
    PQsetNoticeProcessor(m_conn, [](void *, const char *) {}, nullptr);
    // ISO dates in year-month-day order; statement_timeout ends a statement after 5 minutes
    // (300000 ms), and idle_in_transaction_session_timeout ends a session left idle inside a
    // transaction for 10 minutes (600000 ms).
    const QString settings =
        QStringLiteral("SET datestyle = ISO, YMD; SET lock_timeout = %1; "
                       "SET statement_timeout = 300000; SET idle_in_transaction_session_timeout = 600000")
            .arg(*lockWait()) +
        QStringLiteral("; SET random_page_cost = 1.1");
    PGresult *set = PQexec(m_conn, settings.toUtf8().constData());
    check(set);
    PQclear(set);
    // A new or reset session is never inside a transaction.
    m_inTransaction = false;
    // The schema is read only while no flag column is known, so a setUp after a reset reapplies
    // only the settings; a database with no flag column reads its schema again each time.
    if (!m_flagColumns.isEmpty())
        return;
    // to_regtype gives null when no type named flag exists, and then no row comes back.
    PGresult *flags = PQexec(m_conn, "SELECT attrelid, attnum FROM pg_attribute "
                                     "WHERE atttypid = to_regtype('flag') AND NOT attisdropped");
    check(flags);
    // Each flag column is its table's oid and column number, the same pair that PQftable and
    // PQftablecol give for a result column in kindOf.
    for (int r = 0; r < PQntuples(flags); ++r)
        m_flagColumns.insert({quint32(std::strtoul(PQgetvalue(flags, r, 0), nullptr, 10)),
                              std::atoi(PQgetvalue(flags, r, 1))});
    PQclear(flags);
    PGresult *columns = PQexec(m_conn, "SELECT DISTINCT lower(column_name), data_type IN ('text', "
                                       "'character varying', 'character', 'USER-DEFINED') "
                                       "FROM information_schema.columns WHERE table_schema = current_schema()");
    check(columns);
    QSet<QString> texts, numbers;
    // A boolean comes back as "t" or "f", so the first character tells a text column; every other
    // type, dates included, counts as a number column.
    for (int r = 0; r < PQntuples(columns); ++r)
        (*PQgetvalue(columns, r, 1) == 't' ? texts : numbers).insert(QString::fromUtf8(PQgetvalue(columns, r, 0)));
    PQclear(columns);
    numbers -= texts; // a name that is text in one table joins text wherever it stands
    m_dialect.setColumns(std::move(texts), std::move(numbers));
    // bool_and keeps a name only if it is NOT NULL in every ordinary table of the schema that has
    // it; attnum > 0 leaves out system columns.
    PGresult *neverNull = PQexec(m_conn, "SELECT lower(a.attname) FROM pg_attribute AS a "
                                         "JOIN pg_class AS c ON c.oid = a.attrelid "
                                         "WHERE c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped "
                                         "AND c.relnamespace = current_schema()::regnamespace "
                                         "GROUP BY 1 HAVING bool_and(a.attnotnull)");
    check(neverNull);
    QSet<QString> neverNullColumns;
    for (int r = 0; r < PQntuples(neverNull); ++r)
        neverNullColumns.insert(QString::fromUtf8(PQgetvalue(neverNull, r, 0)));
    PQclear(neverNull);
    m_dialect.setNeverNullColumns(std::move(neverNullColumns));
    // A database made by an earlier version may lack it until it is upgraded.
    PGresult *orderKey = PQexec(m_conn, "SELECT EXISTS (SELECT 1 FROM pg_proc WHERE proname = "
                                        "'order_key' AND pronamespace = current_schema()::regnamespace)");
    check(orderKey);
    // EXISTS always yields one row holding "t" or "f".
    m_dialect.setTextOrderKey(*PQgetvalue(orderKey, 0, 0) == 't');
    PQclear(orderKey);
    // For each table, its primary key's column names in the key's own order, joined by ", ".
    PGresult *keys = PQexec(m_conn, "SELECT lower(c.relname), string_agg(a.attname, ', ' ORDER BY "
                                    "array_position(i.indkey, a.attnum)) FROM pg_index AS i "
                                    "JOIN pg_class AS c ON c.oid = i.indrelid "
                                    "JOIN pg_attribute AS a ON a.attrelid = i.indrelid AND "
                                    "a.attnum = ANY (i.indkey) WHERE i.indisprimary AND "
                                    "c.relnamespace = current_schema()::regnamespace "
                                    "GROUP BY c.relname");
    check(keys);
    QHash<QString, QString> primaryKeys;
    for (int r = 0; r < PQntuples(keys); ++r) {
        const QString table = QString::fromUtf8(PQgetvalue(keys, r, 0));
        const QString columns = QString::fromUtf8(PQgetvalue(keys, r, 1));
        // The dialect gets the server's names, which it writes into ORDER BY; m_primaryKeys gets
        // the schema script's spelling of each, as primaryKey returns it.
        primaryKeys.insert(table, columns);
        QStringList &spelled = m_primaryKeys[table];
        for (const QString &column : columns.split(QStringLiteral(", ")))
            spelled << schemaSpelling().value(column, column);
    }
    PQclear(keys);
    m_dialect.setPrimaryKeys(std::move(primaryKeys));
}

void PostgresEngine::close()
{
    // PQfinish frees the connection; the pointer is cleared so a second close does nothing.
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
    m_inTransaction = false;
}

// A connection that libpq reports as lost counts as closed.
bool PostgresEngine::isOpen() const { return m_conn && PQstatus(m_conn) == CONNECTION_OK; }

PGresult *PostgresEngine::send(const QByteArray &sql, const QVariantList &values,
                               const RowsRead &rowsRead, bool &stopped)
{
    // pointers point into texts, which lives until the statement is sent; a null pointer is how
    // libpq takes an SQL NULL.
    QVector<QByteArray> texts;
    QVector<const char *> pointers;
    texts.reserve(values.size());
    for (const QVariant &value : values) {
        const bool null = !value.isValid() || value.isNull();
        texts << (null ? QByteArray() : parameterText(value));
        pointers << (null ? nullptr : texts.back().constData());
    }
    // Without a reader the call waits for the whole result.
    if (!rowsRead) {
        if (values.isEmpty())
            return PQexec(m_conn, sql.constData());
        // No parameter types are given, so the server infers each from its use; all values go and
        // come back as text.
        return PQexecParams(m_conn, sql.constData(), int(values.size()), nullptr,
                            pointers.constData(), nullptr, nullptr, 0);
    }
    const int sent = values.isEmpty()
                         ? PQsendQuery(m_conn, sql.constData())
                         : PQsendQueryParams(m_conn, sql.constData(), int(values.size()), nullptr,
                                             pointers.constData(), nullptr, nullptr, 0);
    // A send that failed returns null, which check reports with the connection's message.
    if (!sent)
        return nullptr;
    // The reader hears now and then while the server works, and may stop the statement there.
    QElapsedTimer slice;
    slice.start();
    // The loop reads input while the server works; the reader is asked only once at least 40 ms
    // have passed since the last asking, so a statement running 130 ms is asked about three times.
    while (PQconsumeInput(m_conn) && PQisBusy(m_conn)) {
        waitForInput(PQsocket(m_conn), ReaderSliceMs);
        if (slice.elapsed() < ReaderSliceMs)
            continue;
        slice.restart();
        // rowsRead(0) answers false to stop; once stopped, the reader is not asked again.
        if (stopped || rowsRead(0))
            continue;
        stopped = true;
        // A cancelled statement would fail the transaction around it: that one runs out.
        if (m_inTransaction)
            continue;
        char message[256];
        // The cancel is only a request to the server; the statement may still end normally, and
        // its result is collected below either way.
        PGcancel *cancel = PQgetCancel(m_conn);
        PQcancel(cancel, message, sizeof message);
        PQfreeCancel(cancel);
        break;
    }
    PGresult *last = nullptr;
    // All results are read, so the connection is free for the next statement; the last one is
    // kept, unless an error came earlier, which is kept in its place.
    while (PGresult *result = PQgetResult(m_conn)) {
        if (last && PQresultStatus(last) == PGRES_FATAL_ERROR) {
            PQclear(result);
            continue;
        }
        PQclear(last);
        last = result;
    }
    return last;
}

PGresult *PostgresEngine::run(const QString &translated, const QVariantList &values, bool reads,
                              const RowsRead &rowsRead)
{
    if (!m_conn)
        throw DbError(DbError::CommandFailed, QStringLiteral("連線尚未開啟"), Source);
    SqlTrace::translated(translated, "POSTGRES");
    // Markers are numbered only when values go with the statement; without them "?" is left as
    // written.
    const QByteArray sql =
        (values.isEmpty() ? translated : PostgresDialect::numberedMarkers(translated)).toUtf8();
    bool stopped = false;
    PGresult *result = send(sql, values, rowsRead, stopped);
    // A read lost with its connection is sent once more after a reset; a write or anything inside
    // a transaction is not, since the reset session no longer holds the transaction.
    if (PQstatus(m_conn) == CONNECTION_BAD && reads && !m_inTransaction && !stopped) {
        PQclear(result);
        PQreset(m_conn);
        if (PQstatus(m_conn) == CONNECTION_OK) {
            // setUp reapplies the session settings, which a new session does not have.
            setUp();
            result = send(sql, values, rowsRead, stopped);
        } else {
            // A failed reset leaves a null result, which check reports as the server being
            // unreachable.
            result = nullptr;
        }
    }
    // A stopped read ends quietly, unless it failed for another reason than its cancel.
    const bool failed = !result || PQresultStatus(result) == PGRES_FATAL_ERROR;
    // SQLSTATE 57014 is the server's code for a cancelled statement.
    const bool cancelled = QByteArray(PQresultErrorField(result, PG_DIAG_SQLSTATE)) == "57014";
    // A null return tells the caller that the reader stopped the statement.
    if (stopped && (!failed || cancelled)) {
        PQclear(result);
        return nullptr;
    }
    // On success the caller owns the result and must clear it.
    check(result);
    return result;
}

void PostgresEngine::check(PGresult *result) const
{
    // A null result is treated as a fatal error.
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY)
        return;
    const QByteArray state = result ? QByteArray(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QByteArray();
    const QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(m_conn)).trimmed();
    // The result is cleared here before throwing, so a caller must not clear it after a throw.
    PQclear(result);
    SqlTrace::failed(message);
    // Lock waits past the timeout, deadlocks and serialization failures: another workstation.
    if (state == "55P03" || state == "40P01" || state == "40001")
        throw DbError(DbError::DatabaseBusy,
                      QStringLiteral("資料庫正由其他工作站使用中，請稍後再試一次。"), Source);
    if (state == "25006")
        throw DbError(DbError::DatabaseReadOnly, QStringLiteral("資料庫是唯讀的，無法寫入。"), Source);
    // Class 08 codes are connection failures, and 57P01 to 57P03 a server shutting down or not yet
    // taking connections.
    if (PQstatus(m_conn) == CONNECTION_BAD || state.startsWith("08") || state == "57P01" ||
        state == "57P02" || state == "57P03")
        throw DbError(DbError::ServerUnreachable, message, Source);
    throw DbError(DbError::CommandFailed, message, Source);
}

qint64 PostgresEngine::execute(const QString &sql)
{
    SqlTrace::statement(sql);
    PGresult *result = run(m_dialect.translate(sql), {}, false);
    // PQcmdTuples gives an empty text for a command that counts no rows, which atoll reads as 0;
    // for an INSERT, UPDATE or DELETE it is the number of rows affected.
    const qint64 rows = std::atoll(PQcmdTuples(result));
    PQclear(result);
    return rows;
}

qint64 PostgresEngine::executeBound(const QString &sql, const QVariantList &values)
{
    SqlTrace::statement(sql);
    PGresult *result = run(m_dialect.translate(sql), values, false);
    const qint64 rows = std::atoll(PQcmdTuples(result));
    PQclear(result);
    return rows;
}

// The statement's own spelling wins, then the schema script's, then the server's lower-case name.
QString PostgresEngine::columnName(const char *name, const QHash<QString, QString> &spelled) const
{
    const QString folded = QString::fromUtf8(name);
    const auto own = spelled.constFind(folded);
    if (own != spelled.constEnd())
        return *own;
    return schemaSpelling().value(folded, folded);
}

ResultTable::ColumnKind PostgresEngine::kindOf(PGresult *result, int column) const
{
    const Oid type = PQftype(result, column);
    if (type == TimestampOid || type == DateOid || type == TimestampTzOid)
        return ResultTable::ColumnKind::DateTime;
    // A computed result column has no table oid, so it never matches a flag column.
    if (m_flagColumns.contains({quint32(PQftable(result, column)), PQftablecol(result, column)}))
        return ResultTable::ColumnKind::Bit;
    return ResultTable::ColumnKind::Plain;
}

bool PostgresEngine::isText(PGresult *result, int row, int column, FieldValue &field)
{
    // Returns true only when the field is a text that the caller reads itself; every other value
    // is already in field.
    if (PQgetisnull(result, row, column)) {
        field.type = FieldValue::Type::Null;
        return false;
    }
    const char *text = PQgetvalue(result, row, column);
    switch (PQftype(result, column)) {
    case BoolOid:
        field.type = FieldValue::Type::Integer;
        // A boolean comes back as "t" or "f".
        field.integer = text[0] == 't' ? 1 : 0;
        return false;
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        field.type = FieldValue::Type::Integer;
        field.integer = std::strtoll(text, nullptr, 10);
        return false;
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        // Numeric values are read into a double.
        field.type = FieldValue::Type::Real;
        field.real = std::strtod(text, nullptr);
        return false;
    default:
        field.type = FieldValue::Type::Text;
        return true;
    }
}

PGresult *PostgresEngine::runReading(const QString &sql, const QVariantList &values,
                                     const RowsRead &rowsRead)
{
    SqlTrace::statement(sql);
    // Whether the read may be resent is judged on the untranslated statement.
    return run(m_dialect.translate(sql), values, onlyReads(sql), rowsRead);
}

ResultTable PostgresEngine::headsOf(PGresult *result, const QString &sql) const
{
    ResultTable heads;
    // The server folds plain names to lower case: the statement's own spelling comes back.
    QHash<QString, QString> spelled;
    // Each word in the statement is a candidate spelling; a word written twice with different case
    // keeps its last spelling.
    std::vector<SqlTree::Node> tokens = SqlTree::tokenize(sql);
    for (const SqlTree::Node &token : tokens)
        if (token.kind == SqlTree::Kind::Word)
            spelled.insert(token.text.toString().toLower(), token.text.toString());
    for (int c = 0; c < PQnfields(result); ++c) {
        heads.names << columnName(PQfname(result, c), spelled);
        heads.kinds << kindOf(result, c);
    }
    return heads;
}

ResultTable PostgresEngine::query(const QString &sql, const QVariantList &values,
                                  const RowsRead &rowsRead)
{
    PGresult *result = runReading(sql, values, rowsRead);
    if (!result) // the reader stopped it before its first row
        return {};
    ResultTable table = headsOf(result, sql);
    const int columns = PQnfields(result);
    const int rows = PQntuples(result);
    // Cells are stored row by row, so row r, column c is cell r * columns + c.
    table.cells.reserve(qsizetype(rows) * columns);
    QVector<QString> above(columns);
    FieldValue field;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (!isText(result, r, c, field)) {
                table.cells.push_back(field.toVariant());
                continue;
            }
            // A text equal to the one above it in its column shares its characters.
            const char *text = PQgetvalue(result, r, c);
            const int length = PQgetlength(result, r, c);
            // The previous row's text is reused only when its length and bytes match and it was
            // not null; a null above leaves above[c] holding an older row's text, so the text is
            // read anew.
            if (r == 0 || PQgetlength(result, r - 1, c) != length ||
                std::memcmp(PQgetvalue(result, r - 1, c), text, size_t(length)) != 0 ||
                PQgetisnull(result, r - 1, c))
                above[c] = QString::fromUtf8(text, length);
            table.cells.push_back(QVariant(above[c]));
        }
        // After each RowsReadStep rows the reader hears the count so far; false keeps the rows
        // read and drops the rest.
        if (rowsRead && (r + 1) % RowsReadStep == 0 && !rowsRead(r + 1))
            break;
    }
    PQclear(result);
    return table;
}

qint64 PostgresEngine::lastIdentity()
{
    const ResultTable t = query(QStringLiteral("SELECT last_identity()"));
    // last_identity() is a database function; an empty result gives 0.
    return t.cells.isEmpty() ? 0 : t.cells.first().toLongLong();
}

QStringList PostgresEngine::primaryKey(const QString &table)
{
    // Every save of a record asks: the schema's keys are known from the connection's start.
    const auto known = m_primaryKeys.constFind(table.toLower());
    if (known != m_primaryKeys.constEnd())
        return *known;
    // A table not known at setUp is asked of the server each time; to_regclass gives null for an
    // unknown name, so the list then comes back empty.
    const ResultTable t = query(
        QStringLiteral("SELECT a.attname FROM pg_index AS i JOIN pg_attribute AS a ON a.attrelid = "
                       "i.indrelid AND a.attnum = ANY (i.indkey) WHERE i.indrelid = to_regclass(?) "
                       "AND i.indisprimary ORDER BY array_position(i.indkey, a.attnum)"),
        {table.toLower()});
    QStringList names;
    for (const QVariant &name : t.cells)
        names << schemaSpelling().value(name.toString(), name.toString());
    return names;
}

void PostgresEngine::begin()
{
    // Writers take turns, as on the embedded file: two workstations never count the same
    // document number, and a wait longer than the lock timeout is the busy message.
    execute(QStringLiteral("BEGIN"));
    m_inTransaction = true;
    try {
        // The advisory lock is held until COMMIT or ROLLBACK ends the transaction; a wait past
        // lock_timeout fails with 55P03, which check turns into the busy error, and the
        // transaction is rolled back before the error goes on.
        PQclear(run(QStringLiteral("SELECT pg_advisory_xact_lock(7305)"), {}, false));
    } catch (const DbError &) {
        rollback();
        throw;
    }
}

void PostgresEngine::commit()
{
    // The flag is cleared first, so even a COMMIT that throws leaves the engine outside a
    // transaction.
    m_inTransaction = false;
    execute(QStringLiteral("COMMIT"));
}

void PostgresEngine::rollback()
{
    m_inTransaction = false;
    execute(QStringLiteral("ROLLBACK"));
}

void PostgresEngine::executeScript(const QString &script)
{
    SqlTrace::statement(script);
    if (!m_conn)
        throw DbError(DbError::CommandFailed, QStringLiteral("連線尚未開啟"), Source);
    // The script goes untranslated and without parameters in one PQexec, which runs several
    // statements separated by semicolons; it is not resent on a lost connection.
    PGresult *result = PQexec(m_conn, script.toUtf8().constData());
    check(result);
    PQclear(result);
}
