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
// A date-time as flexCellText shows it.
QString dateTimeText(const QDate &date, const QTime &time);
