// PuzzleLauncher.h: how the menu screens open a puzzle's game scene.
#pragma once

#include <functional>

#include "scene/Scene.h"

namespace tarnwick {

// Every screen that starts a puzzle (main menu, grid, list) goes through here. Puzzle play sits
// above the screens in the build (its pop-ups use the screens' widgets), so the application
// installs the factory that builds a GameScene; tests install one that records the day.
// Game thread only.
class PuzzleLauncher {
 public:
  using Factory = std::function<scene::Scene*(int day)>;

  // The game scene of `day` from the installed factory; null when it cannot be built or no
  // factory is installed (the request is then logged and the screen stays).
  static scene::Scene* createGameScene(int day);
  // Opens `day`: switches the depth test off and the projection to 2D, then replaces the
  // running scene with a cross-fade of `fadeSeconds`. False when no scene could be built.
  static bool openPuzzle(int day, float fadeSeconds);

  // Installs the factory (the application: GameScene::createWithDay); an empty one removes it.
  static void setFactory(Factory factory);
};

}  // namespace tarnwick
