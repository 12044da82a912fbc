#pragma once

struct sqlite3;

// Lets a statement wait for another connection's write up to a timeout, showing the busy
// pointer from its first wait until the program takes events again.
void InstallBusyWait(sqlite3 *db, const int *timeoutMs);
