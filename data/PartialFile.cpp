#include "data/PartialFile.h"

#include "base/DbError.h"
#include "data/SqliteEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QLatin1String LockSuffix(".lock");
// A writer on another computer sharing the folder can't be asked whether it still runs; no
// backup takes a day.
constexpr int LockOfAnotherComputerStaleMs = 24 * 60 * 60 * 1000;

[[noreturn]] void fail(const QString &message, const QString &source)
{
    throw DbError(DbError::CommandFailed, message, source);
}

// The hidden name of a partial file: a dot, the destination's name, a dot and six letters or
// digits.
const QRegularExpression &partialName()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.[A-Za-z0-9]{6}$"));
    return pattern;
}

QString randomLetters()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < 6; ++i)
        text += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return text;
}

// Taken by tryLock only while no living writer holds it; one left by a killed writer is taken
// over.
std::unique_ptr<QLockFile> lockOf(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path + LockSuffix);
    lock->setStaleLockTime(LockOfAnotherComputerStaleMs);
    return lock;
}

} // namespace

PartialFile::PartialFile(const QString &destination, const QString &source) : m_source(source)
{
    checkFolder(destination, source);
    const QFileInfo info(destination);
    const QString folder = info.absolutePath();
    const QString name = info.fileName();
    removeAbandoned(folder, [&name](const QString &given) { return given == name; });
    // The lock comes before the file: a partial file without one is free for others to remove.
    while (m_path.isEmpty()) {
        const QString path =
            folder + QStringLiteral("/.") + name + QLatin1Char('.') + randomLetters();
        std::unique_ptr<QLockFile> lock = lockOf(path);
        if (!lock->tryLock(0)) {
            if (lock->error() == QLockFile::LockFailedError)
                continue; // another writer's name
            fail((lock->error() == QLockFile::PermissionError
                      ? QStringLiteral("資料夾無法寫入：")
                      : QStringLiteral("無法在資料夾裡寫入檔案（磁碟可能已滿）："))
                     + folder,
                 source);
        }
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            m_path = path;
            m_lock = std::move(lock);
        } else if (!file.exists()) {
            fail(QStringLiteral("資料夾無法寫入：") + folder, source);
        }
    }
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
    m_lock.reset();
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

void PartialFile::removeAbandoned(const QString &folder,
                                  const std::function<bool(const QString &)> &ownName)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        const bool lockAlone = name.endsWith(LockSuffix);
        const QString partial = lockAlone ? name.chopped(LockSuffix.size()) : name;
        const QRegularExpressionMatch match = partialName().match(partial);
        if (!match.hasMatch() || (lockAlone && names.contains(partial)))
            continue;
        if (!lockAlone && !names.contains(partial + LockSuffix) && !ownName(match.captured(1)))
            continue;
        const std::unique_ptr<QLockFile> lock = lockOf(dir.filePath(partial));
        if (!lock->tryLock(0))
            continue; // its writer is still at work
        for (const QString &other : names)
            if (other.startsWith(partial) && other != partial + LockSuffix)
                QFile::remove(dir.filePath(other));
    }
}
