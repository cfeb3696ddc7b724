// PuzzleLauncher.h: how the menu screens open a puzzle's game scene.
#pragma once

#include "scene/Scene.h"

namespace tarnwick {

// Every screen that starts a puzzle (main menu, grid, list) goes through here; the scene itself
// comes from the installed navigator. Game thread only.
class PuzzleLauncher {
 public:
  // The game scene of `day` from the navigator; null when it cannot be built (the request is
  // then logged and the screen stays).
  static scene::Scene* createGameScene(int day);
  // Opens `day`: switches the depth test off and the projection to 2D, then replaces the
  // running scene with a cross-fade of `fadeSeconds`. False when no scene could be built.
  static bool openPuzzle(int day, float fadeSeconds);
};

}  // namespace tarnwick
