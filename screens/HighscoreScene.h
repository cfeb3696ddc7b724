// HighscoreScene.h: the highscores and achievements screen.
#pragma once

#include "scene/Scene.h"
#include "screens/HighscoreLayer.h"

namespace tarnwick {

// One HighscoreLayer. Game thread only.
class HighscoreScene : public scene::Scene {
 public:
  // Null when the layer cannot be built.
  static HighscoreScene* create();
  bool init() override;
  // A new shape builds the layer anew and hands over what the player was doing.
  void onDesignSizeChanged(const scene::Size& previousWinSize) override;
  HighscoreLayer* getLayer() const { return layer; }

 public:
  HighscoreScene() = default;

 private:
  HighscoreLayer* layer = nullptr;  // child
};

}  // namespace tarnwick
