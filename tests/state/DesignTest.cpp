// DesignTest.cpp: the design table, the folder order and the line reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/DeviceInfo.h"
#include "platform/SettingsKeys.h"
#include "scene/FileUtils.h"
#include "state/DesignManager.h"
#include "state/FileReader.h"
#include "state/PictureNames.h"
#include "tests/puzzle/FreshStore.h"

namespace tarnwick {
namespace {

// Nothing is added to the base, but the fresh store matters: the folder order depends on
// OthelloIsEnabled, which the tests expect to be off until it is set.
class Designs : public testing::FreshStore {};

// The longer side picks the picture set, with the double pictures starting above 1600. The
// orientation only swaps width and height in both sizes; the folder name stays in portrait form
// for landscape frames too.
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
    // The list is a search order: the wood skin first, then othello, and the plain folder last for
    // pictures that belong to neither.
    EXPECT_EQ(design.folders, (std::vector<std::string>{f + "/wood", f + "/othello", f}));
  }
  Design large = DesignManager::getDesignForFrame(1536, 2048);
  // 1536 / 768 = 2, so each design point covers two picture pixels.
  EXPECT_EQ(large.resourceSize.width / large.designSize.width, 2.0f) << "content scale factor";
}

// The policy keeps the whole design in view: the frame's extra room goes to the longer side.
TEST_F(Designs, PolicyNeverCropsAndAScaledDisplayGetsTheDoublePictures) {
  struct Row {
    float width, height;
    scene::ResolutionPolicy policy;
  };
  const Row rows[] = {
      {768, 1024, scene::ResolutionPolicy::FixedHeight},
      {720, 1280, scene::ResolutionPolicy::FixedWidth},
      {1000, 1000, scene::ResolutionPolicy::FixedHeight},
      {1024, 768, scene::ResolutionPolicy::FixedHeight},
      {2560, 1080, scene::ResolutionPolicy::FixedHeight},
      {1100, 1000, scene::ResolutionPolicy::FixedWidth},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.width << "x" << row.height);
    EXPECT_EQ(DesignManager::getDesignForFrame(row.width, row.height).policy, row.policy);
  }
  // A small window on a display scaled to 200 %: each design point covers more than a pixel.
  EXPECT_EQ(DesignManager::getDesignForFrame(1200, 900).resourceSize.width, 1024);
  platform::setDisplayScale(2.0f);
  // The same frame now gets the double pictures, although its longer side of 1200 is under the
  // 1600 limit at scale 1.
  EXPECT_EQ(DesignManager::getDesignForFrame(1200, 900).resourceSize.width, 2048);
  // The scale outlives the test, so it is put back for those that follow. The checks above are
  // EXPECTs, so a failing one still reaches this line.
  platform::setDisplayScale(1.0f);
}

TEST_F(Designs, OthelloFirstWhenEnabled) {
  keys::OthelloIsEnabled.set(true);
  EXPECT_EQ(DesignManager::getDesignForFrame(720, 1280).folders,
            (std::vector<std::string>{"768x1024/othello", "768x1024/wood", "768x1024"}));
  // The last argument decides the order, not the setting: it is false here while OthelloIsEnabled
  // is still true, and wood comes first.
  EXPECT_EQ(DesignManager::setGameResources("w", "o", "b", false),
            (std::vector<std::string>{"w", "o", "b"}));
}

TEST_F(Designs, FileReaderKeepsLines) {
  auto root = folder / "res";
  std::filesystem::create_directories(root / "768x1024");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // reader opens it. It mixes both line endings, an empty line and a last line without a newline.
  std::ofstream(root / "768x1024/notes.txt") << "first\r\nsecond\n\nfourth";
  scene::FileUtils* files = scene::FileUtils::getInstance();
  files->setDefaultResourceRootPath(root.string() + "/");
  // The bare name "notes.txt" is found through this list, as res/768x1024/notes.txt.
  files->setSearchResolutionsOrder({"768x1024"});

  FileReader reader;
  ASSERT_TRUE(reader.FileRead("notes.txt"));
  // The empty line counts, and so does the unterminated last one. The carriage return of the first
  // line is dropped, and an index outside 0 to 3 gives an empty text.
  EXPECT_EQ(reader.linesCount(), 4);
  EXPECT_EQ(reader.getContentforIndex(0), "first");
  EXPECT_EQ(reader.getContentforIndex(2), "");
  EXPECT_EQ(reader.getContentforIndex(3), "fourth");
  EXPECT_EQ(reader.getContentforIndex(4), "");
  EXPECT_EQ(reader.getContentforIndex(-1), "");
  // A failed read also discards the lines of the previous file, so no old content can be taken for
  // the new one.
  EXPECT_FALSE(reader.FileRead("missing.txt"));
  EXPECT_EQ(reader.linesCount(), 0);
  // FileUtils is one shared instance, so the order is cleared to keep this folder out of later
  // tests.
  files->setSearchResolutionsOrder({});
}

TEST(PictureNames, SkinGroups) {
  std::vector<std::string> a = pictures::skin("A");
  std::vector<std::string> b = pictures::skin("B");
  auto has = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // Board, 24 pieces, 17 single elements, 19 wheel pairs, 25 two-state buttons.
  EXPECT_EQ(a.size(), 1u + 24u + 17u + 38u + 50u);
  // Overlay, board, 12 pieces, the elements without number_tile and piece_shadow.
  EXPECT_EQ(b.size(), 2u + 12u + 15u + 38u + 50u);
  EXPECT_TRUE(has(a, "3D_black_knight.png"));
  EXPECT_TRUE(has(a, "A_wheel_20_2.png"));
  EXPECT_TRUE(has(a, "A_btriple_right_1.png"));
  EXPECT_TRUE(has(a, "A_piece_shadow.png"));
  EXPECT_FALSE(has(b, "B_piece_shadow.png"));
  EXPECT_TRUE(has(b, "B_white_king.png"));
  // The result equals the whole B list, so the names carry the prefix "B_" and not the letter
  // passed in.
  EXPECT_EQ(pictures::skin("x"), b) << "any letter but A is the B set";
  EXPECT_EQ(pictures::background(false), "bg.png");
  EXPECT_EQ(pictures::background(true), "bg_android.jpg");
  EXPECT_EQ(pictures::badges().size(), 11u);
  EXPECT_TRUE(has(pictures::common(), "c_window2_3.png"));
}

}  // namespace
}  // namespace tarnwick
