#pragma once

#include <QProcess>
#include <QString>

// The text of one part of an .xlsx file (e.g. "xl/worksheets/sheet1.xml"), read with unzip.
inline QString WorkbookPart(const QString &path, const QString &part)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, part});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}
