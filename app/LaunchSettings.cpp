// LaunchSettings.cpp: the launch count, the one-time coin grant, skin and sound at start-up.
#include "app/LaunchSettings.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

namespace tarnwick {

void seedSkinAtLaunch() {
  keys::AorBskin.set("A");
}

void seedCountersAtLaunch() {
  keys::GameStartCount.increment();
  if (!keys::FirstRunForCoins.get()) {
    keys::CoinsAtStart.set(100);
    keys::FirstRunForCoins.set(true);
  }
}

void seedSoundAtLaunch() {
  // The player's choice in the settings holds; a new installation starts with sound on.
  if (!platform::settings().contains(keys::Sound.name)) keys::Sound.set(true);
}

}  // namespace tarnwick
