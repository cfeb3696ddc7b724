// StorageTroubleTest.cpp: the real program on a save folder in trouble: a full disk, a read-only
// folder, several copies at once. The save is never set aside, the player is told, and a second
// copy is turned away instead of playing on the same file.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "platform/SqliteSettingsStore.h"
#include "tests/product/ChildProcess.h"

namespace tarnwick::product {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kTold = "storage: told the player";

std::unique_ptr<ChildProcess> startGame(const fs::path& data, int frames) {
  return std::make_unique<ChildProcess>(
      buildDir() + "/bin/tarnwick",
      std::vector<std::string>{"--headless", "--size", "240x320", "--frames",
                               std::to_string(frames), "--data-dir", data.string()});
}

std::string runGame(const fs::path& data, int* code) {
  auto game = startGame(data, 60);
  EXPECT_TRUE(game->waitFor(60s)) << game->output();
  *code = game->exitCode();
  return game->output();
}

int setAsideFiles(const fs::path& data) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(data)) {
    n += entry.path().filename().string().find("corrupt") != std::string::npos;
  }
  return n;
}

// A save of a player who has 140 coins and solved day 1.
void writeSave(const fs::path& data) {
  fs::create_directories(data);
  auto opened = platform::openSqliteSettingsStore(data / "settings.db");
  ASSERT_EQ(opened.outcome, platform::OpenedSettings::Outcome::opened) << opened.error;
  opened.store->setInt("CoinsAtStart", 140);
  opened.store->setBool("firstRunForCoins", true);
  opened.store->setInt("StateOfPuzzleNr1", 2);
}

struct SaveFacts {
  int coins;
  int state;
  int starts;
};

SaveFacts readSave(const fs::path& data) {
  auto opened = platform::openSqliteSettingsStore(data / "settings.db");
  EXPECT_EQ(opened.outcome, platform::OpenedSettings::Outcome::opened) << opened.error;
  return {opened.store->getInt("CoinsAtStart", -1), opened.store->getInt("StateOfPuzzleNr1", -1),
          opened.store->getInt("GameStartCount", 0)};
}

// Every row of the save, in key order: the whole stored state to compare.
std::string dumpSave(const fs::path& data) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2((data / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM settings ORDER BY key", -1, &s,
                       nullptr);
    while (s && sqlite3_step(s) == SQLITE_ROW) {
      for (int c = 0; c < 3; ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
        out += text ? text : "NULL";
        out += c < 2 ? '\t' : '\n';
      }
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return out;
}

// A small file system of our own, so that it can be filled or made read-only; skipped where the
// test may not mount one.
class SmallDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("tarnwick-disk-" + std::to_string(::getpid()));
    fs::create_directories(root);
    if (::mount("tmpfs", root.c_str(), "tmpfs", 0, "size=4m") != 0) {
      const int why = errno;
      fs::remove(root);
      GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(why);
    }
    mounted = true;
    data = root / "data";
  }
  void TearDown() override {
    if (mounted) ::umount2(root.c_str(), MNT_DETACH);
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  void fill() {
    std::ofstream filler(root / "filler", std::ios::binary);
    const std::string block(64 * 1024, 'x');
    while (filler.write(block.data(), block.size())) {
    }
  }
  void remount(unsigned long flags) {
    ASSERT_EQ(::mount("tmpfs", root.c_str(), "tmpfs", MS_REMOUNT | flags, "size=4m"), 0)
        << std::strerror(errno);
  }

  fs::path root, data;
  bool mounted = false;
};

TEST_F(SmallDisk, AFullDiskKeepsTheSaveTellsThePlayerAndSavingResumesWithRoom) {
  writeSave(data);
  int code = -1;
  runGame(data, &code);  // the WAL and its index exist, as after any earlier run
  const SaveFacts before = readSave(data);
  const std::string rowsBefore = dumpSave(data);
  fill();

  const std::string full = runGame(data, &code);
  EXPECT_EQ(code, 0) << full;
  EXPECT_NE(full.find(kTold), std::string::npos) << full;
  EXPECT_EQ(setAsideFiles(data), 0) << full;

  fs::remove(root / "filler");
  const SaveFacts facts = readSave(data);
  EXPECT_EQ(facts.coins, 140);
  EXPECT_EQ(facts.state, before.state);
  // The launch of the full run may have stored its start count, nothing else changed.
  EXPECT_TRUE(facts.starts == before.starts || facts.starts == before.starts + 1) << facts.starts;
  if (facts.starts == before.starts) {
    EXPECT_EQ(dumpSave(data), rowsBefore);
  }

  const std::string roomy = runGame(data, &code);
  EXPECT_EQ(code, 0) << roomy;
  EXPECT_EQ(roomy.find(kTold), std::string::npos) << roomy;
  EXPECT_EQ(readSave(data).starts, facts.starts + 1);
  std::printf("full disk: told once, %d set aside, coins %d and day 1 state %d kept\n",
              setAsideFiles(data), facts.coins, facts.state);
}

TEST_F(SmallDisk, AReadOnlyFolderKeepsTheSaveAndTellsThePlayer) {
  writeSave(data);
  int code = -1;
  runGame(data, &code);
  const std::string rowsBefore = dumpSave(data);
  remount(MS_RDONLY);
  const std::string run = runGame(data, &code);
  EXPECT_EQ(code, 0) << run;
  EXPECT_NE(run.find(kTold), std::string::npos) << run;
  EXPECT_EQ(setAsideFiles(data), 0) << run;
  remount(0);
  EXPECT_EQ(dumpSave(data), rowsBefore);
  EXPECT_EQ(readSave(data).coins, 140);
  std::printf("read-only folder: told once, 0 set aside, every row kept\n");
}

class SaveFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    data = fs::temp_directory_path() / ("tarnwick-copies-" + std::to_string(::getpid()));
    fs::remove_all(data);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(data, ignored);
  }
  fs::path data;
};

TEST_F(SaveFolder, ASecondCopyIsTurnedAwayWithAClearMessage) {
  writeSave(data);
  auto first = startGame(data, 1000000);  // ended by the kill below
  // The first copy holds the folder once it has said anything at all.
  first->waitFor(1500ms);
  ASSERT_TRUE(first->running()) << first->output();
  int code = -1;
  const std::string second = runGame(data, &code);
  EXPECT_EQ(code, 5) << second;
  EXPECT_NE(second.find("another copy of the game is using the save folder"), std::string::npos)
      << second;
  first->kill();
  const std::string third = runGame(data, &code);
  EXPECT_EQ(code, 0) << "a killed copy leaves no lock behind:\n" << third;
  EXPECT_EQ(readSave(data).coins, 140);
}

// Four copies started together on a fresh folder, ten times: those turned away change nothing,
// the save is never set aside, and every copy that ran counted its start.
TEST_F(SaveFolder, FourCopiesAtOnceNeverShareOrLoseTheSave) {
  int ran = 0, refused = 0;
  for (int round = 0; round < 10; ++round) {
    std::vector<std::unique_ptr<ChildProcess>> games;
    for (int i = 0; i < 4; ++i) games.push_back(startGame(data, 30));
    for (auto& game : games) {
      ASSERT_TRUE(game->waitFor(60s)) << game->output();
      const int code = game->exitCode();
      EXPECT_TRUE(code == 0 || code == 5) << "round " << round << ": " << code << "\n"
                                          << game->output();
      ran += code == 0;
      refused += code == 5;
      EXPECT_EQ(game->output().find("could not be used"), std::string::npos) << game->output();
    }
    ASSERT_EQ(setAsideFiles(data), 0) << "round " << round;
  }
  EXPECT_GT(refused, 0);
  EXPECT_EQ(readSave(data).starts, ran);
  std::printf("four copies, ten rounds: %d ran, %d turned away, 0 set aside\n", ran, refused);
}

}  // namespace
}  // namespace tarnwick::product
