// SettingsScene.cpp: the settings screen's one layer.
#include "screens/SettingsScene.h"

namespace tarnwick {

SettingsScene* SettingsScene::create() { return scene::createAutoreleased<SettingsScene>(); }

bool SettingsScene::init() {
  if (!Scene::init()) return false;
  layer = SettingsLayer::create();
  if (layer == nullptr) return false;
  addChild(layer, 0);
  return true;
}

}  // namespace tarnwick
