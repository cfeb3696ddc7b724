// HostedGame.cpp: start, restore, frames and input as the Java host delivers them.
#include "app/bridge/HostedGame.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/GameApplication.h"
#include "app/ResourceRoot.h"
#include "app/bridge/JniHost.h"
#include "platform/DataDir.h"
#include "platform/DeviceInfo.h"
#include "platform/Host.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/SqliteSettingsStore.h"
#include "scene/Director.h"
#include "scene/FileUtils.h"
#include "scene/GameThread.h"
#include "scene/NotificationCenter.h"
#include "scene/TextureCache.h"

namespace tarnwick {
namespace {

using Clock = std::chrono::steady_clock;

// Game thread only, like everything the application object touches.
std::unique_ptr<GameApplication> application;
std::optional<Clock::time_point> lastFrame;

// The file this code was loaded from: the shared library when the host loaded it, the program
// when it is linked in. The resource root is looked for next to it.
std::filesystem::path loadedFrom() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&HostedGame::startRenderer), &info) != 0 && info.dli_fname) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::filesystem::path(info.dli_fname) : path;
  }
  return executablePath("");
}

// The settings store in the save folder (TARNWICK_DATA_DIR, else the XDG data folder), the
// HTTP client answering on the game thread, and the Java host.
void startServices() {
  std::filesystem::path dataDir = platform::resolveDataDir("");
  std::string folderError;
  if (!platform::ensureDataDir(dataDir, folderError))
    platform::logLine("save folder: " + folderError);
  platform::OpenedSettings opened = platform::openSqliteSettingsStore(dataDir / "settings.db");
  if (opened.outcome != platform::OpenedSettings::Outcome::opened) {
    platform::logLine("settings: " + opened.error);
  }
  platform::installSettings(std::move(opened.store));
  platform::installHttpClient(
      std::make_unique<platform::HttpClient>(scene::performFunctionInGameThread));
  platform::installHost(makeJniHost());
}

void stopServices() {
  platform::installHttpClient(nullptr);
  platform::installSettings(nullptr);
  platform::installHost(nullptr);
}

scene::Vec2 toDesign(float x, float y) {
  return scene::Director::getInstance()->convertToDesign(x, y);
}

}  // namespace

bool HostedGame::startRenderer(int width, int height) {
  scene::setGameThread();
  scene::Director* director = scene::Director::getInstance();
  // The view and the application appear together here; after shutDown the view stays but the
  // application is gone, and the next start is a first one again.
  if (application) {
    restoreGraphicsState();
    return false;
  }
  startServices();
  // The launch sequence builds its search paths on top of this root.
  scene::FileUtils::getInstance()->setDefaultResourceRootPath(
      resolveResourceRoot(loadedFrom()).string());
  platform::setFrameSize({width, height});
  director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
  if (!director->getRenderer())
    platform::logLine("bridge: no renderer installed, nothing is drawn");
  lastFrame.reset();
  application = std::make_unique<GameApplication>();
  if (!application->applicationDidFinishLaunching()) platform::logLine("bridge: launch failed");
  return true;
}

void HostedGame::restoreGraphicsState() {
  scene::Director* director = scene::Director::getInstance();
  std::size_t reloaded = scene::TextureCache::getInstance()->reloadAllTextures();
  platform::logLine("bridge: drawing context re-created, " + std::to_string(reloaded) +
                    " textures reloaded");
  scene::NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
  director->setDepthTest(false);
  director->setProjection(scene::Projection::TwoD);
}

void HostedGame::drawFrame() {
  scene::Director* director = scene::Director::getInstance();
  if (!application || !director->isAnimating()) return;
  Clock::time_point now = Clock::now();
  float dt = 1.0f / 60.0f;
  if (lastFrame) {
    dt = std::min(std::chrono::duration<float>(now - *lastFrame).count(), 0.1f);
  }
  lastFrame = now;
  director->mainLoop(dt);
}

void HostedGame::enterBackground() {
  if (application) application->applicationDidEnterBackground();
}

void HostedGame::enterForeground() {
  if (!application) return;
  // The time spent in the background is no frame time.
  lastFrame.reset();
  application->applicationWillEnterForeground();
}

void HostedGame::surfaceSizeChanged(int width, int height) {
  if (!application) return;
  platform::setFrameSize({width, height});
  application->applicationScreenSizeChanged(width, height);
}

void HostedGame::touchBegan(int id, float x, float y) {
  if (application)
    scene::Director::getInstance()->getTouchDispatcher()->touchBegan(id, toDesign(x, y));
}

void HostedGame::touchMoved(int id, float x, float y) {
  if (application)
    scene::Director::getInstance()->getTouchDispatcher()->touchMoved(id, toDesign(x, y));
}

void HostedGame::touchEnded(int id, float x, float y) {
  if (application)
    scene::Director::getInstance()->getTouchDispatcher()->touchEnded(id, toDesign(x, y));
}

void HostedGame::touchCancelled(int id, float x, float y) {
  if (application) {
    scene::Director::getInstance()->getTouchDispatcher()->touchCancelled(id, toDesign(x, y));
  }
}

bool HostedGame::backKey() {
  if (!application) return false;
  return scene::Director::getInstance()->getBackKeyDispatcher()->dispatchBackKey();
}

bool HostedGame::isStarted() {
  return application != nullptr;
}

void HostedGame::shutDown() {
  scene::Director* director = scene::Director::getInstance();
  director->reset();
  application.reset();
  stopServices();
  lastFrame.reset();
}

}  // namespace tarnwick
