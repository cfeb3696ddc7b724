// SqliteSettingsStore.h: the settings store kept in one SQLite file in the save folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/SettingsStore.h"

namespace platform {

// What opening the store found. The store is never null: when the file could not be used it is
// a fresh file (or, if even that fails, an in-memory store), and the other fields say why, so
// the game can tell the player once that the saved progress was reset.
struct OpenedSettings {
  enum class Outcome {
    opened,     // the file was opened or created as it is
    recovered,  // the old file was unusable; it was moved to `movedTo` and a fresh file started
    inMemory,   // no file could be used at all; nothing written this run survives it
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
// default. Journal mode WAL with synchronous=FULL: each setter is its own transaction and the WAL
// is synced before the setter returns, so an acknowledged write survives a killed process and
// also a power cut (NORMAL would survive the former only, for about a tenth of the cost).
//
// A file that cannot be opened, is not a database or fails SQLite's quick check is never deleted:
// it is renamed to "<name>.corrupt-YYYYMMDD-HHMMSS" (UTC; "-N" appended if taken), together with
// its -wal and -shm files, one line goes to the platform log, and a fresh file is started.
//
// The returned store is safe to use from any thread (one connection behind a mutex). Keys and
// values are bound as SQL parameters; any byte string is a valid key.
OpenedSettings openSqliteSettingsStore(const std::filesystem::path& path);

}  // namespace platform
