// DesktopServices.h: starts and stops every platform service of the desktop build in one place.
#pragma once

#include <filesystem>
#include <string>

#include "platform/HttpClient.h"
#include "platform/SqliteSettingsStore.h"

namespace platform {

// What start-up found. When `settingsProblem` is not empty the saved progress could not be used
// (see OpenedSettings), and the game should say so once.
struct DesktopServices {
  std::filesystem::path dataDir;
  OpenedSettings::Outcome settings = OpenedSettings::Outcome::opened;
  std::string settingsProblem;
  // Another copy of the game holds the save folder: nothing was opened or installed, and the
  // caller should say so and stop.
  bool folderInUse = false;
};

// In this order: resolves and creates the save folder (--data-dir in argv, TARNWICK_DATA_DIR,
// XDG; see DataDir.h), opens its "settings.db" and installs it as settings(), installs the
// desktop host with the folder's host.conf as host(), installs an HTTP client that delivers
// through `poster` as httpClient(), and sets dotsPerInch() and frameSize() from the display.
// Never fails: without a usable folder the settings live in memory for this run. A folder
// another copy of the game holds (see lockDataDir) is left alone: `folderInUse`, nothing else. The
// caller then sets the host's account listener and calls host().start(). Game thread, once, before
// any scene.
DesktopServices startDesktopServices(int argc, const char* const* argv, HttpClient::Poster poster);

// Shuts the HTTP client down, closes the sound device and the settings file (settings() and
// host() fall back to their in-memory and service-less defaults). Call before the scheduler that
// the poster feeds is gone.
void stopDesktopServices();

}  // namespace platform
