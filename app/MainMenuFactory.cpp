// MainMenuFactory.cpp: which scene is the main menu, and the navigator that builds the scenes
// puzzle play and the menu screens leave to, which cannot name each other's scenes.
#include "app/MainMenuFactory.h"

#include "play/GameScene.h"
#include "play/library/LibraryPlayLayer.h"
#include "screens/LevelSelectScene.h"
#include "screens/LibraryListLayer.h"
#include "screens/MenuScene.h"
#include "widgets/Navigator.h"

namespace tarnwick {
namespace {

class AppNavigator final : public Navigator {
 public:
  scene::Scene* gameScene(int day) override { return GameScene::createWithDay(day); }
  scene::Scene* mainMenu() override { return MenuScene::create(); }
  scene::Scene* levelSelect() override { return LevelSelectScene::create(); }
  scene::Scene* libraryList() override { return LibraryListLayer::scene(); }
  scene::Scene* libraryProblem(const std::string& id) override {
    return LibraryPlayLayer::scene(id);
  }
};

// Installed before the first menu exists, once per process.
void installAppNavigator() {
  static AppNavigator appNavigator;
  static const bool installed = [] {
    installNavigator(&appNavigator);
    return true;
  }();
  (void)installed;
}

}  // namespace

scene::Scene* createMainMenuScene() {
  installAppNavigator();
  return MenuScene::create();
}

}  // namespace tarnwick
