// DesignTest.cpp: the design table, the folder order and the line reader.
#include <gtest/gtest.h>

#include <fstream>

#include "scene/FileUtils.h"
#include "state/DesignManager.h"
#include "state/FileReader.h"
#include "state/SettingsKeys.h"
#include "tests/puzzle/FreshStore.h"

namespace tarnwick {
namespace {

class Designs : public testing::FreshStore {};

TEST_F(Designs, TableRows) {
  struct Row {
    float width, height;
    scene::Size design, resource;
    const char* folder;
  };
  const Row rows[] = {
      {1536, 2048, {768, 1024}, {1536, 2048}, "1536x2048"},
      {2048, 1536, {1024, 768}, {2048, 1536}, "1536x2048"},
      {1600, 2560, {768, 1024}, {1536, 2048}, "1536x2048"},
      {720, 1280, {768, 1024}, {768, 1024}, "768x1024"},
      {1600, 900, {1024, 768}, {1024, 768}, "768x1024"},  // exactly 1600: standard
      {1601, 900, {1024, 768}, {2048, 1536}, "1536x2048"},
      {1000, 1000, {768, 1024}, {768, 1024}, "768x1024"},  // square: portrait
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.width << "x" << row.height);
    Design design = DesignManager::getDesignForFrame(row.width, row.height);
    EXPECT_EQ(design.designSize.width, row.design.width);
    EXPECT_EQ(design.designSize.height, row.design.height);
    EXPECT_EQ(design.resourceSize.width, row.resource.width);
    EXPECT_EQ(design.resourceSize.height, row.resource.height);
    std::string f = row.folder;
    EXPECT_EQ(design.folders, (std::vector<std::string>{f + "/wood", f + "/othello", f}));
  }
  Design large = DesignManager::getDesignForFrame(1536, 2048);
  EXPECT_EQ(large.resourceSize.width / large.designSize.width, 2.0f) << "content scale factor";
}

TEST_F(Designs, OthelloFirstWhenEnabled) {
  keys::OthelloIsEnabled.set(true);
  EXPECT_EQ(DesignManager::getDesignForFrame(720, 1280).folders,
            (std::vector<std::string>{"768x1024/othello", "768x1024/wood", "768x1024"}));
  EXPECT_EQ(DesignManager::setGameResources("w", "o", "b", false),
            (std::vector<std::string>{"w", "o", "b"}));
}

TEST_F(Designs, FileReaderKeepsLines) {
  auto root = folder / "res";
  std::filesystem::create_directories(root / "768x1024");
  std::ofstream(root / "768x1024/notes.txt") << "first\r\nsecond\n\nfourth";
  scene::FileUtils* files = scene::FileUtils::getInstance();
  files->setDefaultResourceRootPath(root.string() + "/");
  files->setSearchResolutionsOrder({"768x1024"});

  FileReader reader;
  ASSERT_TRUE(reader.FileRead("notes.txt"));
  EXPECT_EQ(reader.linesCount(), 4);
  EXPECT_EQ(reader.getContentforIndex(0), "first");
  EXPECT_EQ(reader.getContentforIndex(2), "");
  EXPECT_EQ(reader.getContentforIndex(3), "fourth");
  EXPECT_EQ(reader.getContentforIndex(4), "");
  EXPECT_EQ(reader.getContentforIndex(-1), "");
  EXPECT_FALSE(reader.FileRead("missing.txt"));
  EXPECT_EQ(reader.linesCount(), 0);
  files->setSearchResolutionsOrder({});
}

}  // namespace
}  // namespace tarnwick
