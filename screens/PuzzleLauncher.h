// PuzzleLauncher.h: how the menu screens open a puzzle's game scene.
#pragma once

#include <functional>

#include "scene/Scene.h"

namespace tarnwick {

// Every screen that starts a puzzle (main menu, grid, list) goes through here, so the one call
// into puzzle play lives in one place and tests can see which day was opened without building
// a board. Game thread only.
class PuzzleLauncher {
 public:
  using Factory = std::function<scene::Scene*(int day)>;

  // The game scene of `day` from the installed factory (GameScene::createWithDay unless a test
  // installed another); null when it cannot be built.
  static scene::Scene* createGameScene(int day);
  // Opens `day`: switches the depth test off and the projection to 2D, then replaces the
  // running scene with a cross-fade of `fadeSeconds`. False when no scene could be built.
  static bool openPuzzle(int day, float fadeSeconds);

  // Replaces the factory; an empty one restores the default. Tests only.
  static void setFactoryForTesting(Factory factory);
};

}  // namespace tarnwick
