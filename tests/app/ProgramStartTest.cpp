// ProgramStartTest.cpp: the tarnwick program itself, headless: splash, hand-over to the main
// menu, the save file it leaves, and a second start on the same save folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/SqliteSettingsStore.h"
#include "tests/TestFolders.h"
#include "tests/puzzle/FreshStore.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // standard output and error
};

ProgramRun runProgram(const std::string& arguments) {
  std::string command = "'" + testing::buildFolderText() + "/bin/tarnwick' " + arguments + " 2>&1";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 512> chunk;
  while (std::fgets(chunk.data(), chunk.size(), pipe)) run.output += chunk.data();
  int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class ProgramStart : public testing::FreshStore {
 protected:
  std::string saveArgs() { return "--headless --data-dir '" + (folder / "save").string() + "'"; }
  int storedInt(const char* key) {
    auto opened = platform::openSqliteSettingsStore(folder / "save" / "settings.db");
    return opened.store->getInt(key, -1);
  }
};

TEST_F(ProgramStart, SplashThenMainMenuThenRelaunch) {
  // 20 frames at 1/60 s: still on the splash, whose picture is the last frame.
  fs::path splashShot = folder / "splash.png";
  ProgramRun splash =
      runProgram(saveArgs() + " --frames 20 --screenshot '" + splashShot.string() + "'");
  ASSERT_EQ(splash.exitCode, 0) << splash.output;
  EXPECT_TRUE(fs::exists(splashShot));
  EXPECT_EQ(splash.output.find("main menu follows"), std::string::npos)
      << "a third of a second is too early for the menu:\n"
      << splash.output;
  EXPECT_EQ(storedInt("GameStartCount"), 1);
  EXPECT_EQ(storedInt("CoinsAtStart"), 100);

  // 45 frames: past the 0.5 s splash, so the main menu is running.
  ProgramRun menu = runProgram(saveArgs() + " --frames 45");
  ASSERT_EQ(menu.exitCode, 0) << menu.output;
  EXPECT_NE(menu.output.find("main menu follows"), std::string::npos) << menu.output;
  EXPECT_EQ(storedInt("GameStartCount"), 2);
  EXPECT_EQ(storedInt("StateOfPuzzleNr1"), 0) << "day 1 opened after the splash";
}

TEST_F(ProgramStart, HelpListsTheSaveFolderOption) {
  ProgramRun help = runProgram("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--data-dir"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("--headless"), std::string::npos) << help.output;
}

// Hostile or careless command lines and scripts: each is refused before the game starts (or
// the failed step ends the run) with its exit code, and what is fine still runs.
TEST_F(ProgramStart, BadArgumentsAndScriptsEndWithTheirExitCodes) {
  const fs::path script = folder / "script.txt";
  auto writeScript = [&](const std::string& text) {
    std::ofstream(script, std::ios::binary) << text;
    return " --script '" + script.string() + "'";
  };
  struct Case {
    const char* what;
    std::function<std::string()> arguments;
    int exitCode;
    const char* says;
  };
  const Case cases[] = {
      {"an unknown option", [] { return std::string(" --bogus"); }, 1, "unknown option --bogus"},
      {"a stray word", [] { return std::string(" play"); }, 1, "Usage"},
      {"a day with letters", [] { return std::string(" --day 5abc"); }, 1, "--day"},
      {"day 201", [] { return std::string(" --day 201"); }, 1, "--day"},
      {"an endless script", [] { return std::string(" --script /dev/zero"); }, 2, "longer than"},
      {"a folder as script", [&] { return " --script '" + folder.string() + "'"; }, 2, "folder"},
      {"wait inf", [&] { return writeScript("wait inf\n"); }, 2, "not a valid number"},
      {"wait 1e30", [&] { return writeScript("wait 1e30\n"); }, 2, "not a valid number"},
      {"wait nan", [&] { return writeScript("wait nan\n"); }, 2, "not a valid number"},
      {"tap at nan", [&] { return writeScript("tap nan 10\n"); }, 2, "not a valid number"},
      {"a wait of days", [&] { return writeScript("wait 100000\n"); }, 2, "not a valid number"},
      {"a screenshot on a full device",
       [&] { return writeScript("wait 0.1\nscreenshot /dev/full\nquit\n"); }, 4, "screenshot"},
      {"a byte order mark", [&] { return writeScript("\xEF\xBB\xBFwait 0.1\nquit\n"); }, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run = runProgram(saveArgs() + " --frames 30" + c.arguments());
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace tarnwick
