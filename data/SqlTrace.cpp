/*
 * Writes one line per statement or refusal to a trace file named by setPath or, failing that, the
 * environment; with neither set, nothing is written.
 */
#include "data/SqlTrace.h"

#include <QDateTime>
#include <QFile>

namespace SqlTrace {
namespace {

QString &overridePath()
{
    // Set by setPath; it wins over the environment while not empty.
    static QString path;
    return path;
}

QString tracePath()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return qEnvironmentVariable("VERDALO_SQL_TRACE");
}

// The file is opened, appended to and closed on each call, and a file that won't open loses the
// line without error.
void append(const char *kind, const QString &sql)
{
    const QString path = tracePath();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    QString line = sql;
    // Line breaks become spaces so each statement fills one tab-separated line: time stamp, kind,
    // text.
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    file.write(QStringLiteral("%1\t%2\t%3\n").arg(stamp, QLatin1String(kind), line).toUtf8());
}

} // namespace

void statement(const QString &sql) { append("SQL", sql); }
void translated(const QString &sql, const char *engine) { append(engine, sql); }
void failed(const QString &message) { append("FAILED", message); }
void setPath(const QString &path) { overridePath() = path; }

} // namespace SqlTrace
