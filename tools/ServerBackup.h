#pragma once

#include <QString>

// Backups of a server database (postgresql://host[:port]/database), made and put back by the
// server's own dump and restore tools in their custom format.
namespace ServerBackup {

// The server database's dump into a new file.
void Dump(const QString &address, const QString &destination);
// A dump put into an empty server database, or (replace) into one that holds documents.
void Load(const QString &dump, const QString &address, bool replace);

} // namespace ServerBackup
