#include "data/RememberedCount.h"

#include "base/modMain.h"
#include "data/Connection.h"
#include "data/modConn.h"
#include "data/modDB.h"

#include <QHash>

#include <optional>

namespace {

// Changes with every commit to the file by another connection, and with this one's changes.
std::optional<quint64> changeMark()
{
    if (!modConn::OpenConnection())
        return std::nullopt;
    std::optional<quint64> mark;
    if (modConn::SharedConnection().isSqlite())
        mark = quint64(modDB::GetLong(QStringLiteral("PRAGMA data_version"))) << 32 ^
               quint64(modDB::GetLong(QStringLiteral("SELECT total_changes()")));
    modConn::CloseConnection();
    return mark;
}

struct Remembered
{
    quint64 mark = 0;
    qint32 count = 0;
};

} // namespace

qint32 RememberedCount(const QString &countStatement)
{
    static QHash<QString, Remembered> remembered;
    const QString key = modMain::ConnectString + QLatin1Char('\n') + countStatement;
    const std::optional<quint64> before = changeMark();
    if (before) {
        const auto found = remembered.constFind(key);
        if (found != remembered.constEnd() && found->mark == *before)
            return found->count;
    }
    const qint32 count = modDB::GetLong(countStatement);
    if (!before)
        return count;
    if (remembered.size() >= 64)
        remembered.clear();
    remembered.insert(key, {*before, count});
    return count;
}
