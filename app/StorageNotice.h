// StorageNotice.h: the pop-up that tells the player, over whatever screen is showing, that the
// game cannot save.
#pragma once

namespace tarnwick {

// Puts a node above every scene (the director's notification node) that asks the settings store
// twice a second for trouble the player has not been told about (platform::settingsProblemToTell)
// and shows it in a pop-up with an OK button; the game goes on under it. Game thread, once,
// after the director has a view.
void watchStorage();

}  // namespace tarnwick
