#pragma once

#include <QString>

// Appends every statement sent, and every refusal, to the file named by VERDALO_SQL_TRACE.
namespace SqlTrace {

void statement(const QString &sql);
// The statement as the engine named by `engine` was sent it.
void translated(const QString &sql, const char *engine = "SQLITE");
// A statement the engine refused, with the engine's words.
void failed(const QString &message);
// Tests point the trace at a file of their own (empty path: back to the environment).
void setPath(const QString &path);

} // namespace SqlTrace
