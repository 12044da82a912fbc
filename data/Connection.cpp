/*
 * Wraps an Engine picked from the connect string and sends every call through guarded, which
 * fetches the open engine or throws, and closes the engine when the server is unreachable. SQL
 * text and bound strings are cleaned before any engine sees them. A transaction flag makes close
 * and destruction roll back unfinished work.
 */
#include "data/Connection.h"

#include "data/SqlText.h"

#include "base/DbError.h"

Connection::Connection() = default;

Connection::~Connection()
{
    if (m_inTransaction && m_engine && m_engine->isOpen()) {
        try {
            // DbError is swallowed so the destructor never throws.
            m_engine->rollback();
        } catch (const DbError &) {
        }
    }
}

void Connection::open(const QString &connectString)
{
    if (m_open)
        return;
    // An engine that keeps itself open is reused for the same connect string: only m_open is set,
    // with no new opening number.
    if (m_engine && m_engine->keepsOpen() && m_engine->isOpen() && m_connectString == connectString) {
        m_open = true;
        return;
    }
    const ConnectInfo info = ConnectInfo::parse(connectString);
    m_engine = Engine::create(info);
    m_connectString = connectString;
    m_engine->open(info);
    // The counter is shared by all Connections, so each real opening gets its own number.
    static quint64 openings = 0;
    m_opening = ++openings;
    m_open = true;
}

void Connection::close()
{
    if (!m_open)
        return;
    if (m_inTransaction) {
        m_inTransaction = false;
        try {
            // Closing with an open transaction rolls it back, ignoring errors.
            m_engine->rollback();
        } catch (const DbError &) {
        }
    }
    m_open = false;
    // Engines that keep themselves open stay open so that a later open() can reuse them.
    if (!m_engine->keepsOpen())
        m_engine->close();
}

Engine &Connection::engine()
{
    // Also throws before the first open().
    if (!m_open || !m_engine)
        throw DbError(DbError::CommandFailed, QStringLiteral("連線已關閉，無法執行此操作"), QStringLiteral("Connection"));
    return *m_engine;
}

namespace {

// Every text that reaches an engine is cleaned here, whoever composed it: a half of a surrogate
// pair would be stored as bytes no reader takes for text.
QVariantList cleaned(const QVariantList &values)
{
    QVariantList out = values;
    for (QVariant &value : out)
        if (value.metaType().id() == QMetaType::QString)
            value = modDB::CleanText(value.toString());
    return out;
}

} // namespace

// A server that went away leaves the engine closed, so that the next opening connects anew.
template <typename Call>
auto Connection::guarded(Call &&call)
{
    try {
        return call(engine());
    } catch (const DbError &e) {
        // The same error is rethrown; other errors leave the engine open.
        if (e.number() == DbError::ServerUnreachable && m_engine)
            m_engine->close();
        throw;
    }
}

qint64 Connection::execute(const QString &sql)
{
    return guarded([&](Engine &e) { return e.execute(modDB::CleanText(sql)); });
}

void Connection::read(const QString &sql, RowReader &reader)
{
    guarded([&](Engine &e) { e.read(modDB::CleanText(sql), reader); });
}

ResultTable Connection::query(const QString &sql, const QVariantList &values)
{
    return guarded([&](Engine &e) { return e.query(modDB::CleanText(sql), cleaned(values)); });
}

qint64 Connection::executeBound(const QString &sql, const QVariantList &values)
{
    return guarded([&](Engine &e) { return e.executeBound(modDB::CleanText(sql), cleaned(values)); });
}

qint64 Connection::lastIdentity()
{
    return guarded([](Engine &e) { return e.lastIdentity(); });
}

QStringList Connection::primaryKey(const QString &table)
{
    return guarded([&](Engine &e) { return e.primaryKey(table); });
}

void Connection::beginTransaction()
{
    guarded([](Engine &e) { e.begin(); });
    // Set only after begin succeeds.
    m_inTransaction = true;
}

void Connection::commitTransaction()
{
    guarded([](Engine &e) { e.commit(); });
    // Cleared only after a successful commit, so a failed commit is still rolled back on close or
    // destruction.
    m_inTransaction = false;
}

void Connection::rollbackTransaction()
{
    // Cleared before the call, so a rollback that throws is not tried again on close.
    m_inTransaction = false;
    guarded([](Engine &e) { e.rollback(); });
}

// Parses the stored string again on each call.
bool Connection::isSqlite() const { return ConnectInfo::parse(m_connectString).isSqlite(); }

void Connection::executeScript(const QString &script)
{
    // Unlike the other calls, the script text is passed on without CleanText.
    guarded([&](Engine &e) { e.executeScript(script); });
}
