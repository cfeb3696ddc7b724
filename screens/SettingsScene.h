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
  SettingsLayer* getLayer() const { return layer; }

 public:
  SettingsScene() = default;

 private:
  SettingsLayer* layer = nullptr;  // child
};

}  // namespace tarnwick
