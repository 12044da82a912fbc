#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLockFile;

// A file written beside its destination under a hidden name of its own, so that the
// destination appears only whole. Its writer holds a lock file beside it meanwhile, so that one
// left by a writer that was killed can be told from one still being written by another process.
// Failures throw DbError with the given source.
class PartialFile
{
public:
    // Refuses a destination whose folder is missing or can't be written. First removes what
    // earlier writers of the same destination left there when they were killed.
    PartialFile(const QString &destination, const QString &source);
    // Removes the file, and any file named as it plus one of the suffixes, unless put in place.
    ~PartialFile();
    PartialFile(const PartialFile &) = delete;
    PartialFile &operator=(const PartialFile &) = delete;

    const QString &path() const { return m_path; }
    // Files made beside this one by whoever writes it (a journal), removed with it.
    void alsoRemove(const QStringList &suffixes) { m_suffixes = suffixes; }
    // Renames the file to the destination; never over a file that appeared meanwhile.
    void putInPlace(const QString &destination);

    // Throws unless the folder a file would go into exists and may be written.
    static void checkFolder(const QString &path, const QString &source);
    // Removes the partial files in the folder whose writers are gone, with the files named after
    // them: each one whose lock nobody holds, and one without a lock file only when ownName
    // takes its destination's name for one of its own.
    static void removeAbandoned(const QString &folder,
                                const std::function<bool(const QString &)> &ownName);

private:
    QString m_path;
    QString m_source;
    QStringList m_suffixes;
    std::unique_ptr<QLockFile> m_lock;
};
