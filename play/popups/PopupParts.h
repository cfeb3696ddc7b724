// PopupParts.h: what the board's pop-ups are built from: their button menu, labels, caption
// colours.
#pragma once

#include <string>
#include <vector>

#include "scene/Color.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

namespace tarnwick::popups {

// A menu at the pop-up's origin holding `items`, so item positions are pop-up coordinates. It is
// asked before the shield under the pop-up, which keeps every other touch from the board.
scene::Menu* popupMenu(scene::Sprite* popup, const std::vector<scene::MenuItem*>& items);
// A label scaled by "LargeFont" at (x, y) of `parent`.
scene::Label* addLabel(scene::Node* parent, const std::string& text, const char* font, float size,
                       const scene::Color3B& colour, float x, float y, int z = 5);
void setCaptionColour(scene::MenuItem* item, const scene::Color3B& colour);

}  // namespace tarnwick::popups
