// UnderlinedLinkItem.h: a text item drawn with an underline so that it reads as a link.
#pragma once

#include "scene/Layer.h"
#include "scene/MenuItem.h"

namespace tarnwick {

// A label item that calls its callback when tapped, with a bar as wide as the item at its
// lower-left corner, in the label's colour at opacity 250, 1 unit high (more for large text).
// Game thread only.
class UnderlinedLinkItem : public scene::MenuItemLabel {
 public:
  // Null when `label` is null.
  static UnderlinedLinkItem* create(scene::Node* label, const Callback& callback);
  bool initWithLink(scene::Node* label, const Callback& callback);

  scene::LayerColor* getUnderline() const { return underline; }

 protected:
  UnderlinedLinkItem() = default;

 private:
  scene::LayerColor* underline = nullptr;  // child
};

}  // namespace tarnwick
