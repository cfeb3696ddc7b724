// DesktopServices.cpp: the desktop start-up and shut-down order of the platform services.
#include "platform/DesktopServices.h"

#include "platform/DataDir.h"
#include "platform/DesktopHost.h"
#include "platform/DeviceInfo.h"
#include "platform/DisplayProbe.h"
#include "platform/Log.h"
#include "platform/SoundEffects.h"
#include "platform/WriteTraceStore.h"

namespace platform {

// Brings the platform services up and takes them down again. The save folder is settled first,
// because the settings file and host.conf are both read from it. A folder held by another copy
// ends start-up before anything is installed, while other folder problems are only logged.
DesktopServices startDesktopServices(int argc, const char* const* argv, HttpClient::Poster poster) {
  DesktopServices started;
  started.dataDir = resolveDataDir(dataDirArgument(argc, argv));
  std::string folderError;
  if (!ensureDataDir(started.dataDir, folderError)) {
    logLine("save folder: " + folderError);
  } else if (bool otherCopy = false; !lockDataDir(started.dataDir, otherCopy, folderError)) {
    if (otherCopy) {
      started.folderInUse = true;
      return started;
    }
    logLine("save folder: " + folderError);
  }

  OpenedSettings opened = openSqliteSettingsStore(started.dataDir / "settings.db");
  started.settings = opened.outcome;
  // A problem is only recorded for the caller; the store that came back is installed either way.
  if (opened.outcome != OpenedSettings::Outcome::opened) {
    started.settingsProblem = opened.error;
    if (!opened.movedTo.empty()) started.settingsProblem += "; kept as " + opened.movedTo.string();
  }
  installSettings(traceSettingsWritesIfAsked(std::move(opened.store)));

  installHost(makeDesktopHost(started.dataDir));
  installHttpClient(std::make_unique<HttpClient>(std::move(poster)));

  DisplayFacts display = probeDisplay();
  setDotsPerInch(display.dpi);
  // A usable area of 1920 x 1080 gives a frame of 546 x 972.
  setFrameSize(portraitFrameFor(display));
  return started;
}

void stopDesktopServices() {
  installHttpClient(nullptr);
  closeSoundEffects();
  installSettings(nullptr);
  installHost(nullptr);
}

}  // namespace platform
