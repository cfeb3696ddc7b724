// FirstPlayTest.cpp: a first play of the whole game from a fresh install, as a player does it:
// splash, menu, the settings' mode switch to Arcade, the grid, day 1 solved, back to the menu;
// then a relaunch whose grid shows the result and whose settings file kept every value.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/board.h"
#include "play/rules/MoveRules.h"
#include "play/rules/PlainBoard.h"
#include "puzzle/MovePair.h"
#include "puzzle/Puzzle.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

std::string squareName(int square) {
  return std::string(1, static_cast<char>('a' + square % 8)) + static_cast<char>('1' + square / 8);
}

struct Step {
  std::string from;
  std::string to;
};

// One variation a first play may pick: the key, and White's answer on the board Black's
// composed defence leaves. Found with the board layer's own rules, not with the game's run.
struct Line {
  Step key;
  Step answer;
  int pairIndex = 0;
};

int findMover(const PlainBoard& board, merlon::ColorType side, MoveWord move) {
  merlon::Board engine;
  if (!loadEngineBoard(board, side, engine)) return 127;
  return findStartMove(engine, moveDestination(move), movePieceType(move), side == merlon::White);
}

// The variations a first play chooses from: the first two when there are more than two, else
// the first (the record's random pick never looks further on an unsolved puzzle).
std::vector<Line> firstPlayLines(int day, int* pairCount) {
  Puzzle record;
  EXPECT_TRUE(record.initWithDay(day));
  PlainBoard start;
  EXPECT_TRUE(PlainBoard::fromCatalogueField(record.getPawnsSet(), start));
  const MoveWord key = record.getFirstGoodMove();
  const int keyFrom = findMover(start, merlon::White, key);
  const std::vector<MovePair*> pairs = record.getMovesHistory();
  *pairCount = static_cast<int>(pairs.size());
  std::vector<Line> lines;
  const std::size_t choices = pairs.size() > 2 ? 2 : 1;
  for (std::size_t i = 0; i < choices && i < pairs.size(); ++i) {
    const MovePair* pair = pairs[i];
    EXPECT_FALSE(pair->isTilde()) << "day " << day << " pair " << i
                                  << ": Black's reply would be the engine's";
    PlainBoard board = start;
    board.movePiece(keyFrom, moveDestination(key));
    const int blackFrom = findMover(board, merlon::Black, pair->getBlack());
    EXPECT_NE(blackFrom, 127) << "pair " << i;
    board.movePiece(blackFrom, moveDestination(pair->getBlack()));
    const int whiteFrom = findMover(board, merlon::White, pair->getWhite());
    EXPECT_NE(whiteFrom, 127) << "pair " << i;
    lines.push_back({{squareName(keyFrom), squareName(moveDestination(key))},
                     {squareName(whiteFrom), squareName(moveDestination(pair->getWhite()))},
                     static_cast<int>(i)});
  }
  return lines;
}

// Every row of the settings file: key -> (type, value as text).
using StoredRows = std::map<std::string, std::pair<std::string, std::string>>;

StoredRows readAllRows(const fs::path& file) {
  StoredRows rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << file << ": " << (db ? sqlite3_errmsg(db) : "");
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &select, nullptr) !=
      SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(db);
  } else {
    while (sqlite3_step(select) == SQLITE_ROW) {
      auto text = [select](int column) {
        const unsigned char* value = sqlite3_column_text(select, column);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
      };
      rows[text(0)] = {text(1), text(2)};
    }
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return rows;
}

std::string valueOf(const StoredRows& rows, const std::string& key) {
  auto found = rows.find(key);
  return found == rows.end() ? std::string("<absent>") : found->second.second;
}

// Pixels of a PNG the program wrote, as cairo's ARGB32 words (row-major, top row first).
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Picture readPicture(const fs::path& file) {
  Picture picture;
  cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < picture.height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      picture.pixels.insert(picture.pixels.end(), row, row + picture.width);
    }
  }
  cairo_surface_destroy(surface);
  return picture;
}

// Share of the pixels in [x0, x1) x [y0, y1) (top-left origin) that differ between two pictures.
double changedShare(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  long changed = 0;
  long total = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      ++total;
      if (a.at(x, y) != b.at(x, y)) ++changed;
    }
  }
  return total == 0 ? 0.0 : static_cast<double>(changed) / static_cast<double>(total);
}

struct Layout {
  const char* name;
  int width;
  int height;
  // The settings screen's mode switch, in design points (origin bottom left); at these frame
  // sizes one design point is one pixel.
  int modeSwitchX;
  int modeSwitchY;
  // After the key move: a rotation to this size, and back once the puzzle is solved (0: none).
  int rotateWidth;
  int rotateHeight;
  // Day 1 started from the main menu's Play (continue playing) instead of its grid tile.
  bool viaPlay = false;
};

class FirstPlay : public ::testing::TestWithParam<Layout> {
 protected:
  void SetUp() override {
    const char* build = std::getenv("TARNWICK_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    program = fs::path(build) / "bin" / "tarnwick";
    ASSERT_TRUE(fs::exists(program)) << program;
    folder =
        fs::temp_directory_path() /
        ("tarnwick-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam().width) +
         "x" + std::to_string(GetParam().height) + (GetParam().rotateWidth ? "r" : ""));
    fs::remove_all(folder);
    fs::create_directories(folder / "save");
  }
  void TearDown() override {
    std::error_code ignored;
    // A failed case keeps its scripts, logs and pictures; TARNWICK_E2E_KEEP keeps them always.
    if (!HasFailure() && std::getenv("TARNWICK_E2E_KEEP") == nullptr)
      fs::remove_all(folder, ignored);
  }

  // One launch on the save folder; the exit code, the output kept in `output`.
  int launch(const std::string& name, const std::string& script) {
    const fs::path file = folder / (name + ".txt");
    std::ofstream(file) << script;
    const fs::path log = folder / (name + ".log");
    const Layout& layout = GetParam();
    // The launch gets no account and no network, so nothing but the local store is involved.
    const std::string command = "env TARNWICK_INVENTORY_URL= TARNWICK_NETWORK=down timeout 120 '" +
                                program.string() + "' --headless --size " +
                                std::to_string(layout.width) + "x" + std::to_string(layout.height) +
                                " --data-dir '" + (folder / "save").string() + "' --script '" +
                                file.string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    output = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path program;
  fs::path folder;
  std::string output;
};

TEST_P(FirstPlay, DayOneSolvedInArcadeSurvivesTheRelaunch) {
  const Layout& layout = GetParam();
  int pairCount = 0;
  const std::vector<Line> lines = firstPlayLines(1, &pairCount);
  ASSERT_FALSE(lines.empty());
  const fs::path gridBefore = folder / "grid-before.png";
  const fs::path gridAfter = folder / "grid-after.png";

  std::ostringstream first;
  first << "wait 1.2\n"
           "tap-button-if STRING_OK_BTN_LABEL\n"  // the menu's notice: no network
           "wait 0.3\n"
           "tap-button STRING_SETTINGS\n"
           "wait 0.6\n"
        << "tap " << layout.modeSwitchX << ' ' << layout.modeSwitchY << "\n"
        << "wait 0.5\n"
           "back\n"
           "wait 0.6\n"
           "tap-button-if STRING_OK_BTN_LABEL\n"  // the menu says the network is down
           "wait 0.3\n";
  first << "tap-button STRING_LEVEL_SELECT\n"
           "wait 0.6\n"
        << "screenshot " << gridBefore.string() << "\n";
  if (layout.viaPlay) {
    // The first open puzzle not in progress is day 1.
    first << "back\nwait 0.6\ntap-button-if STRING_OK_BTN_LABEL\nwait 0.3\ntap-button "
             "STRING_PLAY\nwait 0.6\n";
  } else {
    first << "tap-button day1\n"
             "wait 0.5\n"
             // A fresh record carries the puzzle mode, so in arcade mode the grid asks to reset it.
             "tap-button-if confirm\n"
             "wait 0.6\n";
  }
  first << "tap-button-if STRING_OK_BTN_LABEL\n"  // an achievement granted on entry would show here
           "wait 0.3\n"
        << "tap-square " << lines[0].key.from << "\ntap-square " << lines[0].key.to << "\n"
        << "wait 1.6\n";
  if (layout.rotateWidth > 0) {
    // The device turns while Black's defence stands: the board is laid out anew and the
    // answer is played on the new layout.
    first << "resize " << layout.rotateWidth << ' ' << layout.rotateHeight << "\nwait 0.5\n"
          << "screenshot " << (folder / "turned.png").string() << "\n";
  }
  // Black's defence is the record's random pick; in arcade mode the answer of the variation
  // not played is taken back, so trying each candidate in turn solves whichever was picked.
  for (const Line& line : lines) {
    first << "tap-square " << line.answer.from << "\ntap-square " << line.answer.to << "\nwait 2\n";
  }
  first << "tap-button STRING_OK_BTN_LABEL\n"  // the achievement pop-up of the first solution
           "wait 0.5\n";
  if (layout.rotateWidth > 0) {
    first << "resize " << layout.width << ' ' << layout.height << "\nwait 0.5\n";
  }
  first << "back\n"  // the success pop-up's way out, then the board's own back to the menu
           "wait 1\n"
           "tap-button-if STRING_OK_BTN_LABEL\n"
           "back\n"
           "wait 1\n"
           "tap-button-if STRING_OK_BTN_LABEL\n"
           // Only the main menu has this button: the run ends with exit code 3 anywhere else.
           "tap-button STRING_HIGHSCORES\n"
           "wait 0.5\n"
           "quit\n";
  ASSERT_EQ(launch("first", first.str()), 0) << output;
  if (layout.rotateWidth > 0) {
    // The headless frame turns with the device.
    const Picture turned = readPicture(folder / "turned.png");
    EXPECT_EQ(turned.width, layout.rotateWidth);
    EXPECT_EQ(turned.height, layout.rotateHeight);
  }
  const StoredRows afterFirst = readAllRows(folder / "save" / "settings.db");
  ASSERT_FALSE(afterFirst.empty());

  // Exactly one variation, the one the record picked, is solved.
  int played = -1;
  {
    Puzzle record;
    ASSERT_TRUE(record.initWithDay(1));
    const std::vector<MovePair*> pairs = record.getMovesHistory();
    int solvedPairs = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      if (valueOf(afterFirst, pairs[i]->getSolvedKey()) == "1") {
        played = static_cast<int>(i);
        ++solvedPairs;
      }
    }
    ASSERT_EQ(solvedPairs, 1) << "one play solves one variation";
    EXPECT_LT(played, static_cast<int>(lines.size()))
        << "a first play picks among the first variations";
  }
  // Three stars only when every other variation is a tilde pair.
  bool allOthersTilde = true;
  {
    Puzzle record;
    ASSERT_TRUE(record.initWithDay(1));
    const std::vector<MovePair*> pairs = record.getMovesHistory();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      if (static_cast<int>(i) != played && !pairs[i]->isTilde()) allOthersTilde = false;
    }
  }
  const int expectedStars = allOthersTilde ? 3 : 2;
  // The wallet: the one-time grant, the key move's first star, the first solution's second
  // star, a new third star when it came, and the first-solution achievement.
  const int expectedCoins = 100 + 10 + 10 + (expectedStars == 3 ? 10 : 0) + 10;

  EXPECT_EQ(valueOf(afterFirst, "Mode"), "Arcade")
      << "the tap at (" << layout.modeSwitchX << ", " << layout.modeSwitchY
      << ") missed the settings' mode switch";
  EXPECT_EQ(valueOf(afterFirst, "StateOfPuzzleNr1"), "2") << "solved";
  EXPECT_EQ(valueOf(afterFirst, "StarsOfPuzzleNr1"), std::to_string(expectedStars));
  EXPECT_EQ(valueOf(afterFirst, "ModeOfPuzzleNr1"), "1") << "played in arcade mode";
  EXPECT_EQ(valueOf(afterFirst, "FirstStarOfPuzzleNr1"), "1");
  EXPECT_EQ(valueOf(afterFirst, "WasSolvedOfPuzzleNr1"), "1");
  EXPECT_EQ(valueOf(afterFirst, "Achieve_FLS"), "1");
  EXPECT_EQ(valueOf(afterFirst, "Achieve_FLFS"), "<absent>") << "day 1 never grants it";
  EXPECT_EQ(valueOf(afterFirst, "CoinsAtStart"), std::to_string(expectedCoins));
  EXPECT_EQ(valueOf(afterFirst, "GameStartCount"), "1");
  EXPECT_EQ(valueOf(afterFirst, "firstRunForCoins"), "1");
  for (int day = 2; day <= 5; ++day) {
    EXPECT_EQ(valueOf(afterFirst, "StateOfPuzzleNr" + std::to_string(day)), "0")
        << "day " << day << " open";
  }
  EXPECT_EQ(valueOf(afterFirst, "StateOfPuzzleNr6"), "1") << "day 6 still locked";
  // Arcade: 1800 + 500 + 100, less a point a second and at most one taken-back answer.
  const int score = std::atoi(valueOf(afterFirst, "ScoreOfPuzzleNr1").c_str());
  EXPECT_LE(score, 2400);
  EXPECT_GE(score, 2400 - 100 - 60);

  // Relaunch: the grid again, nothing played.
  ASSERT_EQ(launch("second",
                   "wait 1.2\n"
                   "tap-button-if STRING_OK_BTN_LABEL\n"
                   "wait 0.3\n"
                   "tap-button STRING_LEVEL_SELECT\n"
                   "wait 1\n"
                   "screenshot " +
                       gridAfter.string() +
                       "\n"
                       "quit\n"),
            0)
      << output;
  const StoredRows afterSecond = readAllRows(folder / "save" / "settings.db");

  // Every value the first run left is still there, the launch counter apart.
  for (const auto& [key, row] : afterFirst) {
    if (key == "GameStartCount") continue;
    auto found = afterSecond.find(key);
    if (found == afterSecond.end()) {
      ADD_FAILURE() << key << " is gone after the relaunch";
    } else {
      EXPECT_EQ(found->second, row) << key;
    }
  }
  EXPECT_EQ(valueOf(afterSecond, "GameStartCount"), "2");

  // The grid's first tile (day 1, top left) shows the solution; a tile far from it does not change.
  const Picture before = readPicture(gridBefore);
  const Picture after = readPicture(gridAfter);
  ASSERT_GT(before.width, 0) << gridBefore;
  ASSERT_EQ(before.width, after.width);
  ASSERT_EQ(before.height, after.height);
  const int w = before.width;
  const int h = before.height;
  EXPECT_GT(changedShare(before, after, 0, 0, w / 4, h / 2), 0.001)
      << "the day-1 tile looks the same";
  EXPECT_LT(changedShare(before, after, w / 2, h / 2, w, h), 0.001)
      << "tiles of other days changed";
}

// Frame sizes at which one design point is one pixel; the mode switch is measured on the
// settings screen of each. Landscape also starts day 1 from Play instead of the grid. The script
// player refuses any touch outside the visible frame (exit code 2), so each case passes only when
// every square, button and switch it touches is on show at that size.
INSTANTIATE_TEST_SUITE_P(Layouts, FirstPlay,
                         ::testing::Values(Layout{"Portrait", 768, 1024, 559, 834, 0, 0},
                                           Layout{"Landscape", 1024, 768, 379, 545, 0, 0, true},
                                           Layout{"Rotated", 768, 1024, 559, 834, 1024, 768}),
                         [](const ::testing::TestParamInfo<Layout>& layout) {
                           return std::string(layout.param.name);
                         });

// A rotation needs a whole size of at least one pixel each way; anything else stops the script
// before it runs, as any malformed line does.
TEST(ResizeCommand, MalformedSizesAreBadLines) {
  const char* build = std::getenv("TARNWICK_BUILD_DIR");
  ASSERT_NE(build, nullptr);
  const fs::path folder =
      fs::temp_directory_path() / ("tarnwick-e2e-resize-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  for (const char* line : {"resize 1024", "resize 0 768", "resize 1024 -5", "resize 1024.5 768",
                           "resize wide 768", "resize 1 2 3"}) {
    std::ofstream(folder / "bad.txt") << "wait 0.1\n" << line << "\nquit\n";
    const std::string command = "timeout 60 '" + (fs::path(build) / "bin" / "tarnwick").string() +
                                "' --headless --data-dir '" + (folder / "save").string() +
                                "' --script '" + (folder / "bad.txt").string() +
                                "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << line;
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace tarnwick
