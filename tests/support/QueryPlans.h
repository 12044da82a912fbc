#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// What the program asked of the database while a trace was on, and how the embedded engine
// goes about a statement.
namespace QueryPlans {

// The statements of a trace file as the program wrote them, before translation.
QStringList tracedStatements(const QString &traceFile);

struct Step
{
    int parent = 0; // 0 for a step of the statement itself
    QString detail;
};
// The steps of the engine's plan for a statement on a database file.
QVector<Step> plan(const QString &databasePath, const QString &sql);
// The server's plan for a statement, indexes taken wherever one serves: each node a step under
// its parent's (numbered from 1 in the order shown).
QVector<Step> serverPlan(const QString &connectString, const QString &sql);
// Whether a plan puts every row in order to give the first few, rather than reading them in
// the order of an index (a limit straight above a sort of rows no limit bounded).
bool sortsEveryRowForAPage(const QVector<Step> &serverSteps);
// The plan's details on one line.
QString planText(const QVector<Step> &steps);

} // namespace QueryPlans
