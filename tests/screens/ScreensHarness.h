// ScreensHarness.h: the menu screens headless on the real SQLite store, the real catalogue and
// the built pictures, driven by real touches and the back key with a stepped clock. Opening a
// puzzle is recorded instead of building a board.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/SettingsKeys.h"
#include "puzzle/Puzzle.h"
#include "scene/Director.h"
#include "scene/FileUtils.h"
#include "scene/GameThread.h"
#include "scene/MenuItem.h"
#include "scene/RecordingRenderer.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "scene/Transition.h"
#include "screens/PuzzleLauncher.h"
#include "state/LanguageManager.h"
#include "state/ResourceManager.h"
#include "tests/TestFolders.h"
#include "tests/puzzle/FreshStore.h"
#include "widgets/Navigator.h"

namespace tarnwick::testing {

// Records what the screens ask of the host; the network state is set by the test.
class ScreensHost final : public platform::Host {
 public:
  struct Calls {
    std::vector<int> statusBar;
    std::vector<int> pages;
    std::vector<int> mails;
    std::vector<int> social;
    std::vector<int> accountRequests;
    int network = 1;
    bool services = true;  // false: no page, social button or mail leads anywhere
  };
  explicit ScreensHost(Calls* calls) : calls(calls) {}
  void androidShowStatusBar(int code) override { calls->statusBar.push_back(code); }
  int getInternetConnection() override { return calls->network; }
  std::string getAccountEmail(int code) override {
    calls->accountRequests.push_back(code);
    return "";
  }
  std::string getAccountEmailAfterSetEmailResult() override { return "NULL"; }
  void facebookClick(int code) override { calls->social.push_back(code); }
  void notifyWebSiteJNI(int code) override { calls->pages.push_back(code); }
  void sendMailJNI(int code) override { calls->mails.push_back(code); }
  std::string getAppVersionJNI() override { return "4.2.1"; }
  std::string getAppName() override { return "Tarnwick"; }
  bool opensPage(int) override { return calls->services; }
  bool opensSocialButton() override { return calls->services; }
  bool sendsMail(int) override { return calls->services; }

 private:
  Calls* calls;
};

// The scene a test's puzzle factory returns: named "game<day>".
class OpenedPuzzleScene : public scene::Scene {
 public:
  static OpenedPuzzleScene* create(int day) {
    auto* opened = scene::createAutoreleased<OpenedPuzzleScene>();
    if (opened != nullptr) opened->setName("game" + std::to_string(day));
    return opened;
  }
};

// The navigator of the screen tests: records each day opened and hands back a named scene.
class RecordingNavigator final : public Navigator {
 public:
  explicit RecordingNavigator(std::vector<int>* opened) : opened(opened) {}
  scene::Scene* gameScene(int day) override {
    opened->push_back(day);
    return OpenedPuzzleScene::create(day);
  }
  scene::Scene* mainMenu() override { return nullptr; }
  scene::Scene* levelSelect() override { return nullptr; }

 private:
  std::vector<int>* opened;
};

class ScreensHarness : public FreshStore {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    FreshStore::SetUp();
    scene::FileUtils* files = scene::FileUtils::getInstance();
    files->setDefaultResourceRootPath((buildFolder() / "resources").string() + "/");
    files->setSearchResolutionsOrder({"768x1024/wood/", "768x1024/othello/", "768x1024/"});

    scene::Director* director = scene::Director::getInstance();
    director->reset();
    director->setRenderer(&renderer);
    director->setFrameSize(768, 1024);
    director->setDesignResolutionSize(768, 1024, scene::ResolutionPolicy::FixedHeight);
    scene::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("quillfern_games_logo.plist");
    scene::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("finchwell_main_logo.plist");
    LanguageManager::setDeviceLanguageForTesting(0);
    platform::installHost(std::make_unique<ScreensHost>(&host));

    keys::AorBskin.set("A");
    keys::Sound.set(false);
    ResourceManager::createInstance(clock)->loadPuzzles();
    ResourceManager::getInstance()->setOpenedFirst5Puzzles();
    openedDays.clear();
    installNavigator(&recorder);
  }

  void TearDown() override {
    scene::Director* director = scene::Director::getInstance();
    director->reset();
    scene::drainGameThreadQueue();
    director->setRenderer(nullptr);
    installNavigator(nullptr);
    ResourceManager::destroyInstance();
    platform::installHost(platform::makeNullHost());
    LanguageManager::setDeviceLanguageForTesting(-1);
    FreshStore::TearDown();
  }

  ResourceManager& manager() { return *ResourceManager::getInstance(); }
  Puzzle& puzzle(int day) {
    Puzzle* found = ResourceManager::getInstance()->getPuzzle(day);
    EXPECT_NE(found, nullptr) << "no record for day " << day;
    return *found;
  }

  // Runs `seconds` of game time in frames.
  void run(float seconds) {
    scene::Director* director = scene::Director::getInstance();
    for (float t = 0; t < seconds; t += kFrame) director->mainLoop(kFrame);
  }

  // Starts `screen` as the running scene and lets it settle.
  template <typename T>
  T* start(T* screen) {
    EXPECT_NE(screen, nullptr);
    scene::Director::getInstance()->runWithScene(screen);
    run(0.1f);
    return screen;
  }

  // The running scene as a T, or null; transitions in progress count as none.
  template <typename T>
  T* running() {
    return dynamic_cast<T*>(scene::Director::getInstance()->getRunningScene());
  }

  // A finger down and up at a world point, then a few frames.
  void tapAt(const scene::Vec2& point) {
    scene::TouchDispatcher* touches = scene::Director::getInstance()->getTouchDispatcher();
    const int id = nextTouch++;
    touches->touchBegan(id, point);
    touches->touchEnded(id, point);
    run(0.05f);
  }

  // Taps the middle of a node (a menu item) on screen.
  void tap(const scene::Node* node) {
    ASSERT_NE(node, nullptr);
    const scene::Rect box = node->getBoundingBoxInWorld();
    tapAt({box.getMidX(), box.getMidY()});
  }

  // A finger that drags from one world point to another in steps, then lifts.
  void drag(const scene::Vec2& from, const scene::Vec2& to, int steps = 8) {
    scene::TouchDispatcher* touches = scene::Director::getInstance()->getTouchDispatcher();
    const int id = nextTouch++;
    touches->touchBegan(id, from);
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      touches->touchMoved(id, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      scene::Director::getInstance()->mainLoop(kFrame);
    }
    touches->touchEnded(id, to);
  }

  void back() {
    scene::Director::getInstance()->getBackKeyDispatcher()->dispatchBackKey();
    run(0.05f);
  }

  // The text of a label found by name among `parent`'s descendants, or "" when there is none.
  static const scene::Node* findByName(const scene::Node* parent, const std::string& name) {
    if (parent == nullptr) return nullptr;
    for (const scene::Node* child : parent->getChildren()) {
      if (child->getName() == name) return child;
      if (const scene::Node* below = findByName(child, name)) return below;
    }
    return nullptr;
  }

  ScreensHost::Calls host;
  std::vector<int> openedDays;
  RecordingNavigator recorder{&openedDays};
  scene::RecordingRenderer renderer;
  int nextTouch = 1;
};

}  // namespace tarnwick::testing
