// PlaceholderMenuScene.h: a stand-in main menu used until screens/ provides the real one.
#pragma once

#include "scene/Scene.h"

namespace tarnwick {

// A plain screen with the game's name and the state of the collection (opened, solved, locked
// and the coin balance), so a start-up can be seen to have worked. Built on entering the stage,
// because the collection is loaded only after the splash created this scene.
// Game thread only.
class PlaceholderMenuScene : public scene::Scene {
 public:
  static PlaceholderMenuScene* create();
  bool init() override;
  void onEnter() override;

 protected:
  PlaceholderMenuScene() = default;

 private:
  bool built = false;
};

}  // namespace tarnwick
