// HostedGameTest.cpp: the hosted game without a Java machine: the wrappers stay quiet, and the
// renderer's first and later starts on a recording renderer (this suite also runs under the
// sanitizers, which the Java machine does not).
#include "app/bridge/HostedGame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/bridge/JavaHostCalls.h"
#include "app/bridge/JniHelper.h"
#include "platform/SettingsStore.h"
#include "scene/Director.h"
#include "scene/GameThread.h"
#include "scene/NotificationCenter.h"
#include "scene/RecordingRenderer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/TextureCache.h"

namespace tarnwick {
namespace {

// Exercises the hosted game in a plain process. First the Java wrappers are called with no machine
// present and must return empty or zero results. The other tests start HostedGame on a recording
// renderer and run frames up to the menu, then start it again, shut it down, or call its entry
// points with no start at all. HostedGame and the Director are shared by the whole process, so the
// order of set-up and tear-down matters.
TEST(WithoutJavaMachine, EveryWrapperGivesItsQuietDefault) {
  ASSERT_EQ(JniHelper::getJavaVM(), nullptr);
  androidShowStatusBar(11);
  facebookClick(0);
  notifyWebSiteJNI(7);
  sendMailJNI(13);
  EXPECT_EQ(getInternetConnection(), 0);
  EXPECT_EQ(getAccountEmail(111), "");
  EXPECT_EQ(getAccountEmailAfterSetEmailResult(), "");
  EXPECT_EQ(getAppVersionJNI(), "");
}

// The first sprite under `node`, depth first.
scene::Sprite* findSprite(scene::Node* node) {
  for (scene::Node* child : node->getChildren()) {
    // A sprite without a texture is passed over, but its children are still searched. The starting
    // node itself is not considered.
    if (auto* sprite = dynamic_cast<scene::Sprite*>(child); sprite && sprite->getTexture())
      return sprite;
    if (scene::Sprite* found = findSprite(child)) return found;
  }
  return nullptr;
}

// Gives each test its own save folder and renderer. The game is shut down after every test,
// because its state would otherwise carry over into the next one.
class HostedGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("tarnwick-hosted-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers would raise GameStartCount, which the tests expect to begin at 1.
    std::filesystem::remove_all(folder);
    ::setenv("TARNWICK_DATA_DIR", folder.c_str(), 1);
    // In place before startRenderer, so the textures of the launch are recorded here.
    scene::Director::getInstance()->setRenderer(&renderer);
  }

  void TearDown() override {
    // Comes before the renderer is detached, so the game can still reach it while closing. Tests
    // that never started the game, or have already shut it down, pass through here too.
    HostedGame::shutDown();
    // The renderer is a member of the fixture and dies with it, so the Director must not keep its
    // address.
    scene::Director::getInstance()->setRenderer(nullptr);
    ::unsetenv("TARNWICK_DATA_DIR");
    // With an error code, a failed clean-up is ignored and does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // Starts the game and runs 1/60 s frames until the splash has handed over to the menu.
  scene::Scene* startToMenu() {
    EXPECT_TRUE(HostedGame::startRenderer(720, 1280));
    scene::Director* director = scene::Director::getInstance();
    scene::Scene* splash = nullptr;
    // At most 600 frames, which is 10 s of game time; after that the result is null and the
    // caller's assertion fails.
    for (int frame = 0; frame < 600; ++frame) {
      director->mainLoop(1.0f / 60.0f);
      scene::Scene* running = director->getRunningScene();
      // The first scene seen is taken as the splash, and the first different one after it as the
      // menu.
      if (!splash) splash = running;
      if (running && running != splash) return running;
      // Workers (the texture cache's) hand their results over from their own threads.
      if (frame % 10 == 0) ::usleep(1000);
    }
    return nullptr;
  }

  std::filesystem::path folder;
  scene::RecordingRenderer renderer;
};

TEST_F(HostedGameTest, ALaterStartReloadsTexturesInPlaceAndKeepsTheGame) {
  scene::Scene* menu = startToMenu();
  ASSERT_NE(menu, nullptr);
  scene::Director* director = scene::Director::getInstance();
  scene::Sprite* sprite = findSprite(menu);
  ASSERT_NE(sprite, nullptr);
  scene::Texture* texture = sprite->getTexture();
  scene::TextureId before = texture->getId();
  // Copied now, since the record behind the old handle is gone after the reload.
  std::string source = renderer.textureInfo(before)->source;
  const std::uint8_t pixel[4] = {1, 2, 3, 4};
  scene::Texture* generated =
      scene::TextureCache::getInstance()->addImageFromPixels("generated:bridge-test", pixel, 1, 1);
  ASSERT_NE(generated, nullptr);
  scene::TextureId generatedBefore = generated->getId();
  // Counted with the generated texture included. An equal count later means that as many handles
  // were released as were newly made.
  std::size_t live = renderer.liveTextureCount();
  int foregroundEvents = 0;
  scene::NotificationCenter::getInstance()->addObserver(this, "event_come_to_foreground",
                                                        [&](scene::Ref*) { ++foregroundEvents; });
  // Switched on so that the later start has something to set back; it is expected to be off
  // afterwards.
  director->setDepthTest(true);

  // False marks a later start: the running game is kept and only what belongs to the renderer is
  // set up anew.
  EXPECT_FALSE(HostedGame::startRenderer(720, 1280));

  EXPECT_EQ(director->getRunningScene(), menu);
  EXPECT_EQ(sprite->getTexture(), texture) << "sprites keep their texture object";
  EXPECT_NE(texture->getId(), before) << "the picture was not decoded again";
  EXPECT_EQ(renderer.textureInfo(before), nullptr) << "the old handle was not released";
  ASSERT_NE(renderer.textureInfo(texture->getId()), nullptr);
  EXPECT_EQ(renderer.textureInfo(texture->getId())->source, source);
  EXPECT_EQ(generated->getId(), generatedBefore) << "a pixel texture has no file to reload";
  EXPECT_EQ(renderer.liveTextureCount(), live);
  EXPECT_EQ(foregroundEvents, 1);
  EXPECT_FALSE(director->isDepthTest());
  EXPECT_EQ(director->getProjection(), scene::Projection::TwoD);
  // Still 1, so the second start was not counted as another launch.
  EXPECT_EQ(platform::settings().getInt("GameStartCount", 0), 1);
  // One more frame shows that no change of scene was waiting.
  director->mainLoop(1.0f / 60.0f);
  EXPECT_EQ(director->getRunningScene(), menu);
  // The observer writes to a local variable, so it is removed before the test returns.
  scene::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(HostedGameTest, AfterShutDownTheNextStartIsAFirstOneOnTheSameSaveFolder) {
  ASSERT_NE(startToMenu(), nullptr);
  HostedGame::shutDown();
  EXPECT_FALSE(HostedGame::isStarted());
  ASSERT_NE(startToMenu(), nullptr);
  // The folder outlives the shutdown, so the count goes on from 1 to 2.
  EXPECT_EQ(platform::settings().getInt("GameStartCount", 0), 2);
}

TEST_F(HostedGameTest, NothingRunsBeforeTheStart) {
  scene::Director* director = scene::Director::getInstance();
  // The Director may have run frames in earlier tests, so the count is compared with this value
  // and not with 0.
  unsigned frames = director->getTotalFrames();
  HostedGame::drawFrame();
  HostedGame::enterBackground();
  HostedGame::enterForeground();
  HostedGame::surfaceSizeChanged(100, 100);
  HostedGame::touchBegan(0, 1, 1);
  // False tells the host that the game did not use the key.
  EXPECT_FALSE(HostedGame::backKey());
  EXPECT_EQ(director->getTotalFrames(), frames);
  EXPECT_FALSE(HostedGame::isStarted());
}

}  // namespace
}  // namespace tarnwick
