/*
 * Caches the result of a counting statement per connect string and statement. A cached count is
 * reused only while a SQLite change mark, taken before the count, is unchanged; other engines give
 * no mark and are counted anew each time.
 */
#include "data/RememberedCount.h"

#include "base/modMain.h"
#include "data/Connection.h"
#include "data/modConn.h"
#include "data/modDB.h"

#include <QHash>

#include <optional>

namespace {

struct Mark
{
    quint64 opening = 0; // the file opened again starts anew
    quint64 changes = 0; // every commit by another connection, and this one's changes
    bool operator==(const Mark &other) const
    {
        return opening == other.opening && changes == other.changes;
    }
};

std::optional<Mark> changeMark()
{
    if (!modConn::OpenConnection())
        return std::nullopt;
    std::optional<Mark> mark;
    const Connection &connection = modConn::SharedConnection();
    if (connection.isSqlite())
        mark = Mark{connection.opening(),
                    quint64(modDB::GetLong(QStringLiteral("PRAGMA data_version"))) << 32 ^
                        quint64(modDB::GetLong(QStringLiteral("SELECT total_changes()")))};
    modConn::CloseConnection();
    return mark;
}

struct Remembered
{
    Mark mark;
    qint32 count = 0;
};

} // namespace

qint32 RememberedCount(const QString &countStatement)
{
    static QHash<QString, Remembered> remembered;
    const QString key = modMain::ConnectString + QLatin1Char('\n') + countStatement;
    // The mark is taken before counting, so a change made during the count makes the next mark
    // differ.
    const std::optional<Mark> before = changeMark();
    if (before) {
        const auto found = remembered.constFind(key);
        if (found != remembered.constEnd() && found->mark == *before)
            return found->count;
    }
    const qint32 count = modDB::GetLong(countStatement);
    if (!before)
        return count;
    // The cache holds at most 64 entries and is emptied all at once rather than trimmed.
    if (remembered.size() >= 64)
        remembered.clear();
    remembered.insert(key, {*before, count});
    return count;
}
