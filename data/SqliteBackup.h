#pragma once

#include <QString>

#include <atomic>
#include <functional>

// Copies of the embedded database file, taken and put back through SQLite's online backup, on
// connections of their own (any thread may run them). Failures throw DbError.
namespace SqliteBackup {

enum class Stage { Copying, Checking };

struct Options
{
    // Told the percentage copied after every step, and checked as a check goes on.
    std::function<void(Stage stage, int percent)> progress;
    // Connections that share the integrity check; the day's backup leaves the other processors
    // to the clerk.
    int checkConnections = 1;
    // Set from another thread, it stops the work at the next step; nothing is left behind.
    const std::atomic_bool *cancel = nullptr;
    int stepPages = 1024;
    // A rest between steps leaves the disk to the workstations that save meanwhile.
    int pauseMs = 0;
};

// The database as it stood when the copy began, however other connections write meanwhile.
// DEST is written beside itself and appears only once the copy passed the integrity check.
void Backup(const QString &source, const QString &destination, const Options &options = {});

// Puts a backup into TARGET: a new file, a database without documents, or (replace) any
// database; never one that a program holds open.
void Restore(const QString &backup, const QString &target, bool replace,
             const Options &options = {});

} // namespace SqliteBackup
