// FocusRing.h: the outline round the button the keyboard's Enter would press.
#pragma once

#include "scene/Node.h"

namespace tarnwick::ui {

inline constexpr const char* kFocusRingName = "focus-ring";

// An empty ring named kFocusRingName, not yet on any button.
scene::Node* makeFocusRing();

// Moves `ring` onto `item`: it leaves its old button, takes `item`'s own box (a few points wide
// on screen however the button is scaled) and is drawn over it as its child. A null item only
// takes it off.
void placeFocusRing(scene::Node* ring, scene::Node* item);

}  // namespace tarnwick::ui
