#include "data/IntegrityCheck.h"

#include <QHash>
#include <QList>

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace IntegrityCheck {
namespace {

struct Part
{
    QByteArray pragma;
    qint64 weight; // rows it reads, roughly
};

// What the parts found, and how far they are; shared by the connections.
class Progress
{
public:
    Progress(QList<Part> parts, const std::atomic_bool *cancel)
        : m_parts(std::move(parts)), m_cancel(cancel)
    {
        for (const Part &part : std::as_const(m_parts))
            m_total += part.weight;
    }

    // The next part to check, or null when there is none or the check stops.
    const Part *take()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (stopped() || m_next >= m_parts.size())
            return nullptr;
        return &m_parts.at(m_next++);
    }
    // The first fault or failure found stops the others.
    void finished(const Part &part, int code, const QString &fault)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done += part.weight;
        if (!m_stop && (code != SQLITE_OK || !fault.isEmpty())) {
            m_code = code;
            m_fault = fault;
            m_stop = true;
        }
        m_changed.notify_all();
    }
    void connectionEnded()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_ended;
        m_changed.notify_all();
    }
    bool stopped() const { return m_stop || (m_cancel && m_cancel->load()); }
    // Waits a moment for news; whether every connection has ended.
    bool waitUntil(int connections, int *percent)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(250));
        *percent = m_total > 0 ? int(100 * m_done / m_total) : 100;
        return m_ended == connections;
    }
    Result result() const
    {
        if (!m_stop && m_cancel && m_cancel->load())
            return {SQLITE_INTERRUPT, {}};
        return {m_code, m_fault};
    }

private:
    const QList<Part> m_parts;
    const std::atomic_bool *m_cancel;
    qint64 m_total = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    qsizetype m_next = 0;
    qint64 m_done = 0;
    int m_ended = 0;
    std::atomic_bool m_stop{false};
    int m_code = SQLITE_OK;
    QString m_fault;
};

int stopWhenAsked(void *progress) { return static_cast<Progress *>(progress)->stopped(); }

// A connection of the check's own: the file mapped and a large cache, so that the index lookups
// read memory.
class Reader
{
public:
    Reader(const QString &path, Progress *progress)
    {
        m_code = sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        if (m_code != SQLITE_OK)
            return;
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_exec(m_db, "PRAGMA cache_size = -131072; PRAGMA mmap_size = 2147418112", nullptr,
                     nullptr, nullptr);
        if (progress)
            sqlite3_progress_handler(m_db, 100000, stopWhenAsked, progress);
    }
    ~Reader() { sqlite3_close_v2(m_db); }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    int code() const { return m_code; }
    // The first column of each row, as text.
    QList<QByteArray> column(const QByteArray &sql)
    {
        QList<QByteArray> values;
        sqlite3_stmt *statement = nullptr;
        m_code = sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &statement, nullptr);
        if (m_code == SQLITE_OK)
            while ((m_code = sqlite3_step(statement)) == SQLITE_ROW)
                values << QByteArray(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)),
                    sqlite3_column_bytes(statement, 0));
        sqlite3_finalize(statement);
        if (m_code == SQLITE_DONE)
            m_code = SQLITE_OK;
        return values;
    }

private:
    sqlite3 *m_db = nullptr;
    int m_code = SQLITE_OK;
};

// The parts, heaviest first so that connections end close together: a table weighs its rows
// (as the last ANALYZE counted them, if it ran) once for itself and once for each of its
// indexes; the quick check reads every row once, at a fraction of the cost.
QList<Part> partsOf(Reader &reader)
{
    QHash<QByteArray, qint64> rows;
    const bool analysed =
        !reader.column("SELECT 1 FROM sqlite_schema WHERE name = 'sqlite_stat1'").isEmpty();
    const QList<QByteArray> counted = analysed
        ? reader.column(
              "SELECT tbl || ' ' || max(CAST(stat AS INTEGER)) FROM sqlite_stat1 GROUP BY tbl")
        : QList<QByteArray>();
    for (const QByteArray &entry : counted) {
        const qsizetype space = entry.lastIndexOf(' ');
        rows.insert(entry.left(space), entry.mid(space + 1).toLongLong());
    }
    const QList<QByteArray> tables = reader.column(
        "SELECT t.name || ' ' || (SELECT count(*) FROM sqlite_schema i WHERE i.type = 'index' "
        "AND i.tbl_name = t.name) FROM sqlite_schema t WHERE t.type = 'table'");
    QList<Part> parts;
    qint64 all = 0;
    for (const QByteArray &entry : tables) {
        const qsizetype space = entry.lastIndexOf(' ');
        const QByteArray name = entry.left(space);
        const qint64 weight = (rows.value(name) + 1) * (entry.mid(space + 1).toLongLong() + 1);
        QByteArray quoted = name;
        quoted.replace('\'', "''");
        parts.append({"PRAGMA integrity_check('" + quoted + "')", weight});
        all += weight;
    }
    parts.append({"PRAGMA quick_check", all / 8 + 1});
    std::sort(parts.begin(), parts.end(),
              [](const Part &a, const Part &b) { return a.weight > b.weight; });
    return parts;
}

void check(const QString &path, Progress &progress)
{
    {
        Reader reader(path, &progress);
        while (const Part *part = reader.code() == SQLITE_OK ? progress.take() : nullptr) {
            const QByteArray found = reader.column(part->pragma).value(0);
            progress.finished(*part, reader.code(),
                              found == "ok" ? QString() : QString::fromUtf8(found));
        }
        if (reader.code() != SQLITE_OK)
            progress.finished({{}, 0}, reader.code(), {});
    }
    progress.connectionEnded();
}

} // namespace

Result Run(const QString &path, const Options &options)
{
    const int connections = std::max(1, options.connections);
    Reader reader(path, nullptr);
    QList<Part> parts = connections > 1 ? partsOf(reader)
                                        : QList<Part>{{"PRAGMA integrity_check(1)", 1}};
    if (reader.code() != SQLITE_OK)
        return {reader.code(), {}};
    Progress progress(std::move(parts), options.cancel);
    int percent = 0;
    if (options.progress)
        options.progress(percent);
    // One connection checks on the calling thread, at its priority: the day's backup runs low.
    if (connections == 1)
        check(path, progress);
    std::vector<std::thread> threads;
    for (int i = 0; connections > 1 && i < connections; ++i)
        threads.emplace_back(check, path, std::ref(progress));
    for (bool ended = threads.empty(); !ended;) {
        int now = 0;
        ended = progress.waitUntil(connections, &now);
        if (options.progress && now != percent)
            options.progress(percent = now);
    }
    for (std::thread &thread : threads)
        thread.join();
    const Result result = progress.result();
    if (options.progress && result.code == SQLITE_OK && result.fault.isEmpty() && percent != 100)
        options.progress(100);
    return result;
}

} // namespace IntegrityCheck
