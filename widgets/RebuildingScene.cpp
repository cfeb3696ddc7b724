// RebuildingScene.cpp: the hand-over from the old layer to the new one.
#include "widgets/RebuildingScene.h"

#include "scene/Ref.h"

namespace tarnwick {

// Keeps one layer on show and swaps it for the one the builder returns when the design size
// changes; the base class handles the change after the swap.
RebuildingScene* RebuildingScene::create(scene::Layer* layer, Builder build) {
  if (layer == nullptr) return nullptr;
  RebuildingScene* made = scene::createAutoreleased<RebuildingScene>();
  if (made == nullptr) return nullptr;
  made->layer_ = layer;
  made->build_ = std::move(build);
  made->addChild(layer);
  return made;
}

void RebuildingScene::onDesignSizeChanged(const scene::Size& previousWinSize) {
  if (layer_ != nullptr && build_) {
    // Holds its own reference, so the old layer outlives its removal until the new one is in
    // place.
    const scene::RefPtr<scene::Layer> old(layer_);
    if (scene::Layer* fresh = build_(layer_)) {
      const int z = old->getLocalZOrder();
      removeChild(old.get(), true);
      addChild(fresh, z);
      layer_ = fresh;
    }
  }
  Scene::onDesignSizeChanged(previousWinSize);
}

}  // namespace tarnwick
