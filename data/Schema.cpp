#include "data/Schema.h"

#include "data/Connection.h"
#include "base/DbError.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace modSchema {

QStringList SqliteScripts()
{
    QStringList scripts;
    const QDir dir(QStringLiteral(":/schema/sqlite"));
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            scripts << QString::fromUtf8(file.readAll());
    }
    return scripts;
}

void CreateSqliteDatabase(const QString &path)
{
    const QLatin1String source("modSchema");
    if (QFile::exists(path))
        throw DbError(DbError::CommandFailed, QStringLiteral("檔案已存在：") + path, source);
    // The program opens only files that already are databases: write the first page here.
    sqlite3 *created = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &created,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const bool written = rc == SQLITE_OK
        && sqlite3_exec(created, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(created);
    if (!written) {
        QFile::remove(path);
        throw DbError(DbError::CommandFailed, QStringLiteral("無法建立檔案：") + path, source);
    }
    try {
        Connection connection;
        connection.open(QStringLiteral("Data Source=sqlite:") + path);
        connection.beginTransaction();
        for (const QString &script : SqliteScripts())
            connection.executeScript(script);
        connection.commitTransaction();
        // The planner's statistics, so that a new file's first statements already take the
        // indexes made for them.
        connection.executeScript(QStringLiteral("ANALYZE"));
        connection.close();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

} // namespace modSchema
