// PuzzleLauncher.cpp: the hand-over from a menu screen to a game scene.
#include "screens/PuzzleLauncher.h"

#include "scene/Director.h"
#include "widgets/Navigator.h"
#include "widgets/UiKit.h"

namespace tarnwick {

scene::Scene* PuzzleLauncher::createGameScene(int day) {
  return navigator().gameScene(day);
}

bool PuzzleLauncher::openPuzzle(int day, float fadeSeconds) {
  scene::Scene* game = createGameScene(day);
  if (game == nullptr) return false;
  scene::Director* director = scene::Director::getInstance();
  director->setDepthTest(false);
  director->setProjection(scene::Projection::TwoD);
  return ui::replaceWithFade(game, fadeSeconds);
}

}  // namespace tarnwick
