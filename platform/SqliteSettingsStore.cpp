// SqliteSettingsStore.cpp: typed key-value rows in SQLite, transactions that are retried and never
// half stored, and the line between a damaged file (moved aside) and a file in trouble (kept).
#include "platform/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <mutex>
#include <system_error>
#include <variant>
#include <vector>

#include "platform/Log.h"

namespace platform {
namespace {

// Stored in the type column; part of the file format, so never renumber.
enum class ValueType : int { boolean = 0, integer = 1, real = 2, text = 3 };

// A write as it was asked for, kept until its transaction ends so that a transaction the disk
// refused can be tried again as a whole.
struct Write {
  std::string key;
  bool erase = false;
  ValueType type = ValueType::integer;
  std::variant<sqlite3_int64, double, std::string> value;
};

// How often a transaction the disk refused is tried before the failure is reported.
constexpr int kAttempts = 3;

class SqliteSettingsStore final : public SettingsStore {
 public:
  // Null with `error` filled when the file cannot serve as a store; `damaged` then tells
  // whether SQLite found the file itself unusable (not a database, or corrupt).
  static std::unique_ptr<SqliteSettingsStore> open(const std::filesystem::path& path,
                                                   std::string& error, bool& damaged);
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
    write({std::string(key), false, ValueType::boolean, sqlite3_int64{v ? 1 : 0}});
  }
  void setInt(std::string_view key, int v) override {
    write({std::string(key), false, ValueType::integer, sqlite3_int64{v}});
  }
  void setFloat(std::string_view key, float v) override {
    write({std::string(key), false, ValueType::real, static_cast<double>(v)});
  }
  void setString(std::string_view key, std::string_view v) override {
    write({std::string(key), false, ValueType::text, std::string(v)});
  }
  void remove(std::string_view key) override { write({std::string(key), true, {}, {}}); }

  bool contains(std::string_view key) override {
    std::lock_guard lock(mutex_);
    bindKey(select_, key);
    bool found = sqlite3_step(select_) == SQLITE_ROW;
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return found;
  }

  void beginTransaction() override {
    mutex_.lock();
    if (depth_ == 0) {
      writes_.clear();
      failed_ = !exec("BEGIN IMMEDIATE");
    } else if (!failed_) {
      failed_ = !exec(savepoint("SAVEPOINT").c_str());
    }
    marks_.push_back(writes_.size());
    ++depth_;
  }

  bool commitTransaction() override {
    --depth_;
    marks_.pop_back();
    bool ok;
    if (depth_ > 0) {
      if (!failed_) failed_ = !exec(savepoint("RELEASE").c_str());
      ok = !failed_;
    } else {
      ok = !failed_ && exec("COMMIT");
      if (!ok) {
        endFailedTransaction();
        ok = retry();
      }
      settle(ok);
    }
    mutex_.unlock();
    return ok;
  }

  void rollbackTransaction() override {
    --depth_;
    const std::size_t mark = marks_.back();
    marks_.pop_back();
    if (depth_ > 0) {
      if (!failed_)
        failed_ = !exec((savepoint("ROLLBACK TO") + ";" + savepoint("RELEASE")).c_str());
      writes_.resize(mark);
    } else {
      endFailedTransaction();
      writes_.clear();
      failed_ = false;
    }
    mutex_.unlock();
  }

  std::string writeProblem() override {
    std::lock_guard lock(mutex_);
    return problem_;
  }
  std::string lastWriteFailure() override {
    std::lock_guard lock(mutex_);
    return lastFailure_;
  }

 private:
  SqliteSettingsStore(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}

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
      logLine("settings: cannot read \"" + std::string(key) + "\": " + sqlite3_errmsg(db_));
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
  }

  // Outside a transaction a write is a transaction of its own. Inside one, a write after a
  // failure is not run (SQLite may already have rolled the transaction back, and the write would
  // then be stored on its own) but kept for the retry.
  void write(Write w) {
    std::lock_guard lock(mutex_);
    if (depth_ == 0) {
      writes_.clear();
      writes_.push_back(std::move(w));
      bool ok = apply(writes_.back());
      if (!ok) ok = retry();
      settle(ok);
      writes_.clear();
      return;
    }
    if (!failed_) failed_ = !apply(w);
    writes_.push_back(std::move(w));
  }

  bool apply(const Write& w) {
    sqlite3_stmt* s = w.erase ? delete_ : upsert_;
    bindKey(s, w.key);
    if (!w.erase) {
      sqlite3_bind_int(s, 2, static_cast<int>(w.type));
      if (const auto* i = std::get_if<sqlite3_int64>(&w.value)) sqlite3_bind_int64(s, 3, *i);
      if (const auto* d = std::get_if<double>(&w.value)) sqlite3_bind_double(s, 3, *d);
      if (const auto* t = std::get_if<std::string>(&w.value)) {
        sqlite3_bind_text64(s, 3, t->data(), t->size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    const bool ok = sqlite3_step(s) == SQLITE_DONE;
    if (!ok) noteError();
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return ok;
  }

  // Runs the kept writes again, each attempt as one transaction.
  bool retry() {
    for (int attempt = 1; attempt < kAttempts; ++attempt) {
      if (!exec("BEGIN IMMEDIATE")) continue;
      bool ok = true;
      for (const Write& w : writes_) {
        if (!(ok = apply(w))) break;
      }
      if (ok && exec("COMMIT")) return true;
      endFailedTransaction();
    }
    return false;
  }

  // SQLite rolls some failed transactions back by itself; end the others.
  void endFailedTransaction() {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }

  // The outcome of a whole write or transaction. The change from working to failing and back is
  // logged, a few times a run: a nearly full disk may flap at every write.
  void settle(bool ok) {
    constexpr int kLoggedChanges = 6;
    if (!ok) {
      if (problem_.empty()) {
        problem_ = lastFailure_ = "cannot save to " + path_.string() + ": " + lastError_;
        if (++changes_ <= kLoggedChanges) {
          logLine("settings: " + problem_ + "; progress is not saved until writing works again");
        }
      }
    } else if (!problem_.empty()) {
      if (++changes_ <= kLoggedChanges) logLine("settings: saving works again");
      problem_.clear();
    }
    writes_.clear();
    failed_ = false;
  }

  bool exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    noteError();
    return false;
  }
  void noteError() { lastError_ = sqlite3_errmsg(db_); }

  std::string savepoint(const char* verb) const {
    return std::string(verb) + " level" + std::to_string(depth_);
  }

  std::recursive_mutex mutex_;
  sqlite3* db_;
  std::filesystem::path path_;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;

  int depth_ = 0;                   // open transactions of the thread holding mutex_
  bool failed_ = false;             // a write or savepoint of the open transaction failed
  std::vector<Write> writes_;       // the open transaction's writes, for the retry
  std::vector<std::size_t> marks_;  // where each nested level's writes start
  std::string lastError_;
  std::string problem_;      // see writeProblem()
  std::string lastFailure_;  // see lastWriteFailure()
  int changes_ = 0;          // from working to failing or back, this run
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

bool isDamage(int code) {
  code &= 0xff;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// Whether SQLite, reading the file on its own without writing, finds it damaged. Anything that
// stops it from looking (a lock, a read error) is not damage.
bool failsIntegrityCheck(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  bool damaged = false;
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    std::string check;
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &s, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(s);
      if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        damaged = !text || std::string_view(text) != "ok";
      } else {
        damaged = isDamage(sqlite3_extended_errcode(db));
      }
    } else {
      damaged = isDamage(sqlite3_extended_errcode(db));
    }
    sqlite3_finalize(s);
  } else {
    damaged = db && isDamage(sqlite3_extended_errcode(db));
  }
  sqlite3_close(db);
  return damaged;
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const std::filesystem::path& path,
                                                               std::string& error, bool& damaged) {
  damaged = false;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    damaged = db && isDamage(sqlite3_extended_errcode(db));
    sqlite3_close(db);
    return nullptr;
  }
  // From here the store owns the handle, so every early return closes it.
  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(db, path));
  auto fail = [&]() -> std::unique_ptr<SqliteSettingsStore> {
    error = sqlite3_errmsg(db);
    damaged = isDamage(sqlite3_extended_errcode(db));
    return nullptr;
  };
  sqlite3_busy_timeout(db, 2000);
  sqlite3_extended_result_codes(db, 1);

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
    damaged = true;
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

// The game without saving: the values the file held (when it could be read at all), changed in
// memory only, and the problem always reported.
class UnsavedStore final : public SettingsStore {
 public:
  UnsavedStore(std::unique_ptr<SettingsStore> memory, std::string problem)
      : memory_(std::move(memory)), problem_(std::move(problem)) {}
  bool getBool(std::string_view k, bool d) override { return memory_->getBool(k, d); }
  int getInt(std::string_view k, int d) override { return memory_->getInt(k, d); }
  float getFloat(std::string_view k, float d) override { return memory_->getFloat(k, d); }
  std::string getString(std::string_view k, std::string_view d) override {
    return memory_->getString(k, d);
  }
  void setBool(std::string_view k, bool v) override { memory_->setBool(k, v); }
  void setInt(std::string_view k, int v) override { memory_->setInt(k, v); }
  void setFloat(std::string_view k, float v) override { memory_->setFloat(k, v); }
  void setString(std::string_view k, std::string_view v) override { memory_->setString(k, v); }
  bool contains(std::string_view k) override { return memory_->contains(k); }
  void remove(std::string_view k) override { memory_->remove(k); }
  void beginTransaction() override { memory_->beginTransaction(); }
  bool commitTransaction() override { return memory_->commitTransaction(); }
  void rollbackTransaction() override { memory_->rollbackTransaction(); }
  std::string writeProblem() override { return problem_; }
  std::string lastWriteFailure() override { return problem_; }

 private:
  std::unique_ptr<SettingsStore> memory_;
  std::string problem_;
};

// Copies what a file in trouble still gives to read into `into`; false when nothing could be read.
bool readAll(const std::filesystem::path& path, SettingsStore& into) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, 200);  // the opening already waited for a lock to go
  sqlite3_stmt* s = nullptr;
  bool ok =
      sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &s, nullptr) == SQLITE_OK;
  int rc = SQLITE_DONE;
  while (ok && (rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    switch (static_cast<ValueType>(sqlite3_column_int(s, 1))) {
      case ValueType::boolean:
        into.setBool(key, sqlite3_column_int64(s, 2) != 0);
        break;
      case ValueType::integer: {
        sqlite3_int64 v = sqlite3_column_int64(s, 2);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
          into.setInt(key, static_cast<int>(v));
        }
        break;
      }
      case ValueType::real:
        into.setFloat(key, sqlite3_column_type(s, 2) == SQLITE_NULL
                               ? std::numeric_limits<float>::quiet_NaN()
                               : static_cast<float>(sqlite3_column_double(s, 2)));
        break;
      case ValueType::text: {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        into.setString(key,
                       std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, 2))));
        break;
      }
    }
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return ok && rc == SQLITE_DONE;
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
  bool damaged = false;
  if (auto store = SqliteSettingsStore::open(path, result.error, damaged)) {
    result.store = std::move(store);
    return result;
  }
  // Only a file SQLite itself calls damaged, twice, is moved aside: a full disk, a read error or
  // a lock says nothing about the file, and the progress in it must stay where it is.
  if (damaged) damaged = failsIntegrityCheck(path);
  if (damaged) {
    std::string line = "settings: " + path.string() + " is damaged (" + result.error + ")";
    std::string moveError;
    result.movedTo = moveAside(path, moveError);
    if (!result.movedTo.empty()) line += "; moved to " + result.movedTo.string();
    std::string reopenError;
    bool again = false;
    if (moveError.empty()) {
      if (auto store = SqliteSettingsStore::open(path, reopenError, again)) {
        result.store = std::move(store);
        result.outcome = OpenedSettings::Outcome::recovered;
        logLine(line + "; started a fresh store");
        return result;
      }
    }
    if (!moveError.empty()) line += "; " + moveError;
    if (!reopenError.empty()) line += "; fresh file failed too (" + reopenError + ")";
    result.error = line.substr(std::string_view("settings: ").size());
  } else {
    result.error = "cannot use " + path.string() + ": " + result.error;
  }
  auto memory = makeMemorySettingsStore();
  const bool kept = !damaged && readAll(path, *memory);
  result.outcome = OpenedSettings::Outcome::inMemory;
  result.store = std::make_unique<UnsavedStore>(std::move(memory), result.error);
  logLine("settings: " + result.error + (kept ? "; the saved values are shown but" : ";") +
          " nothing is saved this run");
  return result;
}

}  // namespace platform
