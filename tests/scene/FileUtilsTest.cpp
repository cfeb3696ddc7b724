// FileUtilsTest.cpp: lookup order through search paths and resolution folders, file reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "scene/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// Points the shared FileUtils object at a fresh temporary folder, writes small files there, and
// checks which path a name resolves to and what reading it returns. That object outlives each
// test, so SetUp saves the root, search paths and resolution order before changing them and
// TearDown puts them back before deleting the folder. Tests create files with put() and compare
// results with paths built from root().
class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    // The random suffix keeps runs that overlap from sharing a folder, where one could see or
    // delete the other's files.
    root_ = fs::temp_directory_path() / ("scene_files_" + std::to_string(seed()));
    fs::create_directories(root_);
    files_ = scene::FileUtils::getInstance();
    savedRoot_ = files_->getDefaultResourceRootPath();
    savedPaths_ = files_->getSearchPaths();
    savedOrder_ = files_->getSearchResolutionsOrder();
    files_->setDefaultResourceRootPath(root_.string());
    files_->setSearchResolutionsOrder({});
  }
  void TearDown() override {
    files_->setDefaultResourceRootPath(savedRoot_);
    files_->setSearchPaths(savedPaths_);
    files_->setSearchResolutionsOrder(savedOrder_);
    fs::remove_all(root_);
  }
  // Writes `text` at root/relative and returns the full path.
  std::string put(const std::string& relative, const std::string& text) {
    fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file, so a lookup right after put() reads the full text.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // FileUtils reports search paths with a trailing slash, so root() ends in one too and expected
  // paths are plain concatenations.
  std::string root() const { return root_.string() + "/"; }

  fs::path root_;
  scene::FileUtils* files_ = nullptr;
  std::string savedRoot_;
  std::vector<std::string> savedPaths_;
  std::vector<std::string> savedOrder_;
};

TEST_F(FileUtilsTest, RelativeSearchPathsResolveAgainstRootInOrder) {
  files_->addSearchPath("Puzzle");
  std::vector<std::string> paths = files_->getSearchPaths();
  // The list read back is already resolved, with root() and root() + "Puzzle/" in it. Setting it
  // again must leave those absolute entries alone and prefix only the relative "Test_Res".
  paths.insert(paths.begin(), "Test_Res");
  files_->setSearchPaths(paths);
  EXPECT_EQ(files_->getSearchPaths(),
            (std::vector<std::string>{root() + "Test_Res/", root(), root() + "Puzzle/"}));
}

TEST_F(FileUtilsTest, ResolutionFoldersAreTriedInsideEachSearchPath) {
  files_->setSearchPaths({"Test_Res", "", "Puzzle"});
  // One entry ends in a slash and the other does not; both must work. Each search path is tried
  // with wood first, then 1536x2048, then the bare folder, which needs no entry here. A bare
  // "a.png" in the root therefore still beats "Puzzle/1536x2048/wood/a.png".
  files_->setSearchResolutionsOrder({"1536x2048/wood", "1536x2048/"});

  struct Case {
    std::string present;  // the file written before the lookup
    std::string expected;
  };
  // Each row adds one more copy of "a.png"; the lookup must switch to the newest only when it
  // is earlier in the order than every copy written before it.
  const Case cases[] = {
      {"Puzzle/a.png", "Puzzle/a.png"},
      {"Puzzle/1536x2048/a.png", "Puzzle/1536x2048/a.png"},
      {"Puzzle/1536x2048/wood/a.png", "Puzzle/1536x2048/wood/a.png"},
      {"a.png", "a.png"},
      {"1536x2048/wood/a.png", "1536x2048/wood/a.png"},
      {"Test_Res/a.png", "Test_Res/a.png"},
      {"Test_Res/1536x2048/a.png", "Test_Res/1536x2048/a.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.present);
    // The file's content is its own relative path, so the read below shows which copy was opened.
    put(c.present, c.present);
    // The previous row already looked up "a.png"; without the purge a remembered path could hide
    // the copy just written.
    files_->purgeCachedEntries();
    EXPECT_EQ(files_->fullPathForFilename("a.png"), root() + c.expected);
    EXPECT_EQ(files_->getStringFromFile("a.png"), c.expected);
  }
}

TEST_F(FileUtilsTest, MissingFilesAndFoldersGiveEmptyResults) {
  // A folder whose name looks like a file must not count as one.
  fs::create_directories(root_ / "folder.png");
  EXPECT_EQ(files_->fullPathForFilename("folder.png"), "");
  EXPECT_EQ(files_->fullPathForFilename("missing.png"), "");
  EXPECT_EQ(files_->fullPathForFilename(""), "");
  EXPECT_FALSE(files_->isFileExist("missing.png"));
  EXPECT_EQ(files_->getStringFromFile("missing.png"), "");
  EXPECT_TRUE(files_->getDataFromFile("missing.png").empty());
  EXPECT_TRUE(files_->getValueMapFromFile("missing.plist").empty());

  // A miss is not remembered: a file that appears later is found.
  put("late.txt", "here");
  EXPECT_TRUE(files_->isFileExist("late.txt"));
}

TEST_F(FileUtilsTest, AbsoluteNamesAndBinaryData) {
  // The explicit length matters: built from a bare char pointer, the string would stop at the
  // leading zero byte and the file would be empty.
  std::string path = put("bin/data.bin", std::string("\x00\x01\xff", 3));
  EXPECT_EQ(files_->fullPathForFilename(path), path);
  std::vector<std::uint8_t> data = files_->getDataFromFile(path);
  EXPECT_EQ(data, (std::vector<std::uint8_t>{0x00, 0x01, 0xff}));
}

TEST_F(FileUtilsTest, PropertyListFilesReadAsMapOrVector) {
  put("translations/de_strings.plist",
      "<plist><dict><key>STRING_YES</key><string>Ja</string></dict></plist>");
  put("list.plist", "<plist><array><integer>3</integer></array></plist>");
  // The string element is not closed before the dict ends, so parsing fails and the read gives an
  // empty map instead of the part before the error.
  put("broken.plist", "<plist><dict><key>STRING_YES</key><string>Ja</dict>");
  EXPECT_EQ(files_->getValueMapFromFile("translations/de_strings.plist")["STRING_YES"].asString(),
            "Ja");
  EXPECT_EQ(files_->getValueVectorFromFile("list.plist").size(), 1u);
  // The file is well formed but its root is an array, so asking for a map gives an empty one.
  EXPECT_TRUE(files_->getValueMapFromFile("list.plist").empty());
  EXPECT_TRUE(files_->getValueMapFromFile("broken.plist").empty());
}

}  // namespace
