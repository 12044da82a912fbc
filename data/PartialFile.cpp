#include "data/PartialFile.h"

#include "base/DbError.h"
#include "data/SqliteEngine.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

[[noreturn]] void fail(const QString &message, const QString &source)
{
    throw DbError(DbError::CommandFailed, message, source);
}

} // namespace

PartialFile::PartialFile(const QString &destination, const QString &source) : m_source(source)
{
    checkFolder(destination, source);
    const QFileInfo info(destination);
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                        + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open())
        fail(QStringLiteral("資料夾無法寫入：") + info.absolutePath(), source);
    m_path = file.fileName();
}

PartialFile::~PartialFile()
{
    if (m_path.isEmpty())
        return;
    QFile::remove(m_path);
    for (const QString &suffix : std::as_const(m_suffixes))
        QFile::remove(m_path + suffix);
}

void PartialFile::putInPlace(const QString &destination)
{
    // QFile::rename refuses a name that exists: a file made meanwhile is never overwritten.
    if (!QFile::rename(m_path, destination))
        fail(QStringLiteral("無法寫入備份檔：") + destination, m_source);
    m_path.clear();
}

void PartialFile::checkFolder(const QString &path, const QString &source)
{
    if (QFileInfo(path).isDir())
        fail(QStringLiteral("這是資料夾，請給一個檔名：") + path, source);
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo::exists(folder) && !QFileInfo(folder).isDir())
        fail(QStringLiteral("這是檔案，不是資料夾：") + folder, source);
    if (!QFileInfo(folder).isDir())
        fail(QStringLiteral("資料夾不存在：") + folder, source);
    if (!SqliteEngine::folderWritable(path))
        fail(QStringLiteral("資料夾無法寫入：") + folder, source);
}
