// LandscapePlayTest.cpp: the real program in a 1280 x 720 frame, driven by scripts whose every
// touch must land inside the visible frame: days 1 and 2 won through the board, a puzzle turned
// from portrait in the middle of the play, and a tap beside the frame refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/board.h"
#include "platform/SqliteSettingsStore.h"
#include "play/rules/MoveRules.h"
#include "play/rules/PlainBoard.h"
#include "puzzle/MovePair.h"
#include "puzzle/MoveWord.h"
#include "puzzle/Puzzle.h"

namespace tarnwick::testing {
namespace {

namespace fs = std::filesystem;

std::string squareName(int square) {
  return std::string(1, static_cast<char>('a' + square % 8)) + static_cast<char>('1' + square / 8);
}

int mover(const PlainBoard& board, merlon::ColorType side, MoveWord move) {
  merlon::Board engine;
  if (!loadEngineBoard(board, side, engine)) return 127;
  return findStartMove(engine, moveDestination(move), movePieceType(move), side == merlon::White);
}

// The key, then White's answer to each defence a first play may pick (the first two when there
// are more, else the first): the script tries each in turn, and in arcade mode an answer to a
// defence not played is taken back.
std::string solvingTaps(int day) {
  Puzzle record;
  EXPECT_TRUE(record.initWithDay(day));
  PlainBoard start;
  EXPECT_TRUE(PlainBoard::fromCatalogueField(record.getPawnsSet(), start));
  const MoveWord key = record.getFirstGoodMove();
  const int keyFrom = mover(start, merlon::White, key);
  EXPECT_NE(keyFrom, 127);
  std::ostringstream taps;
  taps << "tap-square " << squareName(keyFrom) << "\ntap-square "
       << squareName(moveDestination(key)) << "\nwait 1.6\n";
  const std::vector<MovePair*> pairs = record.getMovesHistory();
  const std::size_t choices = pairs.size() > 2 ? 2 : 1;
  for (std::size_t i = 0; i < choices && i < pairs.size(); ++i) {
    const MovePair* pair = pairs[i];
    if (pair->isTilde()) continue;
    PlainBoard board = start;
    board.movePiece(keyFrom, moveDestination(key));
    const int blackFrom = mover(board, merlon::Black, pair->getBlack());
    if (blackFrom == 127) continue;
    board.movePiece(blackFrom, moveDestination(pair->getBlack()));
    const int whiteFrom = mover(board, merlon::White, pair->getWhite());
    if (whiteFrom == 127) continue;
    taps << "tap-square " << squareName(whiteFrom) << "\ntap-square "
         << squareName(moveDestination(pair->getWhite())) << "\nwait 2\n";
  }
  return taps.str();
}

class LandscapePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* build = std::getenv("TARNWICK_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    program = fs::path(build) / "bin" / "tarnwick";
    ASSERT_TRUE(fs::exists(program)) << program;
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    folder = fs::temp_directory_path() /
             ("tarnwick-landscape-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    platform::OpenedSettings opened =
        platform::openSqliteSettingsStore(folder / "data" / "settings.db");
    ASSERT_EQ(opened.outcome, platform::OpenedSettings::Outcome::opened) << opened.error;
    opened.store->setString("Mode", "Arcade");
  }
  void TearDown() override {
    std::error_code ignored;
    if (!HasFailure()) fs::remove_all(folder, ignored);
  }

  int run(const std::string& size, const std::string& script, const std::string& extra) {
    const fs::path file = folder / "script.txt";
    std::ofstream(file) << script;
    const std::string command = "env TARNWICK_INVENTORY_URL= TARNWICK_NETWORK=down timeout 120 \"" +
                                program.string() + "\" --headless --size " + size +
                                " --data-dir \"" + (folder / "data").string() + "\" " + extra +
                                " --script \"" + file.string() + "\" 2> \"" +
                                (folder / "stderr.txt").string() + "\"";
    const int status = std::system(command.c_str());
    std::ifstream in(folder / "stderr.txt");
    std::stringstream text;
    text << in.rdbuf();
    errors = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int stored(const std::string& key) {
    platform::OpenedSettings opened =
        platform::openSqliteSettingsStore(folder / "data" / "settings.db");
    EXPECT_EQ(opened.outcome, platform::OpenedSettings::Outcome::opened) << opened.error;
    return opened.store->getInt(key, -1);
  }

  fs::path program;
  fs::path folder;
  std::string errors;
};

class LandscapeDay : public LandscapePlay, public ::testing::WithParamInterface<int> {};

TEST_P(LandscapeDay, IsWonThroughTheBoardAt1280x720) {
  const int day = GetParam();
  // The rules come up on the first game scene; their OK is a button like any other.
  EXPECT_EQ(
      run("1280x720",
          "wait 0.3\ntap-button-if STRING_OK_BTN_LABEL\nwait 0.3\n" + solvingTaps(day) + "quit\n",
          "--day " + std::to_string(day)),
      0)
      << errors;
  EXPECT_EQ(stored("StateOfPuzzleNr" + std::to_string(day)), 2) << "not solved";
  EXPECT_GE(stored("StarsOfPuzzleNr" + std::to_string(day)), 2);
}

INSTANTIATE_TEST_SUITE_P(Days, LandscapeDay, ::testing::Values(1, 2));

TEST_F(LandscapePlay, APuzzleTurnedFromPortraitMidPlayIsFinishedOnTheNewLayout) {
  const std::string taps = solvingTaps(1);
  // The key's piece selected in portrait, the window turned, the key and answer played on the
  // landscape board; then turned back and the success pop-up's way out is still there.
  const std::string firstTap = taps.substr(0, taps.find('\n') + 1);
  const std::string rest = taps.substr(taps.find('\n') + 1);
  EXPECT_EQ(run("768x1024",
                "wait 0.3\ntap-button-if STRING_OK_BTN_LABEL\nwait 0.3\n" + firstTap +
                    "wait 0.2\nresize 1024 576\nwait 0.2\n" + rest +
                    "resize 768 1024\nwait 0.3\ntap-button STRING_OK_BTN_LABEL\nwait 0.3\nquit\n",
                "--day 1"),
            0)
      << errors;
  EXPECT_EQ(stored("StateOfPuzzleNr1"), 2) << "not solved";
}

TEST_F(LandscapePlay, ATapBesideTheVisibleFrameIsRefused) {
  for (const char* line : {"tap 1400 300", "tap 500 -4", "drag 100 100 100 800"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(run("1280x720", std::string("wait 0.3\n") + line + "\nquit\n", ""), 2);
    EXPECT_NE(errors.find("outside the visible frame"), std::string::npos) << errors;
    EXPECT_NE(errors.find("line 2"), std::string::npos) << errors;
  }
}

}  // namespace
}  // namespace tarnwick::testing
