// PuzzleLauncher.cpp: the game scene factory and the hand-over to it.
#include "screens/PuzzleLauncher.h"

#include <string>

#include "platform/Log.h"
#include "scene/Director.h"
#include "screens/ScreenSupport.h"

namespace tarnwick {
namespace {

// Without an installed factory a puzzle cannot be opened: the request is logged and dropped,
// leaving the player on the screen they tapped.
scene::Scene* defaultGameScene(int day) {
  platform::logLine("screens: no game scene for puzzle " + std::to_string(day));
  return nullptr;
}

PuzzleLauncher::Factory& factory() {
  static PuzzleLauncher::Factory installed = defaultGameScene;
  return installed;
}

}  // namespace

scene::Scene* PuzzleLauncher::createGameScene(int day) { return factory()(day); }

bool PuzzleLauncher::openPuzzle(int day, float fadeSeconds) {
  scene::Scene* game = createGameScene(day);
  if (game == nullptr) return false;
  scene::Director* director = scene::Director::getInstance();
  director->setDepthTest(false);
  director->setProjection(scene::Projection::TwoD);
  return ui::replaceWithFade(game, fadeSeconds);
}

void PuzzleLauncher::setFactory(Factory replacement) {
  factory() = replacement ? std::move(replacement) : Factory(defaultGameScene);
}

}  // namespace tarnwick
