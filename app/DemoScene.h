// DemoScene.h: a small scene that shows the 2D layer at work, and the application that runs it.
#pragma once

#include "scene/Application.h"
#include "scene/Scene.h"

namespace tarnwick {

// Sprites on generated textures, a rotated label, a colour layer at half opacity, running
// actions and a button that answers touches: everything the 2D layer draws, in one screen.
class DemoScene : public scene::Scene {
 public:
  static DemoScene* create();
  bool init() override;

 private:
  void spinBtnCallback(scene::Ref* sender);
  scene::Node* board_ = nullptr;
};

// Portrait 768 x 1024 design with the fixed-height policy, the demo as the first scene.
class DemoApplication : public scene::Application {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationScreenSizeChanged(int width, int height) override;
};

}  // namespace tarnwick
