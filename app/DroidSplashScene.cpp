// DroidSplashScene.cpp: the splash picture, its worker thread and the hand-over to the menu.
#include "app/DroidSplashScene.h"

#include <chrono>
#include <string>

#include "app/MainMenuFactory.h"
#include "platform/Log.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scene/TextureCache.h"
#include "state/PictureNames.h"
#include "state/ResourceManager.h"

namespace tarnwick {

namespace {

constexpr const char* kTickKey = "DroidSplashScene.tick";

// Taken while the program's statics are initialised, before main: the start of the process for
// the start-up figure in the log.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

}  // namespace

DroidSplashScene* DroidSplashScene::create() {
  auto* object = new DroidSplashScene();
  if (!object->init()) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

bool DroidSplashScene::init() {
  if (!Scene::init()) return false;
  scene::Director* director = scene::Director::getInstance();
  visibleSize = director->getVisibleSize();
  visibleOrigin = director->getVisibleOrigin();

  // A missing picture leaves a blank splash; the game still starts.
  if (scene::Sprite* sprite = scene::Sprite::create(pictures::kSplash)) {
    sprite->setPosition(visibleOrigin.x + visibleSize.width / 2,
                        visibleOrigin.y + visibleSize.height / 2);
    addChild(sprite, 0);
    splash = sprite;
  } else {
    platform::logLine("splash: picture missing");
  }
  // The tick is counted from here, on the game thread, so the splash lasts its 0.5 s of game
  // time however late a worker gets to run; the menu's pictures decode meanwhile.
  requestTick();
  ResourceManager::getInstance()->warmMainMenu();
  return true;
}

void DroidSplashScene::requestTick() {
  schedule([this](float dt) { splashTick(dt); }, kSplashSeconds, kTickKey);
}

void DroidSplashScene::splashTick(float) {
  unschedule(kTickKey);
  if (switching) return;
  scene::Scene* menu = createMainMenuScene();
  if (menu == nullptr) {
    platform::logLine("splash: the main menu could not be created");
    return;
  }
  switching = true;
  nextScene = menu;
  scene::Director::getInstance()->replaceScene(menu);
}

void DroidSplashScene::onExit() {
  Scene::onExit();
  // Only the hand-over to the menu loads the collection; a splash torn down at shutdown does
  // not start loading 200 records on its way out.
  if (!switching) return;
  auto loadStart = std::chrono::steady_clock::now();
  ResourceManager::getInstance()->loadForMainMenu();
  // The splash picture is shown once: it goes with the scene instead of staying cached.
  scene::TextureCache::getInstance()->removeTextureForKey(pictures::kSplash);
  auto now = std::chrono::steady_clock::now();
  auto ms = [](auto duration) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
  };
  platform::logLine("splash: main menu follows, " + ms(now - processStart) +
                    " ms after the program started (loading " + ms(now - loadStart) + " ms)");
}

}  // namespace tarnwick
