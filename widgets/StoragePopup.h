// StoragePopup.h: the pop-up that tells the player, in their language, that progress cannot be
// saved.
#pragma once

#include <string>

#include "scene/Sprite.h"

namespace tarnwick::ui {

// A pop-up frame centred on the visible area (with its modal shield) saying that progress
// cannot be saved ("STRING_CANNOT_SAVE"), the store's own words for the cause in small type
// below (shrunk to the frame's width: they hold a folder's path), and an OK button named
// "STRING_OK_BTN_LABEL" that clicks and removes the frame. The frame is named `name`; null
// when the picture is missing.
scene::Sprite* makeStoragePopup(const std::string& problem, const std::string& name);

}  // namespace tarnwick::ui
