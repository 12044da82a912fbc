/*
 * Gives a text that tells one file at a path apart from another: on Unix the device and inode
 * numbers, elsewhere the canonical path with its birth time.
 */
#include "data/FileIdentity.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

QString FileIdentity(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat info;
    // stat follows symbolic links, so a link yields its target's identity.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QString::number(qulonglong(info.st_dev)) + QLatin1Char(':') +
           QString::number(qulonglong(info.st_ino));
#else
    const QFileInfo info(path);
    return info.exists() ? info.canonicalFilePath() + QLatin1Char('@') +
                               info.birthTime().toString(Qt::ISODateWithMs)
                         : QString();
#endif
}
