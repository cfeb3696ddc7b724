// LayoutProbe.h: what a player can touch on a screen, read from its node tree, and the checks
// that every such thing lies inside the visible frame and that no two of them overlap.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "play/FieldInBoard.h"
#include "scene/ControlSwitch.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/ScrollView.h"

namespace tarnwick::testing {

struct Touchable {
  const scene::Node* node = nullptr;
  scene::Rect box;  // world points; the part a scroll view shows
  std::string what;
};

inline std::string describe(const scene::Node* node) {
  std::string what = node->getName();
  if (auto* item = dynamic_cast<const scene::MenuItem*>(node)) {
    if (what.empty()) what = "menu item tag " + std::to_string(item->getTag());
  } else if (dynamic_cast<const FieldInBoard*>(node)) {
    auto* field = static_cast<const FieldInBoard*>(node);
    what = "square " + std::to_string(field->getTag());
  } else if (what.empty()) {
    what = "switch";
  }
  return what;
}

inline scene::Rect intersection(const scene::Rect& a, const scene::Rect& b) {
  const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
  const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
  if (x1 <= x0 || y1 <= y0) return scene::Rect();
  return scene::Rect(x0, y0, x1 - x0, y1 - y0);
}

// The enabled, visible things under `node` a touch can act on: menu items (in enabled menus),
// switches, and the board's squares when `squares` is set. Inside a scroll view only the part
// it shows counts; the scroll views themselves go into `views`.
inline void collectTouchables(const scene::Node* node, bool squares, const scene::Rect* clip,
                              std::vector<Touchable>& out, std::vector<Touchable>* views) {
  if (!node->isVisible()) return;
  if (auto* menu = dynamic_cast<const scene::Menu*>(node); menu && !menu->isEnabled()) return;
  scene::Rect shown;
  bool touchable = false;
  if (auto* item = dynamic_cast<const scene::MenuItem*>(node)) {
    touchable = item->isEnabled();
  } else if (auto* control = dynamic_cast<const scene::ControlSwitch*>(node)) {
    touchable = control->isEnabled();
  } else if (dynamic_cast<const FieldInBoard*>(node)) {
    touchable = squares;
  }
  const scene::Rect* inner = clip;
  if (auto* label = dynamic_cast<const scene::Label*>(node);
      label && views && !clip && !label->getString().empty()) {
    views->push_back({node, label->getBoundingBoxInWorld(),
                      "text \"" + label->getString().substr(0, 24) + "\""});
  }
  if (auto* view = dynamic_cast<const scene::ScrollView*>(node)) {
    const scene::Rect box = view->getBoundingBoxInWorld();
    shown = clip ? intersection(box, *clip) : box;
    if (views && !clip) views->push_back({node, box, "scroll view"});
    inner = &shown;
  }
  if (touchable) {
    scene::Rect box = node->getBoundingBoxInWorld();
    if (clip) box = intersection(box, *clip);
    if (box.size.width > 0 && box.size.height > 0) out.push_back({node, box, describe(node)});
    if (dynamic_cast<const scene::MenuItem*>(node)) return;  // an item's pictures are the item
  }
  for (const scene::Node* child : node->getChildren())
    collectTouchables(child, squares, inner, out, views);
}

// Every touchable thing, every scroll view and every text outside scroll views lies inside
// the visible frame, no two touchable things overlap, and the
// `required` names are among them. Returns what was found, for further checks.
inline std::vector<Touchable> expectPlayableLayout(const scene::Node* root, bool squares,
                                                   const std::vector<std::string>& required = {}) {
  std::vector<Touchable> found;
  std::vector<Touchable> views;
  collectTouchables(root, squares, nullptr, found, &views);
  const scene::Rect frame = scene::Director::getInstance()->getVisibleRect();
  constexpr float kSlack = 0.5f;
  auto inside = [&](const scene::Rect& box) {
    return box.getMinX() >= frame.getMinX() - kSlack && box.getMinY() >= frame.getMinY() - kSlack &&
           box.getMaxX() <= frame.getMaxX() + kSlack && box.getMaxY() <= frame.getMaxY() + kSlack;
  };
  auto text = [](const scene::Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.getMinX())) + ", " +
           std::to_string(static_cast<int>(r.getMinY())) + ") to (" +
           std::to_string(static_cast<int>(r.getMaxX())) + ", " +
           std::to_string(static_cast<int>(r.getMaxY())) + ")";
  };
  for (const Touchable& t : found) {
    EXPECT_TRUE(inside(t.box)) << t.what << " at " << text(t.box) << " leaves the frame "
                               << text(frame);
  }
  for (const Touchable& v : views) {
    EXPECT_TRUE(inside(v.box)) << v.what << " at " << text(v.box) << " leaves the frame "
                               << text(frame);
  }
  // The puzzle list's rows are a touch area under their own buttons, on purpose.
  auto underlay = [](const Touchable& t) { return t.what == "row"; };
  for (std::size_t i = 0; i < found.size(); ++i) {
    for (std::size_t j = i + 1; j < found.size(); ++j) {
      if (underlay(found[i]) != underlay(found[j])) continue;
      const scene::Rect both = intersection(found[i].box, found[j].box);
      EXPECT_FALSE(both.size.width > kSlack && both.size.height > kSlack)
          << found[i].what << " " << text(found[i].box) << " overlaps " << found[j].what << " "
          << text(found[j].box);
    }
  }
  for (const std::string& name : required) {
    const bool present =
        std::any_of(found.begin(), found.end(), [&](const Touchable& t) { return t.what == name; });
    EXPECT_TRUE(present) << name << " is not on show";
  }
  return found;
}

}  // namespace tarnwick::testing
