#include "data/SqliteEngine.h"

#include "base/DbError.h"
#include "data/BusyWait.h"
#include "data/FileIdentity.h"
#include "data/ServerFunctions.h"
#include "data/SqlTrace.h"
#include "data/StoredDateTime.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUrl>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace {

const QLatin1String Source("SQLite");

struct Statement
{
    sqlite3_stmt *stmt;
    ~Statement() { sqlite3_finalize(stmt); }
};

ResultTable::ColumnKind kindOf(const char *declared)
{
    if (!declared)
        return ResultTable::ColumnKind::Plain;
    const QByteArray type = QByteArray(declared).toUpper();
    if (type.contains("DATE") || type.contains("TIME"))
        return ResultTable::ColumnKind::DateTime;
    if (type.startsWith("BIT"))
        return ResultTable::ColumnKind::Bit;
    return ResultTable::ColumnKind::Plain;
}

// A text equal to the one above it in its column shares that one's characters: a document's
// lines repeat its code and date, and a report of many lines allocates far less.
QVariant columnValue(sqlite3_stmt *stmt, int column, QString *above = nullptr)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
        const auto *text = static_cast<const QChar *>(sqlite3_column_text16(stmt, column));
        const qsizetype length = sqlite3_column_bytes16(stmt, column) / 2;
        if (!above)
            return QVariant(QString(text, length));
        if (above->size() != length ||
            std::memcmp(above->constData(), text, size_t(length) * sizeof(QChar)) != 0)
            *above = QString(text, length);
        return QVariant(*above);
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, column)));
    }
    default:
        return QVariant();
    }
}

// Stored texts end without blanks: SQLite's own NOCASE, which every client of the file orders
// its indexes by, then finds them equal to the typed texts the server's collation would.
QString trailingBlanksTrimmed(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return end == text.size() ? text : text.left(end);
}

void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    default:
        break;
    }
    QString text;
    if (value.metaType().id() == QMetaType::QDateTime)
        text = StoredDateTime::toText(value.toDateTime());
    else if (value.metaType().id() == QMetaType::QDate)
        text = StoredDateTime::toText(value.toDate().startOfDay());
    else
        text = trailingBlanksTrimmed(value.toString());
    sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

struct BoundFunction
{
    ServerFunctions::Entry entry;
    const ServerFunctions::Context *context;
};

void callServerFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const auto *bound = static_cast<const BoundFunction *>(sqlite3_user_data(context));
    // Called once a row: the argument list keeps its storage from call to call.
    thread_local QVariantList args;
    args.clear();
    for (int i = 0; i < argc; ++i) {
        sqlite3_value *v = argv[i];
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: args << QVariant(qlonglong(sqlite3_value_int64(v))); break;
        case SQLITE_FLOAT: args << QVariant(sqlite3_value_double(v)); break;
        case SQLITE_TEXT: args << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v))); break;
        default: args << QVariant(); break;
        }
    }
    try {
        const QVariant result = bound->entry.function(args, *bound->context);
        if (!result.isValid() || result.isNull()) {
            sqlite3_result_null(context);
        } else if (result.metaType().id() == QMetaType::Double) {
            sqlite3_result_double(context, result.toDouble());
        } else if (result.metaType().id() == QMetaType::LongLong || result.metaType().id() == QMetaType::Int) {
            sqlite3_result_int64(context, result.toLongLong());
        } else {
            // Text goes back as UTF-16, the form the row's reader takes it in.
            const QString text = result.toString();
            sqlite3_result_text16(context, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        }
    } catch (const std::exception &e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

bool isDigits(const unsigned char *text, int from, int count)
{
    for (int i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

int number(const unsigned char *text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// FORMAT(date, 'yyyy/mm/dd') on a stored date, the lists' and reports' common case, is
// rewritten byte by byte; every other call takes the registered function.
void callFormat(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc == 2 && sqlite3_value_type(argv[0]) == SQLITE_TEXT &&
        sqlite3_value_type(argv[1]) == SQLITE_TEXT && sqlite3_value_bytes(argv[1]) == 10 &&
        sqlite3_strnicmp(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])), "yyyy/mm/dd", 10) == 0) {
        const unsigned char *text = sqlite3_value_text(argv[0]);
        if (sqlite3_value_bytes(argv[0]) >= 10 && text[4] == '-' && text[7] == '-' &&
            isDigits(text, 0, 4) && isDigits(text, 5, 2) && isDigits(text, 8, 2) &&
            QDate::isValid(number(text, 0, 4), number(text, 5, 2), number(text, 8, 2))) {
            char out[10];
            std::memcpy(out, text, 10);
            out[4] = out[7] = '/';
            sqlite3_result_text(context, out, 10, SQLITE_TRANSIENT);
            return;
        }
    }
    callServerFunction(context, argc, argv);
}

} // namespace

SqliteEngine::SqliteEngine()
{
    static int counter = 0;
    m_name = QStringLiteral("verdalo-sqlite-%1").arg(++counter);
}

SqliteEngine::~SqliteEngine() { close(); }

bool SqliteEngine::keepsOpen() const
{
    return !m_fileIdentity.isEmpty() && FileIdentity(m_path) == m_fileIdentity;
}

void SqliteEngine::open(const ConnectInfo &info)
{
    // The engine's own count of memory in use takes a lock on every allocation; nothing reads it.
    static const int uncounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(uncounted);
    close();
    const QString path = info.sqlitePath();
    const bool readOnly = checkFile(path, info.reading);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // The driver's own wait covers the opening; InstallBusyWait takes over once it is open.
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(*lockWait());
        if (readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        // A read-only file in a folder nobody may write (a read-only share): read it as it
        // stands, without the lock and journal files that could not be made there.
        if (readOnly && !folderWritable(path)) {
            db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                               + QStringLiteral("?immutable=1"));
            options += QStringLiteral(";QSQLITE_OPEN_URI");
        }
        db.setConnectOptions(options);
        if (!db.open()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw DbError(DbError::ServerUnreachable, QStringLiteral("無法開啟資料庫檔案：") + path, Source);
        }
        const QVariant handle = db.driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            m_db = *static_cast<sqlite3 *const *>(handle.constData());
    }
    if (!m_db) {
        close();
        throw DbError(DbError::ServerUnreachable, QStringLiteral("SQLite 驅動程式無法使用"), Source);
    }
    InstallBusyWait(m_db, lockWait());
    const int rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = openFailure(sqlite3_extended_errcode(m_db) & 0xff) + path;
        close();
        throw DbError(DbError::ServerUnreachable, message, Source);
    }
    const bool reading = readOnly || info.reading;
    if (!reading) {
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        rebuildCaseBlindIndexesOnce();
    } else if (!readOnly) {
        // Opened for writing all the same, so that the last connection out of a file in WAL mode
        // removes its journals, as a read-only one can't.
        sqlite3_exec(m_db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    }
    // Years of documents: 64 MB of pages in the cache and the file mapped, so that lists and
    // reports read memory rather than the disk after their first use.
    sqlite3_exec(m_db, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    sqlite3_exec(m_db, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
    m_reading = reading;
    m_path = path;
    m_fileIdentity = FileIdentity(path);
    loadFunctionContext();
    registerFunctions();
    loadTextColumns();
}

// Files written before the program used SQLite's own NOCASE kept their case-blind indexes in
// an order that ignored trailing blanks: rebuilt once, so that every client reads them alike.
void SqliteEngine::rebuildCaseBlindIndexesOnce()
{
    sqlite3_stmt *statement = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(m_db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    if (version != 0)
        return;
    // Another writer holding the file: the next opening tries again.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE; REINDEX NOCASE; PRAGMA user_version = 1; COMMIT",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteEngine::setBusyTimeout(int milliseconds) { setLockWait(milliseconds); }

bool SqliteEngine::folderWritable(const QString &path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    return folder.isWritable() && (folder.permissions() & QFileDevice::WriteOwner);
}

// The write bits decide, also for an administrator whom the system would let write anyway.
bool SqliteEngine::fileWritable(const QString &path)
{
    const QFileInfo file(path);
    return file.isWritable() && (file.permissions() & QFileDevice::WriteOwner);
}

bool SqliteEngine::checkFile(const QString &path, bool reading)
{
    const QFileInfo file(path);
    // Never create a database here: a missing file is a server that can't be reached.
    if (path.isEmpty() || !file.exists())
        throw DbError(DbError::ServerUnreachable, QStringLiteral("找不到資料庫檔案：") + path, Source);
    if (!file.isFile())
        throw DbError(DbError::ServerUnreachable, QStringLiteral("這是資料夾，不是資料庫檔案：") + path, Source);
    // SQLite would turn an empty file into a new database on its first write.
    if (file.size() == 0)
        throw DbError(DbError::ServerUnreachable, QStringLiteral("資料庫檔案是空的（0 位元組）：") + path, Source);
    if (!file.isReadable())
        throw DbError(DbError::ServerUnreachable, QStringLiteral("沒有讀取資料庫檔案的權限：") + path, Source);
    const bool writable = fileWritable(path);
    if (writable && !folderWritable(path) && !reading)
        throw DbError(DbError::ServerUnreachable,
                      QStringLiteral("資料庫檔案所在的資料夾無法寫入：") + file.absolutePath(), Source);
    return !writable || !folderWritable(path);
}

QString SqliteEngine::openFailure(int code)
{
    switch (code) {
    case SQLITE_NOTADB:
        return QStringLiteral("這個檔案不是資料庫檔案：");
    case SQLITE_CORRUPT:
        return QStringLiteral("資料庫檔案已損毀：");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("資料庫檔案被其他程式鎖定中：");
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return QStringLiteral("無法開啟資料庫檔案：");
    default:
        return QString::fromUtf8(sqlite3_errstr(code)) + QStringLiteral("：");
    }
}

void SqliteEngine::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    // Statistics the planner lacks are gathered as the connection ends, at little cost.
    if (m_db && !m_reading)
        sqlite3_exec(m_db, "PRAGMA optimize", nullptr, nullptr, nullptr);
    m_db = nullptr;
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

void SqliteEngine::fail(int code) const
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw DbError(DbError::DatabaseBusy,
                      QStringLiteral("資料庫正由其他工作站使用中，請稍後再試一次。"), Source);
    case SQLITE_READONLY:
        throw DbError(DbError::DatabaseReadOnly,
                      QStringLiteral("資料庫檔案是唯讀的，無法寫入。"), Source);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: // a file damaged past its first pages is found only when read
        SqlTrace::failed(QString::fromUtf8(sqlite3_errstr(code)));
        throw DbError(DbError::ServerUnreachable, openFailure(code & 0xff) + m_path, Source);
    default:
        break;
    }
    const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
    SqlTrace::failed(message); // seen in the trace even where a caller takes the error in its stride
    throw DbError(DbError::CommandFailed, message, Source);
}

sqlite3_stmt *SqliteEngine::prepare(const QString &translated)
{
    if (!m_db)
        throw DbError(DbError::CommandFailed, QStringLiteral("連線尚未開啟"), Source);
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare16_v2(m_db, translated.utf16(), int(translated.size() * 2), &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    return stmt;
}

qint64 SqliteEngine::execute(const QString &sql)
{
    SqlTrace::statement(sql);
    const QString translated = m_dialect.translate(sql);
    SqlTrace::translated(translated);
    Statement s{prepare(translated)};
    if (!s.stmt)
        return 0;
    const qint64 before = sqlite3_total_changes64(m_db);
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(rc);
    // The statement's own rows: the rows its triggers change are not counted.
    return sqlite3_total_changes64(m_db) == before ? 0 : sqlite3_changes64(m_db);
}

qint64 SqliteEngine::executeBound(const QString &sql, const QVariantList &values)
{
    SqlTrace::statement(sql);
    Statement s{prepare(sql)};
    for (int i = 0; i < values.size(); ++i)
        bindValue(s.stmt, i + 1, values.at(i));
    const int rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(rc);
    return sqlite3_changes64(m_db);
}

// A reading statement traced, translated, prepared and bound, and the heads of its columns.
sqlite3_stmt *SqliteEngine::start(const QString &sql, const QVariantList &values,
                                  ResultTable &heads)
{
    SqlTrace::statement(sql);
    const QString translated = m_dialect.translate(sql);
    SqlTrace::translated(translated);
    sqlite3_stmt *stmt = prepare(translated);
    if (!stmt)
        return nullptr;
    for (int i = 0; i < values.size(); ++i)
        bindValue(stmt, i + 1, values.at(i));
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        heads.names << QString::fromUtf8(sqlite3_column_name(stmt, c));
        heads.kinds << kindOf(sqlite3_column_decltype(stmt, c));
    }
    return stmt;
}

ResultTable SqliteEngine::query(const QString &sql, const QVariantList &values,
                               const RowsRead &rowsRead)
{
    ResultTable table;
    Statement s{start(sql, values, table)};
    if (!s.stmt)
        return table;
    const int columns = table.columnCount();
    QVector<QString> above(columns);
    int rc;
    for (int rows = 1; (rc = sqlite3_step(s.stmt)) == SQLITE_ROW; ++rows) {
        for (int c = 0; c < columns; ++c)
            table.cells.push_back(columnValue(s.stmt, c, &above[c]));
        if (rowsRead && rows % RowsReadStep == 0 && !rowsRead(rows)) {
            rc = SQLITE_DONE;
            break;
        }
    }
    if (rc != SQLITE_DONE)
        fail(rc);
    return table;
}

qint64 SqliteEngine::lastIdentity() { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

QStringList SqliteEngine::primaryKey(const QString &table)
{
    QString name = table;
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    Statement s{prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(name))};
    QMap<int, QString> keys;
    while (sqlite3_step(s.stmt) == SQLITE_ROW)
        if (sqlite3_column_int(s.stmt, 5) > 0)
            keys.insert(sqlite3_column_int(s.stmt, 5), QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.stmt, 1))));
    return keys.values();
}

void SqliteEngine::begin()
{
    // IMMEDIATE takes the write lock at once, so two workstations never count the same number.
    execute(QStringLiteral("BEGIN IMMEDIATE"));
}

void SqliteEngine::commit() { execute(QStringLiteral("COMMIT")); }

void SqliteEngine::rollback() { execute(QStringLiteral("ROLLBACK")); }

void SqliteEngine::executeScript(const QString &script)
{
    if (!m_db)
        throw DbError(DbError::CommandFailed, QStringLiteral("連線尚未開啟"), Source);
    SqlTrace::statement(script);
    const int rc = sqlite3_exec(m_db, script.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqliteEngine::registerFunctions()
{
    for (const ServerFunctions::Entry &entry : ServerFunctions::all())
        sqlite3_create_function_v2(
            m_db, entry.name.toUtf8().constData(), entry.argumentCount, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
            new BoundFunction{entry, &m_context},
            entry.name.compare(QLatin1String("FORMAT"), Qt::CaseInsensitive) == 0 ? callFormat
                                                                                  : callServerFunction,
            nullptr, nullptr,
            [](void *p) { delete static_cast<BoundFunction *>(p); });
}

void SqliteEngine::loadTextColumns()
{
    QSet<QString> names;
    Statement objects{prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view')"))};
    QStringList tables;
    while (sqlite3_step(objects.stmt) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(objects.stmt, 0)));
    for (const QString &table : tables) {
        Statement info{prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table))};
        while (sqlite3_step(info.stmt) == SQLITE_ROW) {
            const QByteArray type = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(info.stmt, 2))).toUpper();
            if (type.contains("CHAR") || type.contains("TEXT") || type.contains("CLOB"))
                names.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.stmt, 1))).toLower());
        }
    }
    m_dialect.setTextColumns(std::move(names));
}

void SqliteEngine::loadFunctionContext()
{
    m_context = ServerFunctions::Context();
    auto first = [this](const char *sql) {
        sqlite3_stmt *stmt = nullptr;
        QVariant value;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            value = columnValue(stmt, 0);
        sqlite3_finalize(stmt);
        return value;
    };
    // A database without these tables yet (one being created) keeps the defaults.
    m_context.cattySeparator = first("SELECT UnitSeparateString FROM BC_MeasurementUnit WHERE MeasurementUnitID = 5").toString();
    m_context.roundLengthQty = first("SELECT RoundLengthQty FROM SS_SystemSetting WHERE ID = 1").toInt();
}
