#pragma once

#include <QString>
#include <QStringList>

// The databases' tables, seed rows, views and functions.
namespace modSchema {

// The scripts of an engine, in the order they run.
QStringList SqliteScripts();
QStringList PostgresScripts();
// One script by its engine's folder and name, e.g. "sqlite/03_views.sql".
QString Script(const QString &name);
// A new database file with the schema and seed rows; refuses a file that exists.
void CreateSqliteDatabase(const QString &path);
// The schema and seed rows in a server database named by a postgresql:// address, making the
// database first when the role may; refuses a database that has the tables already.
void CreatePostgresDatabase(const QString &connectString);
// The server database named by a postgresql:// address, made without tables when it is not
// there yet; whether it was made.
bool CreateEmptyPostgresDatabase(const QString &connectString);
// Removes a server database, whatever connections are still on it.
void DropPostgresDatabase(const QString &connectString);

} // namespace modSchema
