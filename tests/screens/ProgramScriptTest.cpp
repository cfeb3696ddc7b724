// ProgramScriptTest.cpp: the tarnwick program itself, headless, driven by --script through the
// menu screens: an early unlock on the grid, the puzzle it opens, the list's tabs, the settings'
// language button and the back keys, checked in the save file it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/SqliteSettingsStore.h"
#include "tests/ProgramRun.h"
#include "tests/inventory/TestServer.h"
#include "tests/puzzle/FreshStore.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

using testing::ProgramRun;

class ProgramScript : public testing::FreshStore {
 protected:
  ProgramRun play(const std::string& script, const std::string& environment = "") {
    const fs::path file = folder / "script.txt";
    std::ofstream(file) << script;
    return testing::runProgram(folder / "save", "--script '" + file.string() + "'", environment);
  }
  std::unique_ptr<platform::SettingsStore> save() {
    return std::move(platform::openSqliteSettingsStore(folder / "save" / "settings.db").store);
  }
};

TEST_F(ProgramScript, UnlockOnTheGridThenPlayIt) {
  const fs::path shot = folder / "grid.png";
  ProgramRun run = play(
      "wait 1\n"
      "tap-button STRING_LEVEL_SELECT\n"
      "wait 1\n"
      "tap-button day6\n"
      "wait 0.3\n"
      "tap-button confirm\n"
      "wait 0.5\n"
      "screenshot " +
      shot.string() +
      "\n"
      "tap-button day6\n"
      "wait 1.5\n"
      "back\n"
      "wait 1\n"
      "quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(shot));
  auto stored = save();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->getInt("CoinsAtStart", -1), 90);
  EXPECT_EQ(stored->getInt("StateOfPuzzleNr6", -1), 0) << "opened";
  EXPECT_EQ(stored->getString("Mode", ""), "Puzzle") << "seeded by the menu";
  EXPECT_EQ(stored->getInt("LastPlayedPuzzle", -1), 6) << "the game scene of day 6 ran";
}

TEST_F(ProgramScript, ListTabsSettingsLanguageAndBackKeys) {
  ProgramRun run = play(
      "wait 1\n"
      "tap-button STRING_SETTINGS\n"
      "wait 0.6\n"
      "tap-button STRING_LANGUA\n"  // the language button is named after its row's caption
      "wait 0.3\n"
      "back\n"
      "wait 0.6\n"
      "tap-button STRING_HIGHSCORES\n"
      "wait 0.6\n"
      "back\n"
      "wait 0.6\n"
      "tap-button STRING_INFO\n"
      "wait 0.6\n"
      "back\n"
      "wait 0.6\n"
      "back\n"
      "wait 0.5\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto stored = save();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->getInt("Lang", -1), 4) << "one press: German";
}

// The desktop reports a configured account while the splash is still up; the first menu runs
// the first connection with it, without a tap on the wallet.
TEST_F(ProgramScript, ConfiguredAccountConnectsOnceTheMenuIsUp) {
  testing::TestServer server;
  ProgramRun run = play("wait 2.5\nwait-idle\nquit\n",
                        "TARNWICK_ACCOUNT=player@example.org TARNWICK_NETWORK=up "
                        "TARNWICK_INVENTORY_URL=" +
                            server.baseUrl());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto stored = save();
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(stored->getBool("isIDsSetted", false)) << run.output;
  EXPECT_EQ(stored->getString("UserID", ""), "player@example.org");
  // Headless frames run faster than the clock, so the answer may come after the quit; the
  // request itself must have reached the server.
  EXPECT_GE(server.server().requestCount(), 1);
}

}  // namespace
}  // namespace tarnwick
