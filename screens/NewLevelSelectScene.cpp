// NewLevelSelectScene.cpp: the grid screen's one layer.
#include "screens/NewLevelSelectScene.h"

namespace tarnwick {

NewLevelSelectScene* NewLevelSelectScene::create() {
  return scene::createAutoreleased<NewLevelSelectScene>();
}

bool NewLevelSelectScene::init() {
  if (!Scene::init()) return false;
  layer = NewLevelSelectLayer::create();
  if (layer == nullptr) return false;
  addChild(layer, 0);
  return true;
}

}  // namespace tarnwick
