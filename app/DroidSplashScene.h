// DroidSplashScene.h: the first scene: the splash picture, then the switch to the main menu.
#pragma once

#include <mutex>

#include "scene/Ref.h"
#include "scene/Scene.h"

namespace tarnwick {

// Shows "launchscreen_quillfern.png" centred on the visible area. A worker thread asks for a
// 0.5 s tick; the request runs on the game thread (the scheduler is not thread-safe). On that
// tick the scene creates the main menu scene and asks the director to replace itself with it,
// without a transition. While it leaves the stage it loads the puzzle collection, opens days
// 1..5 on the first run and preloads the design pictures, so the menu scene is constructed
// before the collection exists but enters only after it is loaded.
//
// States: initialised (sprite shown, worker started), waiting (tick requested), switching (menu
// created, replacement requested), leaving (collection loaded), destroyed.
// Game thread only, except ThreadFunction.
class DroidSplashScene : public scene::Scene {
 public:
  // Null when initialisation fails.
  static DroidSplashScene* create();
  bool init() override;

  // Starts the worker (detached; it holds a reference on the scene until its request has run
  // on the game thread, so the scene cannot die under it).
  void CreateThread();
  // The worker's body: under `mutex`, posts the tick request to the game thread.
  static void* ThreadFunction(void* splash);

  void onExit() override;

  // Serialises splash workers' requests (process-wide).
  static std::mutex mutex;

  // Seconds from the worker's request to the switch.
  static constexpr float kSplashSeconds = 0.5f;

 protected:
  DroidSplashScene() = default;

 private:
  void requestTick();
  void splashTick(float dt);

  scene::Size visibleSize;
  scene::Vec2 visibleOrigin;
  scene::Node* splash = nullptr;           // child, owned by the scene graph
  scene::RefPtr<scene::Scene> nextScene;  // the main menu, once created
  bool switching = false;
};

}  // namespace tarnwick
