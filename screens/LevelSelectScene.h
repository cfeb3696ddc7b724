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
  // A new shape builds the layer anew and hands over what the player was doing.
  void onDesignSizeChanged(const scene::Size& previousWinSize) override;
  LevelSelectLayer* getLayer() const { return layer; }

 public:
  LevelSelectScene() = default;

 private:
  LevelSelectLayer* layer = nullptr;  // child
};

}  // namespace tarnwick
