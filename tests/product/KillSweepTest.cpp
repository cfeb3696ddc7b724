// KillSweepTest.cpp: the real program killed right after each durable write of a game action
// (a solve, an unlock), then started again to replay the same action. Every replay must end in
// the state an unkilled run ends in: an action stored half would leave coins, stars or the solved
// state short, or the day unplayable.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/SqliteSettingsStore.h"
#include "tests/product/ChildProcess.h"
#include "tests/product/KeyMove.h"
#include "tests/product/KillHarness.h"

namespace tarnwick::product {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using Rows = std::map<std::string, std::string>;  // key -> "type:value"

// What a run may change without being part of any action: the launch count, clocks and dates,
// the score, which counts the seconds a play took, and the counts of moves made (a replay makes
// more of them; nothing is earned by them).
bool volatileKey(const std::string& key, const std::string& value) {
  static const std::regex dated(R"(^'\d{4}-\d\d-\d\d)");
  return key == "GameStartCount" || key.rfind("ScoreOfPuzzleNr", 0) == 0 ||
         key.rfind("TotalCountOfPuzzleNr", 0) == 0 || key.rfind("WhiteCountOfPuzzleNr", 0) == 0 ||
         key.rfind("ScoreDateOfPuzzleNr", 0) == 0 || std::regex_search(value.substr(2), dated);
}

Rows readRows(const fs::path& folder) {
  Rows rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((folder / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM settings", -1, &s, nullptr);
    while (s && sqlite3_step(s) == SQLITE_ROW) {
      auto text = [s](int c) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
        return std::string(t ? t : "");
      };
      const std::string value = text(1) + ":" + text(2);
      if (!volatileKey(text(0), value)) rows[text(0)] = value;
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return rows;
}

// The keys on which two states differ, for the failure message.
std::string difference(const Rows& a, const Rows& b) {
  std::string out;
  for (const auto& [key, value] : a) {
    auto other = b.find(key);
    if (other == b.end() || other->second != value) {
      out += "  " + key + ": " + value + " vs " + (other == b.end() ? "<absent>" : other->second) +
             "\n";
    }
  }
  for (const auto& [key, value] : b) {
    if (a.find(key) == a.end()) out += "  " + key + ": <absent> vs " + value + "\n";
  }
  return out;
}

// The durable writes a traced run acknowledged, in order: each the keys it stored.
std::vector<std::vector<std::string>> durableWrites(const std::string& output) {
  std::vector<std::vector<std::string>> writes;
  std::vector<std::string> batch;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> fields = traceFields(line);
    if (fields.size() != 4) continue;
    if (fields[0] == "settings-begin" && fields[1] == "batch") batch.clear();
    if (fields[0] == "settings-write") batch.push_back(fields[2]);
    if (fields[0] == "settings-done")
      writes.push_back(fields[1] == "batch" ? batch : std::vector{fields[2]});
  }
  return writes;
}

struct Action {
  const char* name;
  int day;              // the day the action is about, 0 for none
  std::string script;   // the commands of the action
  std::string marker;   // a key whose first write starts the action
  std::string doneKey;  // the stored row that says the action happened, and its value
  std::string doneValue;
  std::string prepare;  // commands played on the save before the action, unkilled
};

class KillSweep : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { fs::create_directories(root / "base"); }

  std::unique_ptr<ChildProcess> run(const fs::path& data, const Action& action, long killAfter) {
    const fs::path script = root / "script.txt";
    std::ofstream(script) << action.script;
    std::vector<std::string> arguments{"--script", script.string()};
    if (action.day > 0) {
      arguments.push_back("--day");
      arguments.push_back(std::to_string(action.day));
    }
    std::vector<std::pair<std::string, std::string>> environment;
    if (killAfter > 0)
      environment.emplace_back("TARNWICK_TRACE_KILL_AFTER", std::to_string(killAfter));
    auto game = startTraced(data, arguments, environment);
    EXPECT_TRUE(game->waitFor(120s)) << game->output();
    return game;
  }

  void copyBase(const fs::path& to) {
    fs::remove_all(to);
    fs::copy(root / "base", to, fs::copy_options::recursive);
  }

  ScratchFolder scratch{"tarnwick-sweep", GetParam()};
  const fs::path root = scratch.path();
};

Action actionFor(int which) {
  if (which == 0) {
    // A day whose defence is fixed, so that every replay meets the same board.
    for (int day = 1; day <= 5; ++day) {
      const PlayLine line = fixedPlayLine(day);
      if (line.keyFrom.empty()) continue;
      std::ostringstream script;
      script << "tap-button-if STRING_OK_BTN_LABEL\nwait 0.3\n"
             << "tap-square " << line.keyFrom << "\ntap-square " << line.keyTo << "\nwait 1.6\n"
             << "tap-square " << line.answerFrom << "\ntap-square " << line.answerTo << "\nwait 2\n"
             << "tap-button-if STRING_OK_BTN_LABEL\nwait 0.5\nquit\n";
      const std::string nr = "Nr" + std::to_string(day);
      return {"solve", day, script.str(), nr, "StateOf" + std::string("Puzzle") + nr, "1:2", ""};
    }
    return {"solve", 0, "", "", "", "", ""};
  }
  const std::string unlock =
      "wait 1\ntap-button STRING_LEVEL_SELECT\nwait 1\ntap-button day6\nwait 0.3\n"
      "tap-button confirm\nwait 0.5\nquit\n";
  if (which == 1) return {"unlock", 0, unlock, "CoinsAtStart", "StateOfPuzzleNr6", "1:0", ""};
  // The progress reset, on a save with an early unlock to take back: its worker stores the
  // counters, the hints and every record in one transaction, day 6 locked again among them.
  return {"reset",
          0,
          "wait 1\ntap-button STRING_SETTINGS\nwait 0.8\ntap-button STRING_RESET_GAMEPRG\n"
          "wait 0.5\ntap-button STRING_RESET_YES\nwait 2\nquit\n",
          "LastPlayedArcade",
          "StateOfPuzzleNr6",
          "1:1",
          unlock};
}

TEST_P(KillSweep, EveryWriteOfTheActionKeepsItWholeOrUndone) {
  const Action action = actionFor(GetParam());
  ASSERT_FALSE(action.script.empty()) << "no day among 1-5 with a fixed defence";
  RecordProperty("action", action.name);

  // The save before the action: a first launch through the splash to the menu.
  {
    ChildProcess first(buildDir() + "/bin/tarnwick",
                       {"--headless", "--size", "240x320", "--frames", "60", "--data-dir",
                        (root / "base").string()});
    ASSERT_TRUE(first.waitFor(60s)) << first.output();
    ASSERT_EQ(first.exitCode(), 0) << first.output();
  }
  if (!action.prepare.empty()) {
    Action prepare = action;
    prepare.script = action.prepare;
    prepare.day = 0;
    auto prepared = run(root / "base", prepare, 0);
    ASSERT_EQ(prepared->exitCode(), 0) << prepared->output();
  }
  const Rows before = readRows(root / "base");

  // The unkilled run: its end state, and which of its durable writes belong to the action.
  copyBase(root / "reference");
  auto reference = run(root / "reference", action, 0);
  ASSERT_EQ(reference->exitCode(), 0) << reference->output();
  const Rows after = readRows(root / "reference");
  ASSERT_NE(before, after) << "the action changed nothing";
  const auto writes = durableWrites(reference->output());
  std::size_t first = writes.size();
  for (std::size_t i = 0; i < writes.size() && first == writes.size(); ++i) {
    for (const std::string& key : writes[i]) {
      if (key.find(action.marker) != std::string::npos) first = i;
    }
  }
  ASSERT_LT(first, writes.size()) << "no write of " << action.marker;

  int tried = 0, compared = 0, mismatches = 0, undone = 0, whole = 0;
  // From the write just before the action (the kill then always finds it undone) to the last.
  const std::size_t from = first > 0 ? first : 1;
  for (std::size_t n = from; n <= writes.size(); ++n) {
    SCOPED_TRACE("killed after durable write " + std::to_string(n) + " of " +
                 std::to_string(writes.size()));
    const fs::path data = root / "killed";
    copyBase(data);
    auto killed = run(data, action, static_cast<long>(n));
    ++tried;
    ASSERT_TRUE(killed->killedBySignal() || killed->exitCode() == 0) << killed->output();
    {
      platform::OpenedSettings opened = platform::openSqliteSettingsStore(data / "settings.db");
      ASSERT_EQ(opened.outcome, platform::OpenedSettings::Outcome::opened) << opened.error;
    }
    // A kill after the action was stored must find all of it there; before, the action is
    // played again and must end where the unkilled run ended.
    const Rows left = readRows(data);
    auto done = left.find(action.doneKey);
    if (done != left.end() && done->second == action.doneValue) {
      ++whole;
      if (left != after) {
        ++mismatches;
        ADD_FAILURE() << "the action is stored without all of its parts:\n"
                      << difference(left, after);
      }
    } else {
      undone += left == before;
      auto replay = run(data, action, 0);
      EXPECT_EQ(replay->exitCode(), 0) << replay->output();
      const Rows replayed = readRows(data);
      if (replayed != after) {
        ++mismatches;
        ADD_FAILURE() << "the replay ends elsewhere than the unkilled run:\n"
                      << difference(replayed, after);
      }
    }
    ++compared;
    if (HasFatalFailure()) break;
  }
  std::printf(
      "%s: %d kill points (durable writes %zu-%zu), %d states compared, %d mismatches; the "
      "action was stored whole at %d, replayed at %d (%d from the very state before)\n",
      action.name, tried, from, writes.size(), compared, mismatches, whole, tried - whole, undone);
}

INSTANTIATE_TEST_SUITE_P(Actions, KillSweep, ::testing::Values(0, 1, 2), [](const auto& param) {
  return std::string(param.param == 0 ? "Solve" : param.param == 1 ? "Unlock" : "Reset");
});

}  // namespace
}  // namespace tarnwick::product
