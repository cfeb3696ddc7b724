// HighscoreScene.cpp: the highscores screen's one layer.
#include "screens/HighscoreScene.h"

namespace tarnwick {

HighscoreScene* HighscoreScene::create() { return scene::createAutoreleased<HighscoreScene>(); }

bool HighscoreScene::init() {
  if (!Scene::init()) return false;
  layer = HighscoreLayer::create();
  if (layer == nullptr) return false;
  addChild(layer);
  return true;
}

}  // namespace tarnwick
