#pragma once

// The figures of a clerk's day: one line an action, written by the run on each data set and
// printed side by side.
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <map>

namespace DailyTable {

// Below this many rows the engine's share is a fraction of a millisecond and the ratio says
// nothing; the goal of at most 1.3 times the engine is for actions that read many rows.
constexpr qint64 ManyRows = 1000;

struct Figure
{
    double first = 0;  // ms, the first time in this run of the program
    double median = 0; // ms, of the times after the first
    double engine = 0; // ms, the reading statements re-run on a raw connection (median)
    qint64 rows = 0;   // rows the reading statements gave
    double stall = 0;  // ms, the longest slice of idle work after the action
};

inline double median(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

inline QString line(const QString &action, const Figure &f)
{
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
        .arg(action)
        .arg(f.first, 0, 'f', 2)
        .arg(f.median, 0, 'f', 2)
        .arg(f.engine, 0, 'f', 2)
        .arg(f.rows)
        .arg(f.stall, 0, 'f', 2);
}

// Actions in the order first seen; one column of figures a data set.
class Table
{
public:
    void read(const QString &label, const QString &path)
    {
        m_labels << label;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QStringList parts = in.readLine().split(QLatin1Char('\t'));
            if (parts.size() < 6)
                continue;
            if (!m_actions.contains(parts.at(0)))
                m_actions << parts.at(0);
            m_figures[parts.at(0)][label] = {parts.at(1).toDouble(), parts.at(2).toDouble(),
                                             parts.at(3).toDouble(), parts.at(4).toLongLong(),
                                             parts.at(5).toDouble()};
        }
    }

    void print() const
    {
        std::printf("\nms as the user waits (key to screen painted and idle): the first time in a "
                    "fresh program and the median of the rest; the engine's time on the same "
                    "reading statements, their ratio where they gave %lld rows or more; the "
                    "longest slice of idle work after the action.\n%-64s",
                    ManyRows, "action");
        for (const QString &label : m_labels)
            std::printf(" | %-36s", qPrintable(label + QStringLiteral(": first median engine ratio idle")));
        std::printf("\n");
        for (const QString &action : m_actions) {
            std::printf("%-64s", qPrintable(action));
            for (const QString &label : m_labels) {
                const auto found = m_figures.at(action).find(label);
                if (found == m_figures.at(action).end()) {
                    std::printf(" | %-36s", "");
                    continue;
                }
                const Figure &f = found->second;
                const QString ratio = f.rows >= ManyRows && f.engine > 0
                                          ? QString::number(f.median / f.engine, 'f', 2)
                                          : QStringLiteral("-");
                std::printf(" | %7.1f %7.1f %7.1f %5s %6.1f", f.first, f.median, f.engine,
                            qPrintable(ratio), f.stall);
            }
            std::printf("\n");
        }
    }

private:
    QStringList m_labels;
    QStringList m_actions;
    std::map<QString, std::map<QString, Figure>> m_figures;
};

} // namespace DailyTable
