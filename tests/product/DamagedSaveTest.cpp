// DamagedSaveTest.cpp: the real program on a save folder whose settings file is damaged: it
// starts, keeps the bad file aside untouched, says so once, and the next start is quiet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/SqliteSettingsStore.h"
#include "tests/product/ChildProcess.h"

namespace tarnwick::product {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSaidOnce = "saved progress could not be used";

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Damage {
  const char* name;
  std::string bytes;  // what settings.db holds before the start
};

class DamagedSave : public ::testing::TestWithParam<Damage> {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("tarnwick-damaged-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  // 45 frames: past the splash, onto the main menu.
  std::string start(int* exitCode) {
    ChildProcess game(buildDir() + "/bin/tarnwick",
                      {"--headless", "--frames", "45", "--data-dir", folder.string()});
    EXPECT_TRUE(game.waitFor(std::chrono::seconds(60))) << game.output();
    *exitCode = game.exitCode();
    return game.output();
  }

  fs::path folder;
};

TEST_P(DamagedSave, StartsKeepsTheFileAsideAndSaysSoOnce) {
  const std::string bad = GetParam().bytes;
  std::ofstream(folder / "settings.db", std::ios::binary) << bad;

  int code = -1;
  const std::string first = start(&code);
  EXPECT_EQ(code, 0) << first;
  EXPECT_EQ(occurrences(first, kSaidOnce), 1u) << first;
  EXPECT_NE(first.find("main menu follows"), std::string::npos) << first;

  // The bad bytes are kept, byte for byte, under a name the message gives.
  int kept = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("settings.db.corrupt-", 0) != 0) continue;
    ++kept;
    EXPECT_EQ(contents(entry.path()), bad) << name;
    EXPECT_NE(first.find(name), std::string::npos) << "the message names " << name << ":\n"
                                                   << first;
  }
  EXPECT_EQ(kept, 1);

  // A fresh save took its place: a first launch's values, so the one-time coin grant came again.
  {
    platform::OpenedSettings fresh = platform::openSqliteSettingsStore(folder / "settings.db");
    ASSERT_EQ(fresh.outcome, platform::OpenedSettings::Outcome::opened) << fresh.error;
    EXPECT_EQ(fresh.store->getInt("GameStartCount", -1), 1);
    EXPECT_EQ(fresh.store->getInt("CoinsAtStart", -1), 100);
    EXPECT_EQ(fresh.store->getInt("StateOfPuzzleNr1", -1), 0);
  }

  const std::string second = start(&code);
  EXPECT_EQ(code, 0) << second;
  EXPECT_EQ(occurrences(second, kSaidOnce), 0u) << second;
  platform::OpenedSettings again = platform::openSqliteSettingsStore(folder / "settings.db");
  EXPECT_EQ(again.store->getInt("GameStartCount", -1), 2);
}

std::string sqliteHeaderThenNoise() {
  std::string bytes("SQLite format 3", 16);  // the 16-byte magic with its NUL
  for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 131 + 7) & 0xff);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSave,
                         ::testing::Values(Damage{"text", "these are not the saved settings\n"},
                                           Damage{"header_then_noise", sqliteHeaderThenNoise()},
                                           Damage{"zeros", std::string(4096, '\0')}),
                         [](const ::testing::TestParamInfo<Damage>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace tarnwick::product
