#pragma once

#include <QString>

#include <functional>

class Connection;

// Whether a target names a database server (postgresql://host[:port]/database), not a file.
bool isServerAddress(const QString &target);
// The connection string of a database file, or of a server database under the shared login.
QString connectStringFor(const QString &target);
// The same for a connection that only reads: a file keeps its journal mode and is left without
// journal files beside it.
QString readingConnectStringFor(const QString &target);

// Creates the database with the schema and seed rows, opens it and hands it to fill. Anything
// fill throws removes what was made again (the file, or the server database's tables), so the
// next attempt starts clean.
void fillNewDatabase(const QString &target, const std::function<void(Connection &)> &fill);
// The schema and seed rows alone.
void createDatabase(const QString &target);
// The documents of every kind in a database of the program's.
qint64 documentCount(Connection &connection);
