#include "tools/ServerBackup.h"

#include "base/DbError.h"

namespace ServerBackup {
namespace {

[[noreturn]] void notYet(const QString &address)
{
    throw DbError(DbError::CommandFailed,
                  QStringLiteral("資料庫伺服器的備份與還原尚未提供：") + address,
                  QStringLiteral("verdalo-db"));
}

} // namespace

void Dump(const QString &address, const QString &) { notYet(address); }

void Load(const QString &, const QString &address, bool) { notYet(address); }

} // namespace ServerBackup
