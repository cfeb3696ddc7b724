// Scene.h: the root of one screen's node tree, run by the director.
#pragma once

#include "scene/Node.h"

namespace scene {

// A node the size of the window whose position is its lower-left corner. The director runs
// one scene at a time (plus the two sides of a transition). Game thread only.
class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
  // Takes the new window size, then lets the children lay themselves out.
  void onDesignSizeChanged(const Size& previousWinSize) override;

 public:
  Scene() = default;
};

}  // namespace scene
