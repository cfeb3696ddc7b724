// InfoScene.h: the info screen, pushed over the main menu.
#pragma once

#include "scene/Scene.h"
#include "screens/InfoLayer.h"

namespace tarnwick {

// One InfoLayer. Game thread only.
class InfoScene : public scene::Scene {
 public:
  // Null when the layer cannot be built.
  static InfoScene* create();
  bool init() override;
  InfoLayer* getLayer() const { return layer; }

 public:
  InfoScene() = default;

 private:
  InfoLayer* layer = nullptr;  // child
};

}  // namespace tarnwick
