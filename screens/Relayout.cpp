// Relayout.cpp: scroll places and the hand-over of a screen's layer.
#include "screens/Relayout.h"

#include <algorithm>

#include "scene/Ref.h"

namespace tarnwick::ui {

// Records a scroll position as a proportion that survives a new layout, and swaps one node for
// another under the same parent. A screen would take the place from the old view, swap the layers
// and restore the place in the new view.
ScrollPlace scrollPlaceOf(const scene::ScrollView* view) {
  ScrollPlace place;
  if (view == nullptr) return place;
  const float content = view->getContainerSize().height;
  if (content <= 0.0f) return place;
  // With content 1000 high, a lowest offset of -600 and a current offset of -350, the share is 250
  // / 1000 = 0.25.
  place.known = true;
  place.shareAbove =
      std::max(0.0f, view->getContentOffset().y - view->getMinContainerOffset().y) / content;
  return place;
}

void restoreScrollPlace(scene::ScrollView* view, const ScrollPlace& place) {
  if (view == nullptr || !place.known) return;
  const float content = view->getContainerSize().height;
  const scene::Vec2 low = view->getMinContainerOffset();
  const scene::Vec2 high = view->getMaxContainerOffset();
  // At 0.25 of content now 2000 high with a lowest offset of -1600, y becomes -1100; the clamp
  // keeps shorter content within its limits.
  const float y = std::clamp(low.y + place.shareAbove * content, low.y, high.y);
  view->setContentOffset(scene::Vec2(view->getContentOffset().x, y));
}

void swapLayer(scene::Node* old, scene::Node* fresh) {
  if (old == nullptr || fresh == nullptr || old->getParent() == nullptr) return;
  scene::Node* parent = old->getParent();
  // Removal may drop the last reference to `old`, so this one holds it until the function returns.
  const scene::RefPtr<scene::Node> keep(old);
  const int z = old->getLocalZOrder();
  const int tag = old->getTag();
  parent->removeChild(old, true);
  parent->addChild(fresh, z, tag);
}

const scene::Node* findNamed(const scene::Node* root, const std::string& name) {
  if (root == nullptr) return nullptr;
  for (const scene::Node* child : root->getChildren()) {
    if (child->getName() == name) return child;
    if (const scene::Node* below = findNamed(child, name)) return below;
  }
  return nullptr;
}

}  // namespace tarnwick::ui
