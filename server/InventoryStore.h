// InventoryStore.h: the reference server's per-user inventory rows in one SQLite file.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace tarnwick::server {

// What the server keeps for one user; every field is the text the client sent.
struct InventoryRecord {
  std::string deviceID;
  std::string deviceType;
  std::string coins;
  std::string extra;
};

// One connection shared by the server's worker threads behind a mutex: any thread. Every SQL
// statement is a constant with bound parameters; no client text becomes SQL.
class InventoryStore {
 public:
  // `path` is a file name or ":memory:". Null, with `error` filled, when the file cannot be
  // opened or the table cannot be made.
  static std::unique_ptr<InventoryStore> open(const std::string& path, std::string* error);
  ~InventoryStore();

  InventoryStore(const InventoryStore&) = delete;
  InventoryStore& operator=(const InventoryStore&) = delete;

  // The row of `userID`, or null when there is none or the read failed.
  std::optional<InventoryRecord> find(const std::string& userID);
  // Inserts or replaces the row of `userID`; false when the write failed.
  bool save(const std::string& userID, const InventoryRecord& record);

 private:
  explicit InventoryStore(sqlite3* db);

  std::mutex mutex_;
  sqlite3* db_;
};

}  // namespace tarnwick::server
