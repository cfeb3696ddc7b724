// SqliteSettingsStore.h: the settings store kept in one SQLite file in the save folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/SettingsStore.h"

namespace platform {

// What opening the store found. The store is never null: when the file was damaged it is a fresh
// file; when it could not be used otherwise (or a fresh one could not be made) it is an
// in-memory store, holding what the file still gave to read; the other fields say why, so the
// game can tell the player.
struct OpenedSettings {
  enum class Outcome {
    opened,     // the file was opened or created as it is
    recovered,  // the old file was damaged; it was moved to `movedTo` and a fresh file started
    inMemory,   // no file could be used; nothing written this run survives it, and the store's
                // writeProblem() says so for the whole run
  };

  std::unique_ptr<SettingsStore> store;
  Outcome outcome = Outcome::opened;
  std::filesystem::path movedTo;  // set when the old file (and its -wal/-shm) was moved aside
  std::string error;              // the SQLite or file-system error; empty when `opened`
};

// Opens or creates the store at `path` (its folder must exist).
//
// File: one table `settings(key TEXT PRIMARY KEY, type INTEGER, value)`, the type column holding
// 0 bool, 1 int, 2 float, 3 string; a read of another type than the stored one gives the
// default. Journal mode WAL with synchronous=FULL: each setter outside a transaction is its own
// transaction, and the WAL is synced before the setter (or the commit) returns, so an
// acknowledged write survives a killed process and also a power cut (NORMAL would survive the
// former only, for about a tenth of the cost). A write or transaction the disk refuses is rolled
// back, tried twice more, and then reported through writeProblem() and one log line; the next
// write is tried afresh.
//
// Only a file that SQLite reports as not a database or corrupt, and that then fails
// integrity_check on a read-only connection, is set aside: never deleted, it is renamed to
// "<name>.corrupt-YYYYMMDD-HHMMSS" (UTC; "-N" appended if taken), together with its -wal and
// -shm files, one line goes to the platform log, and a fresh file is started. Any other failure
// (a full disk, a read error, a lock, a folder in the way) leaves the file as it is.
//
// The returned store is safe to use from any thread (one connection behind a mutex). Keys and
// values are bound as SQL parameters; any byte string is a valid key.
OpenedSettings openSqliteSettingsStore(const std::filesystem::path& path);

}  // namespace platform
