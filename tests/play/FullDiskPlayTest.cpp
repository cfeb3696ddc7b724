// FullDiskPlayTest.cpp: a play while the disk refuses every write: nothing the game shows is a
// value it did not store, the player is told once, and saving resumes when the disk has room.
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "puzzle/Puzzle.h"
#include "scene/Director.h"
#include "tests/platform/FullDiskVfs.h"
#include "tests/play/PlayHarness.h"

namespace tarnwick::testing {
namespace {

class FullDiskPlay : public PlayHarness {};

TEST_F(FullDiskPlay, AMoveTheDiskRefusesIsNotShownAndSavingResumesWithRoom) {
  platform::testing::FullDiskVfs disk;
  openStore();  // the same file, now through the file layer that can be made full
  ResourceManager::getInstance()->loadPuzzles();
  start(1);
  Puzzle* p = layer()->getCurrentPuzzle();
  const int coins = keys::CoinsAtStart.get();

  disk.full(true);
  ::testing::internal::CaptureStderr();
  playWord(p->getFirstGoodMove());
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_GT(disk.refused(), 0);
  EXPECT_EQ(keys::CoinsAtStart.get(), coins) << "coins shown that were not stored";
  EXPECT_FALSE(p->isFirstMoveCorrect()) << "the record shows a star that was not stored";
  EXPECT_EQ(p->getStars(), 0);
  EXPECT_NE(platform::settingsProblemToTell(), "");
  EXPECT_EQ(platform::settingsProblemToTell(), "") << "told once";
  EXPECT_NE(log.find("cannot save"), std::string::npos) << log;

  // Room again: the day played anew stores its solve, and the coins the player then sees.
  disk.full(false);
  advance(1.2f);
  start(1);
  p = layer()->getCurrentPuzzle();
  playWord(p->getFirstGoodMove());
  advance(1.2f);
  playWord(layer()->getBlackPair()->getWhite());
  advance(1.0f);
  EXPECT_TRUE(p->isSolved());
  EXPECT_EQ(platform::settings().getInt("StateOfPuzzleNr1", -1), 2);
  EXPECT_GT(keys::CoinsAtStart.get(), coins);
  EXPECT_EQ(platform::settings().writeProblem(), "");

  // The store reads and writes through `disk`'s file layer: the scene (which may still write)
  // and the store go before the layer does.
  scene::Director::getInstance()->reset();
  platform::installSettings(platform::makeMemorySettingsStore());
}

}  // namespace
}  // namespace tarnwick::testing
