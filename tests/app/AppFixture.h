// AppFixture.h: a headless launch set-up: a fresh SQLite store, a recording renderer, the built
// resources, a recording host and a director with a 720 x 1280 view.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Host.h"
#include "scene/Director.h"
#include "scene/FileUtils.h"
#include "scene/GameThread.h"
#include "scene/RecordingRenderer.h"
#include "scene/Scene.h"
#include "state/ResourceManager.h"
#include "tests/TestFolders.h"
#include "tests/puzzle/FreshStore.h"

namespace tarnwick::testing {

// Records the status-bar codes; every other service is absent, as on a host without them.
class RecordingHost final : public platform::NullHost {
 public:
  explicit RecordingHost(std::vector<int>* statusBarCodes) : codes(statusBarCodes) {}
  void androidShowStatusBar(int code) override { codes->push_back(code); }

 private:
  std::vector<int>* codes;
};

class AppFixture : public FreshStore {
 protected:
  void SetUp() override {
    FreshStore::SetUp();
    scene::Director* director = scene::Director::getInstance();
    director->reset();
    director->setRenderer(&renderer);
    director->setFrameSize(720, 1280);
    platform::installHost(std::make_unique<RecordingHost>(&statusBarCodes));
    resetLookup();
  }

  void TearDown() override {
    scene::Director* director = scene::Director::getInstance();
    director->reset();
    scene::drainGameThreadQueue();
    director->setRenderer(nullptr);
    ResourceManager::destroyInstance();
    platform::installHost(platform::makeNullHost());
    FreshStore::TearDown();
  }

  // The lookup as the runner leaves it before launch: just the built resources folder.
  static void resetLookup() {
    std::string root = testing::buildFolderText() + "/resources/";
    scene::FileUtils* files = scene::FileUtils::getInstance();
    files->setDefaultResourceRootPath(root);
    files->setSearchResolutionsOrder({});
  }

  // Runs frames of `dt` seconds until `done` or `limit` seconds of game time; returns the game
  // time it took, or -1 when `done` never held.
  template <typename Done>
  float runUntil(Done done, float limit, float dt = 1.0f / 60.0f) {
    scene::Director* director = scene::Director::getInstance();
    float elapsed = 0.0f;
    while (elapsed <= limit) {
      if (done()) return elapsed;
      // Workers (the texture cache's) are real threads: give them real time between frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      director->mainLoop(dt);
      elapsed += dt;
    }
    return done() ? elapsed : -1.0f;
  }

  scene::RecordingRenderer renderer;
  std::vector<int> statusBarCodes;
};

}  // namespace tarnwick::testing
