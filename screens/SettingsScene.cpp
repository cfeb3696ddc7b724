// SettingsScene.cpp: the settings screen's one layer.
#include "screens/SettingsScene.h"
#include "puzzle/Puzzle.h"
#include "screens/Relayout.h"
#include "state/ResourceManager.h"
#include "widgets/ActivityIndicator.h"

namespace tarnwick {

SettingsScene* SettingsScene::create() {
  return scene::createAutoreleased<SettingsScene>();
}

bool SettingsScene::init() {
  if (!Scene::init()) return false;
  layer = SettingsLayer::create();
  if (layer == nullptr) return false;
  addChild(layer, 0);
  return true;
}

void SettingsScene::onDesignSizeChanged(const scene::Size& previousWinSize) {
  // While the progress reset runs its worker reports to this layer: it stays as it is.
  const bool resetting =
      layer != nullptr && layer->getIndicator() != nullptr && layer->getIndicator()->isAnimating();
  if (layer != nullptr && !resetting) {
    scene::Sprite* popup = layer->getPopup();
    const int inProgressDay = popup != nullptr ? popup->getTag() : 0;
    const bool resetAsked = popup != nullptr && inProgressDay <= 0;
    scene::ControlSwitch* mode = layer->getSwitch(SettingsLayer::kModeRow);
    const bool modeOn = mode != nullptr && mode->isOn();
    if (SettingsLayer* fresh = SettingsLayer::create()) {
      if (resetAsked) {
        fresh->showResetPopup();
        if (scene::ControlSwitch* reset = fresh->getSwitch(SettingsLayer::kResetRow))
          reset->setOn(true);
      }
      if (Puzzle* puzzle = inProgressDay > 0
                               ? ResourceManager::getInstance()->getPuzzle(inProgressDay)
                               : nullptr) {
        // The switch the player turned stays turned while the question is open.
        fresh->showGameInProgress(puzzle);
        if (scene::ControlSwitch* freshMode = fresh->getSwitch(SettingsLayer::kModeRow))
          freshMode->setOn(modeOn);
      }
      ui::swapLayer(layer, fresh);
      layer = fresh;
    }
  }
  Scene::onDesignSizeChanged(previousWinSize);
}

}  // namespace tarnwick
