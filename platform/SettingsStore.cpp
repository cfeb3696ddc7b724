// SettingsStore.cpp: the process-wide store, transactions on any store, and the in-memory store.
#include "platform/SettingsStore.h"

#include <map>
#include <mutex>
#include <variant>
#include <vector>

namespace platform {
namespace {

// Keeps settings in memory, ends transactions on any store by scope, and holds the store that
// settings() hands out. Here one recursive mutex guards the map, and beginTransaction copies the
// map and leaves the mutex locked: other threads wait, while the same thread can read, write and
// nest until it commits or rolls back. Installing a store destroys the old one, so a reference
// from settings() must not be kept across that.
class MemorySettingsStore final : public SettingsStore {
 public:
  bool getBool(std::string_view key, bool d) override { return read<bool>(key, d); }
  int getInt(std::string_view key, int d) override { return read<int>(key, d); }
  float getFloat(std::string_view key, float d) override { return read<float>(key, d); }
  std::string getString(std::string_view key, std::string_view d) override {
    return read<std::string>(key, std::string(d));
  }
  void setBool(std::string_view key, bool v) override { write(key, v); }
  void setInt(std::string_view key, int v) override { write(key, v); }
  void setFloat(std::string_view key, float v) override { write(key, v); }
  void setString(std::string_view key, std::string_view v) override { write(key, std::string(v)); }
  bool contains(std::string_view key) override {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
  }
  void remove(std::string_view key) override {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  }

  // Each level keeps a copy of the values from before it: the store is small.
  void beginTransaction() override {
    mutex_.lock();
    saved_.push_back(values_);
  }
  bool commitTransaction() override {
    // The values are already in place, so only the copy goes. An outer level can still undo them:
    // with 1 stored, outer begin, set 2, inner begin, set 3, inner commit, outer rollback gives 1
    // again.
    saved_.pop_back();
    mutex_.unlock();
    return true;
  }
  void rollbackTransaction() override {
    values_ = std::move(saved_.back());
    saved_.pop_back();
    mutex_.unlock();
  }

 private:
  using Value = std::variant<bool, int, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  template <class T>
  T read(std::string_view key, T fallback) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // A value last written as another type reads as the fallback: after an int 5, getBool with
    // default true gives true.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
  }
  void write(std::string_view key, Value v) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::move(v));
  }

  std::recursive_mutex mutex_;
  Values values_;
  std::vector<Values> saved_;
};

std::unique_ptr<SettingsStore>& current() {
  static std::unique_ptr<SettingsStore> store = makeMemorySettingsStore();
  return store;
}

std::mutex toldMutex;
std::string told;  // the failure the player was told of last

}  // namespace

SettingsTransaction::SettingsTransaction(SettingsStore& store)
    : store_(store), exceptionsAtStart_(std::uncaught_exceptions()) {
  store_.beginTransaction();
}

SettingsTransaction::SettingsTransaction() : SettingsTransaction(settings()) {}

SettingsTransaction::~SettingsTransaction() {
  if (!open_) return;
  // Comparing counts lets a transaction opened during unwinding still commit: it starts at 1 and
  // rolls back only if a further exception makes it 2.
  if (std::uncaught_exceptions() > exceptionsAtStart_) {
    rollback();
  } else {
    commit();
  }
}

bool SettingsTransaction::commit() {
  if (open_) {
    // Cleared first, so a store call that throws is not followed by a second end from the
    // destructor.
    open_ = false;
    committed_ = store_.commitTransaction();
  }
  return committed_;
}

void SettingsTransaction::rollback() {
  if (!open_) return;
  open_ = false;
  store_.rollbackTransaction();
}

SettingsStore& settings() {
  return *current();
}

void installSettings(std::unique_ptr<SettingsStore> store) {
  current() = store ? std::move(store) : makeMemorySettingsStore();
  std::lock_guard lock(toldMutex);
  // Lets the new store's failure be told even if its text matches the old one.
  told.clear();
}

std::unique_ptr<SettingsStore> makeMemorySettingsStore() {
  return std::make_unique<MemorySettingsStore>();
}

std::string settingsProblemToTell() {
  std::string failure = settings().lastWriteFailure();
  std::lock_guard lock(toldMutex);
  // An empty failure leaves `told` alone, so the same text coming back after a good spell stays
  // quiet; A, B, A is told three times.
  if (failure.empty() || failure == told) return {};
  told = failure;
  return failure;
}

}  // namespace platform
