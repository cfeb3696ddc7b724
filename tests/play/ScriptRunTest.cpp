// ScriptRunTest.cpp: the real tarnwick program, headless, driven by --script with a temporary
// save folder; what the play stored is read back from that folder's settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/SqliteSettingsStore.h"
#include "play/rules/MoveRules.h"
#include "play/rules/PlainBoard.h"
#include "puzzle/Puzzle.h"
#include "tests/TestFolders.h"

namespace tarnwick::testing {
namespace {

std::string squareName(int square) {
  return std::string(1, static_cast<char>('a' + square % 8)) + static_cast<char>('1' + square / 8);
}

class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    program = testing::buildFolder() / "bin" / "tarnwick";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    folder = std::filesystem::temp_directory_path() /
             ("tarnwick-script-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // Runs the program on `script`; returns its exit code and keeps its error output.
  int run(const std::string& script, const std::string& extra = "") {
    const std::filesystem::path file = folder / "script.txt";
    std::ofstream(file) << script;
    const std::string command = "\"" + program.string() + "\" --headless --data-dir \"" +
                                (folder / "data").string() + "\" " + extra + " --script \"" +
                                file.string() + "\" 2> \"" + (folder / "stderr.txt").string() +
                                "\"";
    const int status = std::system(command.c_str());
    std::ifstream in(folder / "stderr.txt");
    std::stringstream text;
    text << in.rdbuf();
    errors = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The saved settings, opened as the next launch would.
  std::unique_ptr<platform::SettingsStore> saved() {
    platform::OpenedSettings opened =
        platform::openSqliteSettingsStore(folder / "data" / "settings.db");
    EXPECT_EQ(opened.outcome, platform::OpenedSettings::Outcome::opened) << opened.error;
    return std::move(opened.store);
  }

  void seed(const std::string& key, const std::string& value) {
    platform::OpenedSettings opened =
        platform::openSqliteSettingsStore(folder / "data" / "settings.db");
    ASSERT_EQ(opened.outcome, platform::OpenedSettings::Outcome::opened) << opened.error;
    opened.store->setString(key, value);
  }

  // The key move of `day` as two square names, found with the board's own target rules.
  static std::pair<std::string, std::string> keyOf(int day) {
    Puzzle record;
    EXPECT_TRUE(record.initWithDay(day));
    PlainBoard board;
    EXPECT_TRUE(PlainBoard::fromCatalogueField(record.getPawnsSet(), board));
    const MoveWord key = record.getFirstGoodMove();
    for (int s = 0; s < 64; ++s) {
      if (board.at(s) == movePieceType(key) &&
          possibleTargets(board, s).accepts(moveDestination(key))) {
        return {squareName(s), squareName(moveDestination(key))};
      }
    }
    return {"", ""};
  }

  std::filesystem::path program;
  std::filesystem::path folder;
  std::string errors;
};

TEST_F(ScriptRun, TheKeyPlayedBySquaresIsStoredWithItsStarAndCoins) {
  seed("Mode", "Arcade");
  const auto [from, to] = keyOf(2);
  ASSERT_FALSE(from.empty());
  const std::string shot = (folder / "key.png").string();
  EXPECT_EQ(run("tap-button-if STRING_OK_BTN_LABEL\nwait 0.2\ntap-square " + from +
                    "\ntap-square " + to + "\nwait 1.5\nscreenshot " + shot + "\nquit\n",
                "--day 2"),
            0)
      << errors;
  auto store = saved();
  EXPECT_EQ(store->getInt("StarsOfPuzzleNr2", -1), 1);
  EXPECT_EQ(store->getInt("CoinsAtStart", -1), 110);
  EXPECT_TRUE(std::filesystem::file_size(shot) > 1000);
}

TEST_F(ScriptRun, DragAndDropWorksTheSame) {
  seed("Mode", "Puzzle");
  const auto [from, to] = keyOf(3);
  EXPECT_EQ(run("tap-button-if STRING_OK_BTN_LABEL\nwait 0.2\ntap-square " + from +
                    "\ndrag-square " + from + " " + to + "\nwait 0.5\nquit\n",
                "--day 3"),
            0)
      << errors;
  EXPECT_EQ(saved()->getInt("StarsOfPuzzleNr3", -1), 1);
}

TEST_F(ScriptRun, MalformedAndUnknownLinesStopWithCodeTwo) {
  for (const char* script : {"tap 10\n", "jump 1 2\n", "wait soon\n", "tap-square z9\n"}) {
    SCOPED_TRACE(script);
    EXPECT_EQ(run(script), 2);
    EXPECT_NE(errors.find("line 1"), std::string::npos) << errors;
  }
}

TEST_F(ScriptRun, AMissingButtonStopsWithCodeThreeButTheIfFormGoesOn) {
  EXPECT_EQ(run("wait 1\ntap-button-if STRING_NO_SUCH_BUTTON\nquit\n"), 0) << errors;
  EXPECT_EQ(run("wait 1\ntap-button STRING_NO_SUCH_BUTTON\nquit\n"), 3);
  EXPECT_NE(errors.find("line 2"), std::string::npos) << errors;
}

// Without its pictures and records the game never leaves the splash; a script waiting for a day
// says so and stops instead of running until it is killed.
TEST_F(ScriptRun, ADayThatNeverComesStopsWithCodeThree) {
  std::filesystem::create_directories(folder / "no-resources");
  EXPECT_EQ(run("quit\n", "--day 1 --resources \"" + (folder / "no-resources").string() + "\""), 3)
      << errors;
  EXPECT_NE(errors.find("day 1"), std::string::npos) << errors;
}

// On a machine with no display at all (a build server), a headless run prints its own lines only.
TEST_F(ScriptRun, NoDisplayMeansNoComplaintAboutIt) {
  const std::filesystem::path file = folder / "script.txt";
  std::ofstream(file) << "wait 0.2\nquit\n";
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "
      "SDL_AUDIODRIVER=dummy \"" +
      program.string() + "\" --headless --data-dir \"" + (folder / "data").string() +
      "\" --script \"" + file.string() + "\" 2> \"" + (folder / "stderr.txt").string() + "\"";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream in(folder / "stderr.txt");
  for (std::string line; std::getline(in, line);) {
    EXPECT_EQ(line.rfind("tarnwick:", 0), 0u) << "a line the game did not write: " << line;
  }
}

}  // namespace
}  // namespace tarnwick::testing
