// DataDirTest.cpp: the save folder's precedence rules and its creation.
#include "platform/DataDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "tests/platform/ScopedEnv.h"
#include "tests/platform/TempDir.h"

namespace platform {
namespace {

using testing::ScopedEnv;

// Each row checks one parsing rule. The value may be the next argument or follow an equals sign,
// spaces inside it survive, and the last of several options wins ("a" then "b" gives "b"). An
// option that merely starts with the same letters does not match.
TEST(DataDir, CommandLineArgument) {
  struct Case {
    std::vector<const char*> argv;
    const char* expected;
  };
  const Case cases[] = {
      {{"tarnwick"}, ""},
      {{"tarnwick", "--data-dir", "/saves"}, "/saves"},
      {{"tarnwick", "--data-dir=/saves two"}, "/saves two"},
      {{"tarnwick", "--fullscreen", "--data-dir", "a", "--data-dir", "b"}, "b"},
      {{"tarnwick", "--data-dir"}, ""},             // no value follows
      {{"tarnwick", "--data-directory", "x"}, ""},  // another option
  };
  for (const Case& c : cases) {
    // The array ends at its last word with no null pointer after it, so argc is the sole limit. In
    // the row ending in "--data-dir", looking for a value at index 2 would read past the end.
    EXPECT_EQ(dataDirArgument(static_cast<int>(c.argv.size()), c.argv.data()), c.expected)
        << c.argv.back();
  }
}

TEST(DataDir, FirstGivenSourceWins) {
  struct Case {
    const char* commandLine;
    const char* tarnwickDataDir;
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  };
  // The rows go down the precedence order. An empty string counts as not given, just as an unset
  // variable does, and a relative XDG_DATA_HOME is passed over in favour of HOME.
  // TARNWICK_DATA_DIR is used as it stands, while the XDG folder gets "tarnwick" appended.
  const Case cases[] = {
      {"/cli", "/env", "/xdg", "/hm/p", "/cli"},
      {"", "/env", "/xdg", "/hm/p", "/env"},
      {"", "", "/xdg", "/hm/p", "/xdg/tarnwick"},
      {"", nullptr, "relative/xdg", "/hm/p", "/hm/p/.local/share/tarnwick"},
      {"", nullptr, nullptr, "/hm/p", "/hm/p/.local/share/tarnwick"},
      {"", nullptr, nullptr, nullptr, "tarnwick-data"},
  };
  for (const Case& c : cases) {
    ScopedEnv a("TARNWICK_DATA_DIR", c.tarnwickDataDir);
    ScopedEnv b("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv h("HOME", c.home);
    EXPECT_EQ(resolveDataDir(c.commandLine), std::filesystem::path(c.expected)) << c.expected;
  }
}

TEST(DataDir, CreatesNestedPrivateFolders) {
  testing::TempDir dir;
  const auto target = dir / "a" / "b" / "tarnwick";
  std::string error;
  ASSERT_TRUE(ensureDataDir(target, error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(target));
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  // The mask drops the file type bits from st_mode, leaving the permissions: full access for the
  // owner, none for group and others. The check covers the last folder, not the parents created on
  // the way.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(ensureDataDir(target, error)) << "an existing folder is fine";
}

TEST(DataDir, FileInTheWayIsAnError) {
  testing::TempDir dir;
  std::ofstream(dir / "taken") << "x";
  std::string error;
  EXPECT_FALSE(ensureDataDir(dir / "taken", error));
  EXPECT_FALSE(error.empty());
  // Cleared so that the next check proves the second call writes its own message.
  error.clear();
  EXPECT_FALSE(ensureDataDir(dir / "taken" / "below", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace platform
