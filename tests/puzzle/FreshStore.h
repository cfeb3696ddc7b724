// FreshStore.h: a test fixture that gives each test an empty SQLite settings store in a temp
// folder and a clock that moves only when told, so stored progress and time rules are checked on
// the real store.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/SettingsStore.h"
#include "platform/SqliteSettingsStore.h"
#include "puzzle/Clock.h"

namespace tarnwick::testing {

// 2026-03-10 10:00:00 UTC: the origin most calendar examples start from.
inline constexpr std::time_t kMorning = 1773136800;

class FreshStore : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    folder = std::filesystem::temp_directory_path() /
             ("tarnwick-state-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    reopenStore();
    clock.set(kMorning);
  }

  void TearDown() override {
    platform::installSettings(platform::makeMemorySettingsStore());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // Closes the store and opens the same file again, as a new process would.
  void reopenStore() {
    platform::installSettings(platform::makeMemorySettingsStore());
    platform::OpenedSettings opened = platform::openSqliteSettingsStore(folder / "settings.db");
    ASSERT_EQ(opened.outcome, platform::OpenedSettings::Outcome::opened) << opened.error;
    platform::installSettings(std::move(opened.store));
  }

  platform::SettingsStore& store() { return platform::settings(); }

  std::filesystem::path folder;
  // The clock the test's records and calendar read; it stands at kMorning until moved.
  ManualClock clock{kMorning};
};

}  // namespace tarnwick::testing
