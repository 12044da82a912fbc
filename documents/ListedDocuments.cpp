#include "documents/ListedDocuments.h"

#include "base/DbError.h"
#include "base/modMain.h"
#include "data/SqlText.h"
#include "data/modDB.h"

#include <map>

namespace {

constexpr int SliceHeads = 10000;

// How far the heads of a table were found to have lines, for as long as the program runs.
struct Looked
{
    QString upTo;  // every head up to this key has lines
    int heads = 0; // how many heads there were up to it
};

Looked &lookedThrough(const QString &head)
{
    static std::map<QString, Looked> looked;
    return looked[modMain::ConnectString + QLatin1Char('\n') + head];
}

} // namespace

ListedDocuments::ListedDocuments(const QString &headTable, const QString &detailTable,
                                 QObject *parent)
    : QObject(parent), m_head(headTable), m_detail(detailTable)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &ListedDocuments::checkSlice);
}

QString ListedDocuments::countStatement(const QString &before) const
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM [") + m_head + QStringLiteral("] AS H");
    QStringList conditions;
    if (m_known == Known::SomeLackLines)
        conditions << QStringLiteral("EXISTS (SELECT * FROM [") + m_detail +
                          QStringLiteral("] AS D WHERE D.OrderID = H.OrderID)");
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
    if (m_known != Known::Nothing || m_timer.isActive())
        return;
    try {
        // What an earlier window looked through holds while no head came in among it.
        Looked &looked = lookedThrough(m_head);
        if (!looked.upTo.isEmpty() && headsUpTo(looked.upTo) != looked.heads)
            looked = {};
        m_checkedTo = looked.upTo;
        m_timer.start();
    } catch (const DbError &) {
        // Only a look ahead: the heads stay counted alone and the next window looks again.
    }
}

void ListedDocuments::checkSlice()
{
    try {
        const QString after = modDB::SqlText(m_checkedTo);
        const QString last = modDB::GetString(
            QStringLiteral("SELECT MAX(OrderID) FROM (SELECT TOP ") + QString::number(SliceHeads) +
            QStringLiteral(" OrderID FROM [") + m_head + QStringLiteral("] WHERE OrderID > '") +
            after + QStringLiteral("' ORDER BY OrderID) AS T"));
        if (last.isEmpty()) {
            m_timer.stop();
            m_known = Known::AllHaveLines;
            return;
        }
        const int lacking = modDB::GetLong(
            QStringLiteral("SELECT COUNT(*) FROM [") + m_head + QStringLiteral("] AS H WHERE H.OrderID > '") +
            after + QStringLiteral("' AND H.OrderID <= '") + modDB::SqlText(last) +
            QStringLiteral("' AND NOT EXISTS (SELECT * FROM [") + m_detail +
            QStringLiteral("] AS D WHERE D.OrderID = H.OrderID)"));
        if (lacking > 0) {
            m_timer.stop();
            m_known = Known::SomeLackLines;
            Q_EMIT headsWithoutLinesFound();
            return;
        }
        m_checkedTo = last;
        lookedThrough(m_head) = {last, headsUpTo(last)};
    } catch (const DbError &) {
        m_timer.stop();
    }
}
