// Relayout.h: how a menu screen follows a resize or a rotation: it builds its layer anew for
// the new shape and hands over what the player was doing (tab, scroll place, open pop-up).
#pragma once

#include <string>

#include "scene/Node.h"
#include "scene/ScrollView.h"

namespace tarnwick::ui {

// Where a vertical scroll view stands, as the share of its content above the view's top edge:
// the same rows stay at the top when the content is laid out anew at another size.
struct ScrollPlace {
  bool known = false;
  float shareAbove = 0.0f;
};
ScrollPlace scrollPlaceOf(const scene::ScrollView* view);
void restoreScrollPlace(scene::ScrollView* view, const ScrollPlace& place);

// Puts `fresh` where `old` is (same parent, z-order and tag) and takes `old` off the stage. The
// menu screens' layers are cheap to build and hold no state of their own beyond what their
// scene hands over, so a new shape gets a new layer instead of moving every node by hand.
void swapLayer(scene::Node* old, scene::Node* fresh);

// The first node named `name` under `root` (depth first), or null.
const scene::Node* findNamed(const scene::Node* root, const std::string& name);

}  // namespace tarnwick::ui
