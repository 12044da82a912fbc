#pragma once

#include <QString>

#include <atomic>
#include <functional>

// PRAGMA integrity_check of a database file, shared by several connections of its own. The
// whole file's quick_check (where every page belongs, the free list, each tree's structure, each
// index's count of entries, NOT NULL and CHECK) and integrity_check(TABLE) of every table (each
// row found in each of its indexes, unique keys) together check what integrity_check of the
// whole file does, and run side by side.
namespace IntegrityCheck {

struct Options
{
    // Connections that check at once; with one, integrity_check of the whole file runs instead.
    int connections = 1;
    // Told the share done, in percent, on the calling thread.
    std::function<void(int percent)> progress;
    // Set from another thread, it stops the check.
    const std::atomic_bool *cancel = nullptr;
};

struct Result
{
    // SQLite's result code: SQLITE_INTERRUPT once cancelled, another when the file can't be read.
    int code = 0;
    // With code 0, the engine's words on the first fault found; empty when the file is sound.
    QString fault;
};

Result Run(const QString &path, const Options &options);

} // namespace IntegrityCheck
