#pragma once

#include <QString>
#include <QVector>

#include <functional>

// The stable order of cells under a FlexGrid sort setting (1 to 8), the cells given by the
// numbers of their texts: order[i] is the index of the cell that goes to place i. Unknown
// settings keep the order as it is.
QVector<int> flexSortOrder(const QVector<quint32> &ids,
                           const std::function<QStringView(quint32)> &text, int sortSetting);

// A cell text read as a number: spaces around and thousands separators allowed.
bool flexTextToNumber(const QString &text, double *value);
