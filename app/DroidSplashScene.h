// DroidSplashScene.h: the first scene: the splash picture, then the switch to the main menu.
#pragma once

#include "scene/Ref.h"
#include "scene/Scene.h"

namespace tarnwick {

// Shows "launchscreen_quillfern.png" centred on the visible area and asks for a 0.5 s tick at
// once, while the texture cache's worker decodes the main menu's pictures. On that tick the
// scene creates the main menu scene and asks the director to replace itself with it, without a
// transition. While it leaves the stage it loads the puzzle collection, opens days 1..5 on the
// first run and loads the sprite sheets, so the menu scene is constructed before the collection
// exists but enters only after it is loaded; the next screens' pictures then warm up.
//
// States: initialised (sprite shown, tick requested, menu pictures warming), switching (menu
// created, replacement requested), leaving (collection loaded), destroyed.
// Game thread only.
class DroidSplashScene : public scene::Scene {
 public:
  // Null when initialisation fails.
  static DroidSplashScene* create();
  bool init() override;

  void onExit() override;

  // Seconds from the splash's start to the switch.
  static constexpr float kSplashSeconds = 0.5f;

 protected:
  DroidSplashScene() = default;

 private:
  void requestTick();
  void splashTick(float dt);

  scene::Size visibleSize;
  scene::Vec2 visibleOrigin;
  scene::Node* splash = nullptr;          // child, owned by the scene graph
  scene::RefPtr<scene::Scene> nextScene;  // the main menu, once created
  bool switching = false;
};

}  // namespace tarnwick
