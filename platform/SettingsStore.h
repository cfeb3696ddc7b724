// SettingsStore.h: the durable key-value store that holds everything the game remembers.
#pragma once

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
};

// The process-wide store the game reads and writes. Until installSettings is called it is an
// in-memory store, which is what unit tests of game logic get unless they install their own.
SettingsStore& settings();
void installSettings(std::unique_ptr<SettingsStore> store);

std::unique_ptr<SettingsStore> makeMemorySettingsStore();

}  // namespace platform
