// RebuildingScene.h: a scene of one layer that a new window shape builds anew, handing over
// what the player was doing.
#pragma once

#include <functional>

#include "scene/Layer.h"
#include "scene/Scene.h"

namespace tarnwick {

// For screens laid out once in init: on a resize or a rotation `build` is called with the layer
// on show and returns a new one laid out for the new shape that has taken over its state (or
// null to keep the old one, e.g. while a worker reports to it). The new layer takes the old
// one's place; the scene itself stays, so the director's stack and transitions are untouched.
// Game thread only.
class RebuildingScene : public scene::Scene {
 public:
  using Builder = std::function<scene::Layer*(scene::Layer* old)>;
  // Null when `layer` is null.
  static RebuildingScene* create(scene::Layer* layer, Builder build);

  scene::Layer* getLayer() const { return layer_; }
  void onDesignSizeChanged(const scene::Size& previousWinSize) override;

 private:
  scene::Layer* layer_ = nullptr;  // child
  Builder build_;
};

}  // namespace tarnwick
