#include "documents/ListedDocuments.h"

#include "base/DbError.h"
#include "base/IdleWork.h"
#include "base/WaitPointer.h"
#include "base/modMain.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "data/modConn.h"
#include "data/modDB.h"

#include <map>

namespace {

constexpr int SliceHeads = 1000;
// More heads without lines than this are left to the engine to probe.
constexpr int NamedLacking = 200;

// How far the heads of a table were looked through, for as long as the program runs.
struct Looked
{
    QVector<ListedDocuments::Slice> slices;
    QStringList lacking; // heads without lines among them
};

Looked &lookedThrough(const QString &head)
{
    static std::map<QString, Looked> looked;
    return looked[modMain::ConnectString + QLatin1Char('\n') + head];
}

QString quotedList(const QStringList &keys)
{
    QStringList quoted;
    for (const QString &key : keys)
        quoted << QLatin1Char('\'') + modDB::SqlText(key) + QLatin1Char('\'');
    return quoted.join(QStringLiteral(", "));
}

} // namespace

ListedDocuments::ListedDocuments(const QString &headTable, const QString &detailTable,
                                 QObject *parent)
    : QObject(parent), m_head(headTable), m_detail(detailTable)
{
    m_timer.setInterval(0);
    IdleWork::NameTimer(m_timer);
    connect(&m_timer, &QTimer::timeout, this, &ListedDocuments::checkSlice);
}

QString ListedDocuments::countStatement(const QString &key, bool after) const
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM [") + m_head + QStringLiteral("] AS H");
    QStringList conditions;
    if (m_lacking.size() > NamedLacking)
        conditions << QStringLiteral("EXISTS (SELECT * FROM [") + m_detail +
                          QStringLiteral("] AS D WHERE D.OrderID = H.OrderID)");
    else if (!m_lacking.isEmpty())
        conditions << QStringLiteral("H.OrderID NOT IN (") + quotedList(m_lacking) + QLatin1Char(')');
    if (!key.isNull())
        conditions << QStringLiteral("(H.OrderID ") + (after ? QLatin1Char('>') : QLatin1Char('<')) +
                          QStringLiteral(" '") + modDB::SqlText(key) + QStringLiteral("')");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql;
}

void ListedDocuments::check()
{
    if (m_started)
        return;
    m_started = true;
    // What an earlier window found counts at once; whether it still holds is seen when idle.
    const Looked &looked = lookedThrough(m_head);
    m_slices = looked.slices;
    m_lacking = looked.lacking;
    m_confirmed = 0;
    m_timer.start();
}

void ListedDocuments::checkSlice()
{
    // Long work repaints its progress now and then, perhaps in the middle of a statement:
    // the look waits until the program is idle again.
    if (modUI::IsHourglass())
        return;
    if (!modConn::OpenConnection()) {
        m_timer.stop();
        return;
    }
    try {
        if (m_confirmed < m_slices.size()) {
            if (!confirmSlice()) {
                // A head came in among those looked through: look through them all again.
                m_slices.clear();
                m_lacking.clear();
                lookedThrough(m_head) = {};
            }
        } else {
            lookSlice();
        }
    } catch (const DbError &) {
        m_timer.stop();
    }
    modConn::CloseConnection();
}

// Whether the next slice an earlier window looked through still holds as many heads.
bool ListedDocuments::confirmSlice()
{
    const QString from = m_confirmed > 0 ? m_slices.at(m_confirmed - 1).upTo : QString();
    const Slice &slice = m_slices.at(m_confirmed);
    Recordset count;
    count.open(QStringLiteral("SELECT COUNT(*) FROM [") + m_head + QStringLiteral("] WHERE OrderID > '") +
                   modDB::SqlText(from) + QStringLiteral("' AND OrderID <= '") +
                   modDB::SqlText(slice.upTo) + QLatin1Char('\''),
               modConn::SharedConnection());
    if (count.value(0).toInt() != slice.heads)
        return false;
    ++m_confirmed;
    return true;
}

void ListedDocuments::lookSlice()
{
    const QString after = m_slices.isEmpty() ? QString() : modDB::SqlText(m_slices.last().upTo);
    QString last;
    int heads = 0;
    {
        Recordset slice;
        slice.open(QStringLiteral("SELECT MAX(OrderID), COUNT(*) FROM (SELECT TOP ") +
                       QString::number(SliceHeads) + QStringLiteral(" OrderID FROM [") + m_head +
                       QStringLiteral("] WHERE OrderID > '") + after +
                       QStringLiteral("' ORDER BY OrderID) AS T"),
                   modConn::SharedConnection());
        last = slice.value(0).toString();
        heads = slice.value(1).toInt();
    }
    if (last.isEmpty()) {
        m_timer.stop();
        return;
    }
    QStringList found;
    Recordset rs;
    rs.open(QStringLiteral("SELECT H.OrderID FROM [") + m_head + QStringLiteral("] AS H WHERE H.OrderID > '") +
                after + QStringLiteral("' AND H.OrderID <= '") + modDB::SqlText(last) +
                QStringLiteral("' AND NOT EXISTS (SELECT * FROM [") + m_detail +
                QStringLiteral("] AS D WHERE D.OrderID = H.OrderID)"),
            modConn::SharedConnection());
    for (; !rs.eof(); rs.moveNext())
        found << rs.value(0).toString();
    m_slices.append({last, heads});
    m_confirmed = m_slices.size();
    m_lacking += found;
    lookedThrough(m_head) = {m_slices, m_lacking};
    if (!found.isEmpty())
        Q_EMIT headsWithoutLinesFound();
}
