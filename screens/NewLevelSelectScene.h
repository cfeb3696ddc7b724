// NewLevelSelectScene.h: the puzzle grid screen.
#pragma once

#include "scene/Scene.h"
#include "screens/NewLevelSelectLayer.h"

namespace tarnwick {

// One NewLevelSelectLayer at z-order 0. Game thread only.
class NewLevelSelectScene : public scene::Scene {
 public:
  // Null when the layer cannot be built.
  static NewLevelSelectScene* create();
  bool init() override;
  // A new shape builds the layer anew and hands over what the player was doing.
  void onDesignSizeChanged(const scene::Size& previousWinSize) override;

  NewLevelSelectLayer* getLayer() const { return layer; }

 public:
  NewLevelSelectScene() = default;

 private:
  NewLevelSelectLayer* layer = nullptr;  // child
};

}  // namespace tarnwick
