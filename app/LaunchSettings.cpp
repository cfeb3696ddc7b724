// LaunchSettings.cpp: the launch count, the one-time coin grant, skin and sound at start-up.
#include "app/LaunchSettings.h"

#include "platform/SettingsKeys.h"

namespace tarnwick {

void seedSkinAtLaunch() { keys::AorBskin.set("A"); }

void seedCountersAtLaunch() {
  keys::GameStartCount.set(keys::GameStartCount.get() + 1);
  if (!keys::FirstRunForCoins.get()) {
    keys::CoinsAtStart.set(100);
    keys::FirstRunForCoins.set(true);
  }
}

void seedSoundAtLaunch() { keys::Sound.set(false); }

}  // namespace tarnwick
