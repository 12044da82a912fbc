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
// The plan's details on one line.
QString planText(const QVector<Step> &steps);

} // namespace QueryPlans
