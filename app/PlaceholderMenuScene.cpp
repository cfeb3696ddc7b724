// PlaceholderMenuScene.cpp: the stand-in menu's title and collection summary.
#include "app/PlaceholderMenuScene.h"

#include <string>

#include "platform/Log.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "state/ResourceManager.h"
#include "state/SettingsKeys.h"

namespace tarnwick {

// Puts up a backdrop in init and leaves both text lines to onEnter, which reads the puzzle counts
// and the coin balance at that moment, logs them and draws them. create hands the scene to the
// autorelease pool only after init succeeds; on failure it deletes the object and returns null.
// The built flag makes the text a one-time job, so the figures stay as they were at the first
// entry.
PlaceholderMenuScene* PlaceholderMenuScene::create() {
  auto* object = new PlaceholderMenuScene();
  if (!object->init()) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

bool PlaceholderMenuScene::init() {
  if (!Scene::init()) return false;
  if (scene::LayerColor* backdrop = scene::LayerColor::create(scene::Color4B{24, 38, 54, 255})) {
    addChild(backdrop, -1);
  }
  return true;
}

void PlaceholderMenuScene::onEnter() {
  Scene::onEnter();
  // A scene can enter the stage more than once; without this flag a second entry would add another
  // title and summary over the first.
  if (built) return;
  built = true;
  ResourceManager* manager = ResourceManager::getInstance();
  std::string summary = std::to_string(manager->getPuzzlesOpenedCount()) + " open, " +
                        std::to_string(manager->getPuzzlesSolvedCount()) + " solved, " +
                        std::to_string(manager->getPuzzlesLockedCount()) + " locked, " +
                        std::to_string(keys::CoinsAtStart.get()) + " coins";
  platform::logLine("main menu: " + summary);

  scene::Director* director = scene::Director::getInstance();
  scene::Size visible = director->getVisibleSize();
  scene::Vec2 origin = director->getVisibleOrigin();
  float scale = keys::LargeFont.get();
  if (scene::Label* title =
          scene::Label::createWithTTF("Tarnwick", "fonts/TrajanProBold.ttf", 64 * scale)) {
    title->setColor(scene::Color3B{177, 225, 235});
    // Placed from the visible origin, not from zero, so the text stays centred in the part of the
    // layout on show: with origin 0 and a visible height of 1000, the title sits at 600 and the
    // summary at 450.
    title->setPosition(origin.x + visible.width / 2, origin.y + visible.height * 0.6f);
    addChild(title);
  }
  if (scene::Label* line =
          scene::Label::createWithTTF(summary, "fonts/Trajan Pro Regular.ttf", 28 * scale)) {
    line->setPosition(origin.x + visible.width / 2, origin.y + visible.height * 0.45f);
    addChild(line);
  }
}

}  // namespace tarnwick
