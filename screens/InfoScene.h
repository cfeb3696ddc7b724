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
  // A new shape builds the layer anew and hands over what the player was doing.
  void onDesignSizeChanged(const scene::Size& previousWinSize) override;
  InfoLayer* getLayer() const { return layer; }

 public:
  InfoScene() = default;

 private:
  InfoLayer* layer = nullptr;  // child
};

}  // namespace tarnwick
