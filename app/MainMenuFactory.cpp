// MainMenuFactory.cpp: which scene is the main menu, and the links between the menu screens and
// puzzle play, which cannot name each other's scenes through the build.
#include "app/MainMenuFactory.h"

#include "play/GameScene.h"
#include "play/PlayExits.h"
#include "screens/LevelSelectScene.h"
#include "screens/MenuScene.h"
#include "screens/PuzzleLauncher.h"

namespace tarnwick {
namespace {

// The screens open puzzles through PuzzleLauncher; play leaves to the menu and the list through
// its exits. Installed before the first menu exists, once per process.
void linkScreensAndPlay() {
  static const bool linked = [] {
    PuzzleLauncher::setFactory([](int day) -> scene::Scene* {
      return GameScene::createWithDay(day);
    });
    setMainMenuSceneFactory([]() -> scene::Scene* { return MenuScene::create(); });
    setLevelSelectSceneFactory([]() -> scene::Scene* { return LevelSelectScene::create(); });
    return true;
  }();
  (void)linked;
}

}  // namespace

scene::Scene* createMainMenuScene() {
  linkScreensAndPlay();
  return MenuScene::create();
}

}  // namespace tarnwick
