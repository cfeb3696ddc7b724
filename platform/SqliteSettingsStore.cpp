// SqliteSettingsStore.cpp: typed key-value rows in SQLite, and the recovery of unusable files.
#include "platform/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <mutex>
#include <system_error>

#include "platform/Log.h"

namespace platform {
namespace {

// Stored in the type column; part of the file format, so never renumber.
enum class ValueType : int { boolean = 0, integer = 1, real = 2, text = 3 };

class SqliteSettingsStore final : public SettingsStore {
 public:
  // Null with `error` filled when the file cannot serve as a store.
  static std::unique_ptr<SqliteSettingsStore> open(const std::filesystem::path& path,
                                                   std::string& error);
  ~SqliteSettingsStore() override;

  bool getBool(std::string_view key, bool d) override {
    bool result = d;
    read(key, ValueType::boolean,
         [&](sqlite3_stmt* s) { result = sqlite3_column_int64(s, 1) != 0; });
    return result;
  }
  int getInt(std::string_view key, int d) override {
    int result = d;
    read(key, ValueType::integer, [&](sqlite3_stmt* s) {
      sqlite3_int64 v = sqlite3_column_int64(s, 1);
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        result = static_cast<int>(v);
      }
    });
    return result;
  }
  float getFloat(std::string_view key, float d) override {
    float result = d;
    read(key, ValueType::real, [&](sqlite3_stmt* s) {
      // SQLite stores a NaN as NULL; give it back as NaN rather than as 0.
      result = sqlite3_column_type(s, 1) == SQLITE_NULL
                   ? std::numeric_limits<float>::quiet_NaN()
                   : static_cast<float>(sqlite3_column_double(s, 1));
    });
    return result;
  }
  std::string getString(std::string_view key, std::string_view d) override {
    std::string result(d);
    read(key, ValueType::text, [&](sqlite3_stmt* s) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
      result.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    });
    return result;
  }

  void setBool(std::string_view key, bool v) override {
    write(key, ValueType::boolean, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, v ? 1 : 0); });
  }
  void setInt(std::string_view key, int v) override {
    write(key, ValueType::integer, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, v); });
  }
  void setFloat(std::string_view key, float v) override {
    write(key, ValueType::real, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, v); });
  }
  void setString(std::string_view key, std::string_view v) override {
    write(key, ValueType::text, [&](sqlite3_stmt* s) {
      sqlite3_bind_text64(s, 3, v.data(), v.size(), SQLITE_STATIC, SQLITE_UTF8);
    });
  }

  bool contains(std::string_view key) override {
    std::lock_guard lock(mutex_);
    bindKey(select_, key);
    bool found = sqlite3_step(select_) == SQLITE_ROW;
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return found;
  }
  void remove(std::string_view key) override {
    std::lock_guard lock(mutex_);
    bindKey(delete_, key);
    if (sqlite3_step(delete_) != SQLITE_DONE) report("cannot remove", key);
    sqlite3_reset(delete_);
    sqlite3_clear_bindings(delete_);
  }

 private:
  explicit SqliteSettingsStore(sqlite3* db) : db_(db) {}

  static void bindKey(sqlite3_stmt* s, std::string_view key) {
    sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  }

  template <class Take>
  void read(std::string_view key, ValueType type, Take take) {
    std::lock_guard lock(mutex_);
    bindKey(select_, key);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
      if (sqlite3_column_int(select_, 0) == static_cast<int>(type)) take(select_);
    } else if (rc != SQLITE_DONE) {
      report("cannot read", key);
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
  }

  template <class Bind>
  void write(std::string_view key, ValueType type, Bind bind) {
    std::lock_guard lock(mutex_);
    bindKey(upsert_, key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
    bind(upsert_);
    if (sqlite3_step(upsert_) != SQLITE_DONE) report("cannot store", key);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
  }

  void report(std::string_view what, std::string_view key) {
    std::string line = "settings: ";
    line.append(what).append(" \"").append(key).append("\": ").append(sqlite3_errmsg(db_));
    logLine(line);
  }

  std::mutex mutex_;
  sqlite3* db_;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
};

// Runs a statement that may return one row and gives back its first column as text.
bool queryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return false;
  int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    out = text ? text : "";
  }
  sqlite3_finalize(s);
  return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const std::filesystem::path& path,
                                                               std::string& error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return nullptr;
  }
  // From here the store owns the handle, so every early return closes it.
  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(db));
  auto fail = [&]() -> std::unique_ptr<SqliteSettingsStore> {
    error = sqlite3_errmsg(db);
    return nullptr;
  };
  sqlite3_busy_timeout(db, 2000);

  std::string mode;
  if (!queryText(db, "PRAGMA journal_mode=WAL", mode)) return fail();
  if (mode != "wal") logLine("settings: journal mode is " + mode + ", not wal");
  if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail();
  }
  std::string check;
  if (!queryText(db, "PRAGMA quick_check(1)", check)) return fail();
  if (check != "ok") {
    error = "quick check: " + check;
    return nullptr;
  }
  if (sqlite3_exec(db,
                   "CREATE TABLE IF NOT EXISTS settings("
                   "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                   nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail();
  }
  const char* select = "SELECT type, value FROM settings WHERE key = ?1";
  const char* upsert =
      "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
  const char* erase = "DELETE FROM settings WHERE key = ?1";
  if (sqlite3_prepare_v3(db, select, -1, SQLITE_PREPARE_PERSISTENT, &store->select_, nullptr) ||
      sqlite3_prepare_v3(db, upsert, -1, SQLITE_PREPARE_PERSISTENT, &store->upsert_, nullptr) ||
      sqlite3_prepare_v3(db, erase, -1, SQLITE_PREPARE_PERSISTENT, &store->delete_, nullptr)) {
    return fail();
  }
  return store;
}

SqliteSettingsStore::~SqliteSettingsStore() {
  sqlite3_finalize(select_);
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  sqlite3_close(db_);
}

std::string utcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

// Renames the file and its SQLite side files to a dated name nobody uses yet. Returns the new
// name of the main file, or empty (with `error` set) when it could not be moved.
std::filesystem::path moveAside(const std::filesystem::path& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) return {};
  std::string base = path.string() + ".corrupt-" + utcStamp();
  fs::path target = base;
  for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n) {
    target = base + "-" + std::to_string(n);
  }
  fs::rename(path, target, ec);
  if (ec) {
    error = "cannot move " + path.string() + " aside: " + ec.message();
    return {};
  }
  for (const char* side : {"-wal", "-shm"}) {
    fs::path from = path.string() + side;
    if (fs::exists(fs::symlink_status(from, ec))) fs::rename(from, target.string() + side, ec);
  }
  return target;
}

}  // namespace

OpenedSettings openSqliteSettingsStore(const std::filesystem::path& path) {
  OpenedSettings result;
  if (auto store = SqliteSettingsStore::open(path, result.error)) {
    result.store = std::move(store);
    return result;
  }
  std::string line = "settings: " + path.string() + " is unusable (" + result.error + ")";
  std::string moveError;
  result.movedTo = moveAside(path, moveError);
  if (!result.movedTo.empty()) line += "; moved to " + result.movedTo.string();
  std::string reopenError;
  if (moveError.empty()) {
    if (auto store = SqliteSettingsStore::open(path, reopenError)) {
      result.store = std::move(store);
      result.outcome = OpenedSettings::Outcome::recovered;
      logLine(line + "; started a fresh store");
      return result;
    }
  }
  result.store = makeMemorySettingsStore();
  result.outcome = OpenedSettings::Outcome::inMemory;
  if (!moveError.empty()) line += "; " + moveError;
  if (!reopenError.empty()) line += "; fresh file failed too (" + reopenError + ")";
  logLine(line + "; settings are kept in memory and will not be saved");
  return result;
}

}  // namespace platform
