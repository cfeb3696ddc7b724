// InfoScene.cpp: the info screen's one layer.
#include "screens/InfoScene.h"

namespace tarnwick {

InfoScene* InfoScene::create() { return scene::createAutoreleased<InfoScene>(); }

bool InfoScene::init() {
  if (!Scene::init()) return false;
  layer = InfoLayer::create();
  if (layer == nullptr) return false;
  addChild(layer);
  return true;
}

}  // namespace tarnwick
