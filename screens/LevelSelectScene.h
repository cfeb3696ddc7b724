// LevelSelectScene.h: the puzzle list by state.
#pragma once

#include "scene/Scene.h"
#include "screens/LevelSelectLayer.h"

namespace tarnwick {

// One LevelSelectLayer at z-order 0. Game thread only.
class LevelSelectScene : public scene::Scene {
 public:
  // Null when the layer cannot be built.
  static LevelSelectScene* create();
  bool init() override;
  LevelSelectLayer* getLayer() const { return layer; }

 public:
  LevelSelectScene() = default;

 private:
  LevelSelectLayer* layer = nullptr;  // child
};

}  // namespace tarnwick
