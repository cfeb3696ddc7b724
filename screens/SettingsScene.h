// SettingsScene.h: the settings screen.
#pragma once

#include "scene/Scene.h"
#include "screens/SettingsLayer.h"

namespace tarnwick {

// One SettingsLayer at z-order 0. Game thread only.
class SettingsScene : public scene::Scene {
 public:
  // Null when the layer cannot be built.
  static SettingsScene* create();
  bool init() override;
  // A new shape builds the layer anew and hands over what the player was doing.
  void onDesignSizeChanged(const scene::Size& previousWinSize) override;
  SettingsLayer* getLayer() const { return layer; }

 public:
  SettingsScene() = default;

 private:
  SettingsLayer* layer = nullptr;  // child
};

}  // namespace tarnwick
