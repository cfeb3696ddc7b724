// InventoryStore.cpp: SQLite rows keyed by the user's e-mail address.
#include "server/InventoryStore.h"

#include <sqlite3.h>

namespace tarnwick::server {
namespace {

// A prepared statement finalised on every path out.
class Statement {
 public:
  // When preparing fails, stmt_ is left null: ok() reports it, and the destructor still works
  // because sqlite3_finalize accepts null.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  bool bind(int index, const std::string& text) {
    // The byte count is passed, so the text is not cut at an embedded NUL. SQLITE_TRANSIENT makes
    // SQLite take its own copy, so the caller's string need not live until step().
    return sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
  }
  int step() { return sqlite3_step(stmt_); }
  std::string column(int index) {
    // Text first, then bytes: sqlite3_column_text may convert the value, and the count must
    // describe the converted text. The pointer is valid only until the next step or finalise,
    // hence the copy.
    const unsigned char* text = sqlite3_column_text(stmt_, index);
    int bytes = sqlite3_column_bytes(stmt_, index);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
                : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS inventory ("
    " user_id TEXT PRIMARY KEY NOT NULL,"
    " device_id TEXT NOT NULL,"
    " device_type TEXT NOT NULL,"
    " coins TEXT NOT NULL,"
    " extra TEXT NOT NULL,"
    " updated_at INTEGER NOT NULL)";

}  // namespace

std::unique_ptr<InventoryStore> InventoryStore::open(const std::string& path, std::string* error) {
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // The message belongs to the handle, so it is copied before the close. A failed open usually
    // still yields a handle that has to be closed; it is null only when memory ran out.
    if (error) *error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return nullptr;
  }
  // While another connection holds the file's lock, a statement retries for up to 2000 ms before
  // it fails as busy.
  sqlite3_busy_timeout(db, 2000);
  char* message = nullptr;
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
    if (error) *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    sqlite3_close(db);
    return nullptr;
  }
  return std::unique_ptr<InventoryStore>(new InventoryStore(db));
}

InventoryStore::InventoryStore(sqlite3* db) : db_(db) {}

InventoryStore::~InventoryStore() {
  // Statements live only inside find and save, so none is still open here to make the close fail.
  sqlite3_close(db_);
}

std::optional<InventoryRecord> InventoryStore::find(const std::string& userID) {
  std::lock_guard lock(mutex_);
  // Declared after the lock, so the statement is finalised before the mutex is released.
  Statement stmt(db_,
                 "SELECT device_id, device_type, coins, extra FROM inventory WHERE user_id = ?1");
  if (!stmt.ok() || !stmt.bind(1, userID) || stmt.step() != SQLITE_ROW) return std::nullopt;
  return InventoryRecord{stmt.column(0), stmt.column(1), stmt.column(2), stmt.column(3)};
}

bool InventoryStore::save(const std::string& userID, const InventoryRecord& record) {
  std::lock_guard lock(mutex_);
  // `excluded` is the row the INSERT would have added. strftime returns text, which the INTEGER
  // affinity of updated_at turns into a number.
  Statement stmt(db_,
                 "INSERT INTO inventory (user_id, device_id, device_type, coins, extra, updated_at)"
                 " VALUES (?1, ?2, ?3, ?4, ?5, strftime('%s', 'now'))"
                 " ON CONFLICT(user_id) DO UPDATE SET device_id = excluded.device_id,"
                 " device_type = excluded.device_type, coins = excluded.coins,"
                 " extra = excluded.extra, updated_at = excluded.updated_at");
  return stmt.ok() && stmt.bind(1, userID) && stmt.bind(2, record.deviceID) &&
         stmt.bind(3, record.deviceType) && stmt.bind(4, record.coins) &&
         stmt.bind(5, record.extra) && stmt.step() == SQLITE_DONE;
}

}  // namespace tarnwick::server
