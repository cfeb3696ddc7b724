// LevelSelectScene.cpp: the list screen's one layer.
#include "screens/LevelSelectScene.h"

namespace tarnwick {

LevelSelectScene* LevelSelectScene::create() {
  return scene::createAutoreleased<LevelSelectScene>();
}

bool LevelSelectScene::init() {
  if (!Scene::init()) return false;
  layer = LevelSelectLayer::create();
  if (layer == nullptr) return false;
  addChild(layer, 0);
  return true;
}

}  // namespace tarnwick
