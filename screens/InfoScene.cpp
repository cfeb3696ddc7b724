// InfoScene.cpp: the info screen's one layer.
#include "screens/InfoScene.h"
#include "screens/Relayout.h"

namespace tarnwick {

// Builds the scene's one layer and swaps in a new one when the design size changes, keeping the
// tab and scroll place; the old layer stays if that fails.
InfoScene* InfoScene::create() {
  return scene::createAutoreleased<InfoScene>();
}

bool InfoScene::init() {
  if (!Scene::init()) return false;
  layer = InfoLayer::create();
  if (layer == nullptr) return false;
  addChild(layer);
  return true;
}

void InfoScene::onDesignSizeChanged(const scene::Size& previousWinSize) {
  if (layer != nullptr) {
    const bool about = layer->getSelectedTab() == InfoLayer::kAboutTab;
    const ui::ScrollPlace place = ui::scrollPlaceOf(layer->getScrollView());
    if (InfoLayer* fresh = InfoLayer::create()) {
      // Both tabs share a scroll view, so the content must be in before its place is restored.
      if (about) fresh->rightRadioBtnCallback(nullptr);
      ui::restoreScrollPlace(fresh->getScrollView(), place);
      ui::swapLayer(layer, fresh);
      layer = fresh;
    }
  }
  Scene::onDesignSizeChanged(previousWinSize);
}

}  // namespace tarnwick
