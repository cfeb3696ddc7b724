// SettingsStore.h: the durable key-value store that holds everything the game remembers.
#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// String keys with bool, int, float and string values. Every read names its default, returned
// when the key is absent or holds a value of another type (an int key holding a string reads as
// the default, never as a crash). Every write is durable before the setter returns, so a process
// killed right after a setter keeps the value. Implementations are safe to call from any thread;
// the game calls them from the game thread and from the progress-reset worker.
//
// Writes that belong together (a game action changing coins, stars and a puzzle's state) go in
// one transaction, see SettingsTransaction: then they reach the disk together or not at all.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual bool getBool(std::string_view key, bool defaultValue) = 0;
  virtual int getInt(std::string_view key, int defaultValue) = 0;
  virtual float getFloat(std::string_view key, float defaultValue) = 0;
  virtual std::string getString(std::string_view key, std::string_view defaultValue) = 0;

  virtual void setBool(std::string_view key, bool value) = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;

  virtual bool contains(std::string_view key) = 0;
  virtual void remove(std::string_view key) = 0;

  // Transactions nest: only the outermost commit makes the writes durable, and a rolled-back
  // inner one undoes its own writes only. Between begin and its commit or rollback the calling
  // thread has the store to itself (other threads wait). commitTransaction answers whether
  // every write of the transaction is stored; when not, none of them is (the outermost one is
  // rolled back whole), and reads give the values from before it. The defaults suit stores that
  // cannot fail and have one thread only: test doubles.
  virtual void beginTransaction() {}
  virtual bool commitTransaction() { return true; }
  virtual void rollbackTransaction() {}

  // Empty while writes reach the disk; otherwise what went wrong with the last write that
  // failed, in words for the player and the log. A write that succeeds clears it. Writes that
  // fail are not kept anywhere: each later write is tried again.
  virtual std::string writeProblem() { return {}; }
  // The words of the latest failure this run, kept after writes work again; empty if none.
  virtual std::string lastWriteFailure() { return writeProblem(); }
};

// The writes of one scope as one transaction on `store`: committed when the scope ends normally
// (or by commit()), rolled back when it ends by an exception (or by rollback()).
class SettingsTransaction {
 public:
  explicit SettingsTransaction(SettingsStore& store);
  SettingsTransaction();  // on settings()
  ~SettingsTransaction();
  SettingsTransaction(const SettingsTransaction&) = delete;
  SettingsTransaction& operator=(const SettingsTransaction&) = delete;

  // Ends the transaction now. True when its writes are stored (for a nested one: when they
  // are part of the outer transaction so far). Later calls answer the first one's result.
  bool commit();
  void rollback();

 private:
  SettingsStore& store_;
  int exceptionsAtStart_;
  bool open_ = true;
  bool committed_ = false;
};

// Runs `writes` in one transaction on settings(); true when all of them are stored.
template <class Writes>
bool settingsBatch(Writes&& writes);

// The process-wide store the game reads and writes. Until installSettings is called it is an
// in-memory store, which is what unit tests of game logic get unless they install their own.
SettingsStore& settings();
void installSettings(std::unique_ptr<SettingsStore> store);

std::unique_ptr<SettingsStore> makeMemorySettingsStore();

// The storage trouble the player has not been told about: settings().lastWriteFailure() the first
// time it is asked after a failure, then empty for the rest of the run unless a failure of other
// words comes (a disk that fills, frees and fills again is told once). The game asks often and
// shows the text when there is one.
std::string settingsProblemToTell();

template <class Writes>
bool settingsBatch(Writes&& writes) {
  SettingsTransaction transaction;
  writes();
  return transaction.commit();
}

}  // namespace platform
