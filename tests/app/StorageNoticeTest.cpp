// StorageNoticeTest.cpp: the pop-up a full disk brings, over the play scene: in the player's
// language, and still in the middle of the screen after a turn.
#include <gtest/gtest.h>

#include "app/StorageNotice.h"
#include "state/DesignManager.h"
#include "state/LanguageManager.h"
#include "tests/platform/FullDiskVfs.h"
#include "tests/play/PlayHarness.h"
#include "widgets/Style.h"

namespace tarnwick::testing {
namespace {

class StorageNotice : public PlayHarness {
 protected:
  void TearDown() override {
    disk.full(false);
    scene::Director::getInstance()->setNotificationNode(nullptr);
    PlayHarness::TearDown();  // closes the store while its file layer is still there
  }
  // Made before SetUp opens the store, so the store writes through it.
  platform::testing::FullDiskVfs disk;
};

TEST_F(StorageNotice, AFullDiskIsToldInThePlayersLanguageInTheMiddleOfTheScreenAfterATurn) {
  keys::Lang.set(6);  // Russian
  ResourceManager::getInstance()->loadPuzzles();
  start(1);
  watchStorage();
  scene::Director* director = scene::Director::getInstance();
  scene::Node* watcher = director->getNotificationNode();
  ASSERT_NE(watcher, nullptr);

  disk.full(true);
  ::testing::internal::CaptureStderr();
  playWord(layer()->getCurrentPuzzle()->getFirstGoodMove());
  advance(0.6f);
  ::testing::internal::GetCapturedStderr();
  scene::Node* notice = watcher->getChildByName("storageNotice");
  ASSERT_NE(notice, nullptr) << "the player was not told";
  const auto* message = dynamic_cast<const scene::Label*>(notice->getChildByName("message"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->getString(), LanguageManager::Translate("STRING_CANNOT_SAVE"));
  EXPECT_NE(message->getString().find("Сейчас"), std::string::npos) << message->getString();
  const auto* detail = dynamic_cast<const scene::Label*>(notice->getChildByName("detail"));
  ASSERT_NE(detail, nullptr);
  EXPECT_NE(detail->getString().find("cannot save"), std::string::npos) << "the cause is not shown";

  // Portrait to landscape: the notice moves to the middle of the wider screen.
  director->setFrameSize(1280, 720);
  const Design design = DesignManager::getDesignForFrame(1280, 720);
  director->setDesignResolutionSize(design.designSize.width, design.designSize.height,
                                    design.policy);
  frames(2);
  const scene::Rect box = notice->getBoundingBoxInWorld();
  const scene::Vec2 middle = ui::visibleCentre();
  EXPECT_NEAR(box.getMidX(), middle.x, 1.0f);
  EXPECT_NEAR(box.getMidY(), middle.y, 1.0f);
}

}  // namespace
}  // namespace tarnwick::testing
