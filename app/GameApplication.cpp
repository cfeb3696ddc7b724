// GameApplication.cpp: the launch sequence and the lifecycle handlers.
#include "app/GameApplication.h"

#include <string>
#include <thread>
#include <vector>

#include "app/DroidSplashScene.h"
#include "app/KeyboardPlay.h"
#include "app/LaunchSettings.h"
#include "app/MainMenuFactory.h"
#include "app/StorageNotice.h"
#include "engine/attacks.h"
#include "engine/scoring.h"
#include "engine/search.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/SettingsKeys.h"
#include "scene/Director.h"
#include "scene/FileUtils.h"
#include "scene/TextureCache.h"
#include "screens/MenuButtonsLayer.h"
#include "state/DesignManager.h"
#include "state/ResourceManager.h"

namespace tarnwick {

namespace {

// The engine's tables (attacks, evaluation, the king-and-pawn bitbase, search reductions) take
// a tenth of a second to build; built here while the menus show, the first board does not wait.
// Each is built once per process however many threads ask, so a board that comes first simply
// waits for the one being built.
std::thread engineTables;

void buildEngineTablesInBackground() {
  if (engineTables.joinable()) return;
  engineTables = std::thread([] {
    merlon::Attacks::ensureInitialised();
    merlon::Scoring::init();
    merlon::Search::initTables();
  });
}

}  // namespace

GameApplication::GameApplication() {
  ResourceManager::getInstance();
}

GameApplication::~GameApplication() {
  if (engineTables.joinable()) engineTables.join();
  ResourceManager::destroyInstance();
}

bool GameApplication::applicationDidFinishLaunching() {
  // 1. The A skin is always the one in effect.
  seedSkinAtLaunch();

  // 2. The view is attached by the host before launch; the 2D layer draws without depth.
  scene::Director* director = scene::Director::getInstance();
  director->setDepthTest(false);

  // 3. Lookup order: "Test_Res", the resource root, "Puzzle".
  scene::FileUtils* files = scene::FileUtils::getInstance();
  files->addSearchPath("Puzzle");
  std::vector<std::string> paths = files->getSearchPaths();
  paths.insert(paths.begin(), "Test_Res");
  files->setSearchPaths(paths);

  // 4. Design and picture resolution for this frame.
  DesignManager::useDesign(DesignManager::getDesignWithResForOrientation());
  const scene::Size& frame = director->getFrameSize();
  platform::logLine("launch: frame " + std::to_string(static_cast<int>(frame.width)) + "x" +
                    std::to_string(static_cast<int>(frame.height)) + ", scale factor " +
                    std::to_string(director->getContentScaleFactor()));

  // 5. Frame loop settings.
  director->setDisplayStats(false);
  director->setAnimationInterval(1.0 / 60.0);
  director->setDepthTest(false);
  // Over every scene from here on: storage trouble is told once, whatever the player is doing.
  watchStorage();
  // The back key closes the pop-up on show before the screen under it hears it.
  director->getBackKeyDispatcher()->setFirstHandler(
      [] { return KeyboardPlay::instance().backPressed(); });

  // 6, 7. Launch count and the one-time coin grant.
  seedCountersAtLaunch();

  // 8. The splash picture first, so the splash shows at once.
  ResourceManager::getInstance()->loadSplashScreen();

  buildEngineTablesInBackground();

  // 9. The splash scene.
  DroidSplashScene* splash = DroidSplashScene::create();

  // 10, 11. Status bar hidden, sound off.
  platform::host().androidShowStatusBar(platform::hostcode::hideStatusBar);
  seedSoundAtLaunch();

  // An account the host reports from now on reaches the first menu, however early it comes.
  MenuButtonsLayer::listenForAccount();

  // 12. Run the splash. Should it fail, the collection is loaded here and the menu comes first.
  if (splash != nullptr) {
    director->runWithScene(splash);
    return true;
  }
  platform::logLine("launch: no splash scene, going straight to the menu");
  scene::Scene* menu = createMainMenuScene();
  ResourceManager::getInstance()->loadForMainMenu();
  if (menu != nullptr) director->runWithScene(menu);
  return true;
}

void GameApplication::applicationDidEnterBackground() {
  scene::Director* director = scene::Director::getInstance();
  director->stopAnimation();
  director->pause();
  scene::TextureCache::getInstance()->removeUnusedTextures();
}

void GameApplication::applicationWillEnterForeground() {
  scene::Director* director = scene::Director::getInstance();
  director->startAnimation();
  director->resume();
  platform::host().androidShowStatusBar(keys::StatusBar.get() ? platform::hostcode::showStatusBar
                                                              : platform::hostcode::hideStatusBar);
}

void GameApplication::applicationScreenSizeChanged(int width, int height) {
  scene::Director* director = scene::Director::getInstance();
  if (!director->hasView()) return;
  const scene::Size& frame = director->getFrameSize();
  if (frame.width == static_cast<float>(width) && frame.height == static_cast<float>(height)) {
    return;
  }
  director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
  Design design = DesignManager::getDesignWithResForOrientation();
  director->setDesignResolutionSize(design.designSize.width, design.designSize.height,
                                    design.policy);
  // The scene on show is laid out for the new shape before the next frame is drawn.
}

}  // namespace tarnwick
