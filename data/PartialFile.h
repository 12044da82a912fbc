#pragma once

#include <QString>
#include <QStringList>

// A file written beside its destination under a hidden name of its own, so that the
// destination appears only whole. Failures throw DbError with the given source.
class PartialFile
{
public:
    // Refuses a destination whose folder is missing or can't be written.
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

private:
    QString m_path;
    QString m_source;
    QStringList m_suffixes;
};
