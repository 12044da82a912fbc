#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class Connection;

namespace modSchema {

// The database's own tables, indexes, views, triggers and functions, keyed "kind name", with
// their definitions as the engine gives them back.
QMap<QString, QString> SchemaObjects(Connection &connection);

// Brings a database made by an earlier version up to the current schema, in one transaction,
// keeping every row: makes what is missing, remakes the views and the indexes that changed,
// and fills the stock totals from the document lines when they were not kept. What it made or
// remade, a line each; empty when the database was up to date, and then nothing is written.
QStringList UpgradeDatabase(const QString &connectString);

} // namespace modSchema
