// CountingStore.h: a settings store wrapper that counts writes, for the start-up write figure.
#pragma once

#include <atomic>
#include <memory>

#include "platform/SettingsStore.h"

namespace tarnwick::testing {

// Forwards everything to `inner` and counts the setters (each is one durable write).
class CountingStore final : public platform::SettingsStore {
 public:
  // Takes sole ownership of the wrapped store, which is destroyed together with this wrapper. It
  // must not be null: the forwarding methods dereference it without a check.
  explicit CountingStore(std::unique_ptr<platform::SettingsStore> inner)
      : inner_(std::move(inner)) {}

  bool getBool(std::string_view key, bool d) override { return inner_->getBool(key, d); }
  int getInt(std::string_view key, int d) override { return inner_->getInt(key, d); }
  float getFloat(std::string_view key, float d) override { return inner_->getFloat(key, d); }
  std::string getString(std::string_view key, std::string_view d) override {
    return inner_->getString(key, d);
  }
  // The count goes up before the call is forwarded, so a write that the inner store fails still
  // counts, as does one that stores the value already there.
  void setBool(std::string_view key, bool v) override { ++writes_, inner_->setBool(key, v); }
  void setInt(std::string_view key, int v) override { ++writes_, inner_->setInt(key, v); }
  void setFloat(std::string_view key, float v) override { ++writes_, inner_->setFloat(key, v); }
  void setString(std::string_view key, std::string_view v) override {
    ++writes_, inner_->setString(key, v);
  }
  bool contains(std::string_view key) override { return inner_->contains(key); }
  // Counts like a setter, whether or not the key was present.
  void remove(std::string_view key) override { ++writes_, inner_->remove(key); }
  // Transactions pass through uncounted: three setters between begin and commit add 3, and a
  // rollback takes none of them back.
  void beginTransaction() override { inner_->beginTransaction(); }
  bool commitTransaction() override { return inner_->commitTransaction(); }
  void rollbackTransaction() override { inner_->rollbackTransaction(); }
  std::string writeProblem() override { return inner_->writeProblem(); }
  std::string lastWriteFailure() override { return inner_->lastWriteFailure(); }

  int writes() const { return writes_.load(); }

 private:
  std::unique_ptr<platform::SettingsStore> inner_;
  // Atomic, so that setters called from several threads lose no increment; it does nothing to
  // guard inner_.
  std::atomic<int> writes_{0};
};

}  // namespace tarnwick::testing
