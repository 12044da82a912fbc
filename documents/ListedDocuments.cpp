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

constexpr int SliceHeads = 2000;
// More heads without lines than this are left to the engine to probe.
constexpr int NamedLacking = 200;

// How far the heads of a table were looked through, for as long as the program runs.
struct Looked
{
    QString upTo;        // the last head key looked at
    int heads = 0;       // how many heads there were up to it
    QStringList lacking; // those without lines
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

QString ListedDocuments::countStatement(const QString &before) const
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM [") + m_head + QStringLiteral("] AS H");
    QStringList conditions;
    if (m_lacking.size() > NamedLacking)
        conditions << QStringLiteral("EXISTS (SELECT * FROM [") + m_detail +
                          QStringLiteral("] AS D WHERE D.OrderID = H.OrderID)");
    else if (!m_lacking.isEmpty())
        conditions << QStringLiteral("H.OrderID NOT IN (") + quotedList(m_lacking) + QLatin1Char(')');
    if (!before.isNull())
        conditions << QStringLiteral("(H.OrderID < '") + modDB::SqlText(before) +
                          QStringLiteral("')");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql;
}

int ListedDocuments::headsUpTo(const QString &key) const
{
    return modDB::GetLong(QStringLiteral("SELECT COUNT(*) FROM [") + m_head +
                          QStringLiteral("] WHERE OrderID <= '") + modDB::SqlText(key) +
                          QStringLiteral("'"));
}

void ListedDocuments::check()
{
    if (m_started)
        return;
    m_started = true;
    // What an earlier window found counts at once; whether it still holds is seen when idle.
    const Looked &looked = lookedThrough(m_head);
    m_checkedTo = looked.upTo;
    m_lacking = looked.lacking;
    m_confirmed = m_checkedTo.isEmpty();
    m_timer.start();
}

void ListedDocuments::checkSlice()
{
    // Long work repaints its progress now and then, perhaps in the middle of a statement:
    // the look waits until the program is idle again.
    if (modUI::IsHourglass())
        return;
    try {
        if (!m_confirmed) {
            // A head that came in among those looked through: look through them all again.
            m_confirmed = true;
            Looked &looked = lookedThrough(m_head);
            if (headsUpTo(looked.upTo) != looked.heads) {
                looked = {};
                m_checkedTo.clear();
                m_lacking.clear();
            }
            return;
        }
        if (!modConn::OpenConnection()) {
            m_timer.stop();
            return;
        }
        const QString after = modDB::SqlText(m_checkedTo);
        QString last;
        int heads = 0;
        QStringList found;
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
        if (!last.isEmpty()) {
            Recordset rs;
            rs.open(QStringLiteral("SELECT H.OrderID FROM [") + m_head + QStringLiteral("] AS H WHERE H.OrderID > '") +
                        after + QStringLiteral("' AND H.OrderID <= '") + modDB::SqlText(last) +
                        QStringLiteral("' AND NOT EXISTS (SELECT * FROM [") + m_detail +
                        QStringLiteral("] AS D WHERE D.OrderID = H.OrderID)"),
                    modConn::SharedConnection());
            for (; !rs.eof(); rs.moveNext())
                found << rs.value(0).toString();
        }
        modConn::CloseConnection();
        if (last.isEmpty()) {
            m_timer.stop();
            return;
        }
        Looked &looked = lookedThrough(m_head);
        const int headsBefore = looked.upTo == m_checkedTo ? looked.heads : headsUpTo(m_checkedTo);
        m_checkedTo = last;
        m_lacking += found;
        looked = {last, headsBefore + heads, m_lacking};
        if (!found.isEmpty())
            Q_EMIT headsWithoutLinesFound();
    } catch (const DbError &) {
        modConn::CloseConnection();
        m_timer.stop();
    }
}
