// InstallTest.cpp: cmake --install into a temporary prefix lays out bin/, the desktop entry, the
// icons and the resources, and the installed tarnwick finds its resources there and draws.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/product/ChildProcess.h"
#include "tests/product/PngFacts.h"

namespace tarnwick::product {
namespace {

namespace fs = std::filesystem;

// One install, made in SetUpTestSuite, serves the whole suite: the tests read the same tree
// through the static prefix. The installer's exit code and output are kept beside it, so SetUp can
// stop a test with the installer's own log. Tests that need a save folder, a screenshot or a
// command script put them inside the prefix as well, so teardown removes them with the tree. No
// test relies on another having run before it.
class Install : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix = new fs::path(fs::temp_directory_path() /
                          ("tarnwick-install-" + std::to_string(::getpid())));
    // Process ids come round again, so a folder left by an earlier run could hold files that this
    // install did not lay out.
    fs::remove_all(*prefix);
    ChildProcess install(TARNWICK_CMAKE_COMMAND,
                         {"--install", buildDir(), "--prefix", prefix->string()});
    ASSERT_TRUE(install.waitFor(std::chrono::seconds(120))) << install.output();
    installLog = new std::string(install.output());
    installCode = install.exitCode();
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing out of teardown.
    fs::remove_all(*prefix, ignored);
    delete prefix;
    delete installLog;
  }
  // A fatal failure in SetUp keeps gtest from running the test body, so the bodies can count on an
  // install that exited with 0.
  void SetUp() override { ASSERT_EQ(installCode, 0) << *installLog; }

  static fs::path* prefix;
  static std::string* installLog;
  static int installCode;
};
fs::path* Install::prefix = nullptr;
std::string* Install::installLog = nullptr;
int Install::installCode = -1;

TEST_F(Install, LaysOutTheStandardFolders) {
  for (const char* program : {"bin/tarnwick", "bin/merlon"}) {
    fs::path file = *prefix / program;
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_EQ(::access(file.c_str(), X_OK), 0) << file << " is not executable";
  }
  EXPECT_TRUE(fs::is_directory(*prefix / "share/tarnwick/translations"));
  EXPECT_TRUE(fs::is_directory(*prefix / "share/tarnwick/fonts"));

  std::ifstream desktop(*prefix / "share/applications/tarnwick.desktop");
  ASSERT_TRUE(desktop.good());
  std::stringstream entry;
  entry << desktop.rdbuf();
  const std::string text = entry.str();
  // Searching backwards from position 0 can match only at the very start, so even a blank line
  // before the header fails.
  EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u) << text;
  // The newlines on both sides demand whole lines: "Exec=tarnwick --size" or "TryExec=tarnwick"
  // would not match.
  for (const char* line :
       {"\nType=Application\n", "\nExec=tarnwick\n", "\nIcon=tarnwick\n", "\nName=Tarnwick\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " missing in\n" << text;
  }
}

TEST_F(Install, IconsHaveTheSizeOfTheirFolder) {
  for (int size : {48, 64, 128, 256, 512}) {
    SCOPED_TRACE(size);
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    PngFacts icon = readPngFacts(*prefix / "share/icons/hicolor" / folder / "apps/tarnwick.png");
    ASSERT_TRUE(icon.readable);
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
    // The count comes from sampled pixels, and a flat or empty icon gives far fewer than the nine
    // needed.
    EXPECT_GT(icon.distinctColours, 8);
  }
}

TEST_F(Install, TheInstalledGameFindsItsResourcesAndDraws) {
  const fs::path data = *prefix / "save";
  const fs::path shot = *prefix / "menu.png";
  // Neither the variable nor a build tree may lead it to resources: only share/tarnwick is left.
  ChildProcess game((*prefix / "bin/tarnwick").string(),
                    {"--headless", "--frames", "60", "--size", "768x1024", "--data-dir",
                     data.string(), "--screenshot", shot.string()},
                    {{"TARNWICK_RESOURCE_DIR", ""}});
  ASSERT_TRUE(game.waitFor(std::chrono::seconds(60))) << game.output();
  EXPECT_EQ(game.exitCode(), 0) << game.output();
  EXPECT_NE(game.output().find("main menu follows"), std::string::npos) << game.output();
  EXPECT_EQ(game.output().find("picture missing"), std::string::npos) << game.output();
  PngFacts picture = readPngFacts(shot);
  ASSERT_TRUE(picture.readable) << game.output();
  EXPECT_EQ(picture.width, 768);
  EXPECT_EQ(picture.height, 1024);
  EXPECT_GT(picture.distinctColours, 50) << "the menu screenshot looks blank";
}

TEST_F(Install, TheInstalledEngineAnswersUci) {
  // merlon reads UCI commands from standard input; without one it must still end on "quit".
  const fs::path script = *prefix / "uci.txt";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // script before the shell opens it.
  std::ofstream(script) << "uci\nquit\n";
  // The shell is there for the input redirection; the single quotes keep a temporary path with
  // spaces in one piece.
  ChildProcess engine(
      "/bin/sh", {"-c", "'" + (*prefix / "bin/merlon").string() + "' < '" + script.string() + "'"});
  ASSERT_TRUE(engine.waitFor(std::chrono::seconds(30))) << engine.output();
  EXPECT_EQ(engine.exitCode(), 0) << engine.output();
  EXPECT_NE(engine.output().find("uciok"), std::string::npos) << engine.output();
}

}  // namespace
}  // namespace tarnwick::product
