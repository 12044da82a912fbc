#pragma once

#include <QString>

// Backups of a database server, made and put back by the server's own dump and restore tools
// (the custom dump format), for an address written postgresql://host[:port]/database.
namespace ServerBackup {

bool IsServerAddress(const QString &text);
// The server database's dump into a new file.
void Dump(const QString &address, const QString &destination);
// A dump put into an empty server database, or (replace) into one that holds documents.
void Load(const QString &dump, const QString &address, bool replace);

} // namespace ServerBackup
