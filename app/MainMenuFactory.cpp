// MainMenuFactory.cpp: which scene is the main menu (the placeholder until screens/ has one).
#include "app/MainMenuFactory.h"

#include "app/PlaceholderMenuScene.h"

namespace tarnwick {

scene::Scene* createMainMenuScene() { return PlaceholderMenuScene::create(); }

}  // namespace tarnwick
