// HighscoreScene.cpp: the highscores screen's one layer.
#include "screens/HighscoreScene.h"
#include "screens/Relayout.h"

namespace tarnwick {

// Builds the scene's one layer and, when the design size changes, replaces it with a new one on
// the same tab at the same scroll place. If no new layer can be built, the old one stays.
HighscoreScene* HighscoreScene::create() {
  return scene::createAutoreleased<HighscoreScene>();
}

bool HighscoreScene::init() {
  if (!Scene::init()) return false;
  layer = HighscoreLayer::create();
  if (layer == nullptr) return false;
  addChild(layer);
  return true;
}

void HighscoreScene::onDesignSizeChanged(const scene::Size& previousWinSize) {
  if (layer != nullptr) {
    const bool achievements = layer->getSelectedTab() == HighscoreLayer::kAchievementsTab;
    const ui::ScrollPlace place =
        ui::scrollPlaceOf(achievements ? layer->getAchievementView() : layer->getHighscoreView());
    if (HighscoreLayer* fresh = HighscoreLayer::create()) {
      // The tab is chosen before the scroll place is restored, so that the place goes to the list
      // now on show.
      if (achievements) fresh->rightRadioBtnCallback(nullptr);
      ui::restoreScrollPlace(achievements ? fresh->getAchievementView() : fresh->getHighscoreView(),
                             place);
      ui::swapLayer(layer, fresh);
      layer = fresh;
    }
  }
  Scene::onDesignSizeChanged(previousWinSize);
}

}  // namespace tarnwick
