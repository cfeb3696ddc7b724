// KillTest.cpp: the real program, headless and playing from a script, SIGKILLed at seeded random
// moments and started again on the same save folder. Every start must work, and every settings
// write the program had been told was done (its TARNWICK_TRACE_SETTINGS lines) must be in the
// file afterwards, whole: no acknowledged value lost, none torn.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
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

// One stored value as the trace line gave it; type "remove" means the key is gone.
struct Traced {
  std::string type;
  std::string value;
  bool operator==(const Traced&) const = default;
};

std::string unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

// The writes one run reported: the acknowledged ones in order into `done`, the ones begun but
// not acknowledged (at most one write or transaction per thread) left in `pending`. A
// transaction's writes come between its "batch" begin and done lines.
void readTrace(const std::string& output, std::map<std::string, Traced>& done,
               std::map<std::string, Traced>& pending) {
  std::istringstream lines(output);
  std::string line;
  std::map<std::string, Traced> batch;
  while (std::getline(lines, line)) {
    if (lines.eof()) break;  // no newline: the line was cut by the kill
    const std::vector<std::string> fields = traceFields(line);
    if (fields.size() != 4) continue;
    const std::string key = unescape(fields[2]);
    Traced value{fields[1], unescape(fields[3])};
    if (fields[1] == "batch") {
      if (fields[0] == "settings-begin") batch.clear();
      if (fields[0] == "settings-done") {
        for (const auto& [written, stored] : batch) {
          done[written] = stored;
          pending.erase(written);
        }
        batch.clear();
      }
    } else if (fields[0] == "settings-write") {
      batch[key] = value;
      pending[key] = value;
    } else if (fields[0] == "settings-begin") {
      pending[key] = value;
    } else if (fields[0] == "settings-done") {
      done[key] = value;
      pending.erase(key);
    }
  }
}

// What the file holds for `key`, read as the type the trace gave.
Traced stored(platform::SettingsStore& store, const std::string& key, const std::string& type) {
  if (!store.contains(key)) return {"remove", ""};
  if (type == "bool") return {type, store.getBool(key, false) ? "1" : "0"};
  if (type == "int") return {type, std::to_string(store.getInt(key, 0))};
  if (type == "float") {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(store.getFloat(key, 0)));
    return {type, text};
  }
  if (type == "string") return {type, store.getString(key, "")};
  return {"remove", ""};  // a removed key that is back: its stored type is unknown here
}

// The splash's log line when it hands over: the launch's writes are done, the play's begin.
constexpr const char* kMenuFollows = "main menu follows";

class KilledMidGame : public ::testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override { fs::create_directories(folder / "data"); }

  // A play of `day`: the key move, Black's answer, a wrong move, the menu and a second start of
  // the same day, so the kills land among the launch writes and the puzzle writes alike.
  fs::path writeScript(int day, int run) {
    auto [from, to] = keyMoveSquares(day);
    std::ostringstream text;
    text << "tap-button-if STRING_OK_BTN_LABEL\nwait 0.2\n";
    if (!from.empty()) text << "tap-square " << from << "\ntap-square " << to << "\nwait 1.5\n";
    text << "tap-square a1\ntap-square h8\nwait 0.5\nback\nwait 0.5\ntap-button-if "
            "STRING_OK_BTN_LABEL\n"
         << "wait 0.3\nquit\n";
    fs::path file = folder / ("script-" + std::to_string(run) + ".txt");
    std::ofstream(file) << text.str();
    return file;
  }

  std::unique_ptr<ChildProcess> launch(int day, int run) {
    return startTraced(folder / "data",
                       {"--day", std::to_string(day), "--script", writeScript(day, run).string()});
  }

  // Checks the file against everything acknowledged so far; a pending write may have landed.
  void checkStore(const std::map<std::string, Traced>& pending, int run) {
    platform::OpenedSettings opened =
        platform::openSqliteSettingsStore(folder / "data" / "settings.db");
    ASSERT_EQ(opened.outcome, platform::OpenedSettings::Outcome::opened)
        << "run " << run << ": the file needed recovery: " << opened.error;
    for (auto& [key, expected] : model) {
      Traced found = stored(*opened.store, key, expected.type);
      if (found == expected) continue;
      auto maybe = pending.find(key);
      if (maybe != pending.end() &&
          stored(*opened.store, key, maybe->second.type) == maybe->second) {
        expected = maybe->second;  // the write was done, only its report was cut off
        continue;
      }
      ADD_FAILURE() << "run " << run << ": " << key << " holds " << found.type << " '"
                    << found.value << "' but " << expected.type << " '" << expected.value
                    << "' was acknowledged";
    }
    EXPECT_GE(opened.store->getInt("CoinsAtStart", 0), 0) << "run " << run;
    for (int day = 1; day <= 200; ++day) {
      const int stars = opened.store->getInt("StarsOfPuzzleNr" + std::to_string(day), 0);
      EXPECT_TRUE(stars >= 0 && stars <= 3) << "run " << run << " day " << day << ": " << stars;
    }
  }

  ScratchFolder scratch{"tarnwick-kill", GetParam()};
  const fs::path folder = scratch.path();
  std::map<std::string, Traced> model;  // every acknowledged value so far
};

// Each seed is a test of its own, so that ctest runs them side by side.
TEST_P(KilledMidGame, NoAcknowledgedWriteIsLostOrTorn) {
  unsigned seed = GetParam();
  if (const char* given = std::getenv("TARNWICK_KILL_SEED"))
    seed = static_cast<unsigned>(std::atoi(given));
  std::mt19937 random(seed);
  RecordProperty("seed", static_cast<int>(seed));

  // A whole run first, to make the save; then one timed: how long its launch (up to the splash's
  // hand-over) and its play take here, which span the kill moments.
  std::map<std::string, Traced> pending;
  auto first = launch(1, 0);
  ASSERT_TRUE(first->waitFor(120s)) << first->output();
  auto startedAt = std::chrono::steady_clock::now();
  ASSERT_EQ(first->exitCode(), 0) << first->output();
  readTrace(first->output(), model, pending);
  ASSERT_FALSE(model.empty()) << "no trace lines: " << first->output();
  checkStore(pending, 0);

  auto timed = launch(2, 1);
  ASSERT_TRUE(timed->waitForOutput(kMenuFollows, 120s)) << timed->output();
  const auto launchSpan = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - startedAt);
  ASSERT_TRUE(timed->waitFor(120s)) << timed->output();
  const auto playSpan = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - startedAt) -
                        launchSpan;
  readTrace(timed->output(), model, pending);
  checkStore(pending, 1);

  // Every other kill is aimed at the play: it waits for the hand-over before its moment counts,
  // so that a machine slower now than at the timing still gets kills among the puzzle writes.
  constexpr int kKills = 15;  // per seed: 60 over the four
  int kills = 0, killsInPlay = 0, runs = 2;
  while (kills < kKills && runs < 4 * kKills) {
    const int run = runs++;
    const int day = 1 + static_cast<int>(random() % 5);
    const bool inPlay = kills % 2 == 1;
    std::uniform_int_distribution<long> moment(0, (inPlay ? playSpan : launchSpan).count());
    const auto wait = std::chrono::milliseconds(moment(random));
    auto game = launch(day, run);
    if (inPlay) {
      EXPECT_TRUE(game->waitForOutput(kMenuFollows, 120s)) << "run " << run << ":\n"
                                                           << game->output();
    }
    const bool ended = game->waitFor(wait);
    if (!ended) {
      game->kill();
      ++kills;
      if (game->output().find(kMenuFollows) != std::string::npos) ++killsInPlay;
    } else {
      EXPECT_EQ(game->exitCode(), 0) << "run " << run << ":\n" << game->output();
    }
    EXPECT_EQ(game->output().find("saved progress could not be used"), std::string::npos)
        << "run " << run << ":\n"
        << game->output();
    pending.clear();
    readTrace(game->output(), model, pending);
    checkStore(pending, run);
    if (HasFailure()) break;
  }
  EXPECT_EQ(kills, kKills);
  EXPECT_GT(killsInPlay, kKills / 5) << "too few kills landed after the menu came up";

  // And once more, left to finish: the save still plays.
  auto last = launch(3, runs);
  ASSERT_TRUE(last->waitFor(120s)) << last->output();
  EXPECT_EQ(last->exitCode(), 0) << last->output();
  readTrace(last->output(), model, pending);
  checkStore(pending, runs);
  std::printf("seed %u: %d runs, %d kills, %d after the menu, launch %lld ms, play %lld ms\n", seed,
              runs + 1, kills, killsInPlay, static_cast<long long>(launchSpan.count()),
              static_cast<long long>(playSpan.count()));
}

INSTANTIATE_TEST_SUITE_P(Seeds, KilledMidGame, ::testing::Values(20261222u, 1u, 2u, 3u),
                         [](const auto& param) { return "seed" + std::to_string(param.param); });

}  // namespace
}  // namespace tarnwick::product
