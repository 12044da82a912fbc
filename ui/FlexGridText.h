#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

// A field value as a grid shows it: Null empty, numbers as QString::number(v, 'g', 15) gives
// them, dates "yyyy/MM/dd" (with " HH:mm:ss" unless midnight), booleans "True" / "False".
QString flexCellText(const QVariant &value);
// A number as flexCellText shows it.
QString flexNumberText(double value);
// The same written into a buffer, without an allocation.
constexpr int NumberChars = 32;
QStringView flexNumberView(double value, QChar (&buffer)[NumberChars]);
QStringView flexIntegerView(qint64 value, QChar (&buffer)[NumberChars]);
// A date-time as flexCellText shows it.
QString dateTimeText(const QDate &date, const QTime &time);
