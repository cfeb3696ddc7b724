// ScreensBench.cpp: figures of the menu screens, printed: the time to build and show each
// screen, and frame times while the puzzle grid scrolls, drawn offscreen with SDL at 768 x 1024.
// Run: build/tests/screens_bench [repeats].
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/SettingsKeys.h"
#include "platform/SqliteSettingsStore.h"
#include "platform/sdl/SdlRenderer.h"
#include "scene/Director.h"
#include "scene/FileUtils.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"
#include "screens/HighscoreScene.h"
#include "screens/InfoScene.h"
#include "screens/LevelSelectScene.h"
#include "screens/MenuScene.h"
#include "screens/NewLevelSelectScene.h"
#include "screens/SettingsScene.h"
#include "state/ResourceManager.h"

namespace {

using Clock = std::chrono::steady_clock;
// The game time given to each frame. It is fixed, so animations advance equally on fast and slow
// machines, while durations are read from Clock.
constexpr float kFrame = 1.0f / 60.0f;

double millisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the frames back to back without waiting for real time to pass.
void frames(int n) {
  for (int i = 0; i < n; ++i) scene::Director::getInstance()->mainLoop(kFrame);
}

struct Figures {
  double median = 0;
  double worst = 0;
};

// Takes the samples by value, so sorting leaves the caller's order alone. For an even count the
// upper middle is used: of 20 samples, index 10, the eleventh. An empty list gives zeros.
Figures summarise(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  if (samples.empty()) return {};
  return {samples[samples.size() / 2], samples.back()};
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, and max raises that to 1, so at least one sample
  // is taken.
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const char* build = std::getenv("TARNWICK_BUILD_DIR");
  // Without the variable the path is worked out from the program's own: build/tests/screens_bench,
  // two levels up, gives build, then build/resources.
  const std::filesystem::path root =
      build != nullptr ? std::filesystem::path(build) / "resources"
                       : std::filesystem::path(argv[0]).parent_path().parent_path() / "resources";
  // The process id keeps two runs at the same time from sharing a save file.
  const std::filesystem::path save = std::filesystem::temp_directory_path() /
                                     ("tarnwick-screens-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(save);
  platform::OpenedSettings opened = platform::openSqliteSettingsStore(save / "settings.db");
  if (opened.store == nullptr) return 1;
  platform::installSettings(std::move(opened.store));

  scene::FileUtils::getInstance()->setDefaultResourceRootPath(root.string() + "/");
  scene::FileUtils::getInstance()->setSearchResolutionsOrder(
      {"768x1024/wood/", "768x1024/othello/", "768x1024/"});
  std::unique_ptr<platform::SdlRenderer> renderer =
      platform::SdlRenderer::createOffscreen(768, 1024);
  if (renderer == nullptr) {
    std::fprintf(stderr, "screens_bench: no offscreen renderer\n");
    return 1;
  }
  scene::Director* director = scene::Director::getInstance();
  director->setRenderer(renderer.get());
  director->setFrameSize(768, 1024);
  director->setDesignResolutionSize(768, 1024, scene::ResolutionPolicy::FixedHeight);
  tarnwick::keys::AorBskin.set("A");
  tarnwick::ResourceManager* manager = tarnwick::ResourceManager::getInstance();
  manager->loadPuzzles();
  manager->setOpenedFirst5Puzzles();
  manager->loadResources();
  // The origin is the present moment, so no full day has passed and the menu's catch-up has no
  // puzzles to open during the measurements.
  manager->setFirstStartTime();

  struct Screen {
    const char* name;
    // A factory and not a finished scene, because every repeat needs a new one and building it is
    // part of what is timed.
    std::function<scene::Scene*()> make;
  };
  const Screen screens[] = {
      {"main menu", [] { return tarnwick::MenuScene::create(); }},
      {"puzzle grid", [] { return tarnwick::NewLevelSelectScene::create(); }},
      {"highscores", [] { return tarnwick::HighscoreScene::create(); }},
      {"settings", [] { return tarnwick::SettingsScene::create(); }},
      {"info", [] { return tarnwick::InfoScene::create(); }},
      {"puzzle list", [] { return tarnwick::LevelSelectScene::create(); }},
  };
  std::printf("screen build + first frame, ms (median / worst of %d)\n", repeats);
  for (const Screen& screen : screens) {
    std::vector<double> samples;
    for (int i = 0; i < repeats; ++i) {
      const Clock::time_point start = Clock::now();
      director->replaceScene(screen.make());
      frames(1);
      samples.push_back(millisSince(start));
      // These frames are left out of the sample; they let the new scene settle before the next one
      // is timed.
      frames(2);
    }
    const Figures f = summarise(samples);
    std::printf("  %-12s %7.2f / %7.2f\n", screen.name, f.median, f.worst);
  }

  // The grid scrolling from top to bottom and back, one step per frame.
  director->replaceScene(tarnwick::NewLevelSelectScene::create());
  frames(30);
  auto* grid = dynamic_cast<tarnwick::NewLevelSelectScene*>(director->getRunningScene());
  if (grid == nullptr) return 1;
  scene::TableView* table = grid->getLayer()->getTable();
  const float low = table->getMinContainerOffset().y;
  const float high = table->getMaxContainerOffset().y;
  std::vector<double> frameTimes;
  for (int pass = 0; pass < 2; ++pass) {
    // Both ends are included, so each pass has 241 steps and the two passes give 482 samples. If
    // low were -1000 and high 0, step 60 (t = 0.25) would stand at -750 on the first pass and at
    // -250 on the second.
    for (int step = 0; step <= 240; ++step) {
      const float t = static_cast<float>(step) / 240.0f;
      table->setContentOffset({0, pass == 0 ? low + (high - low) * t : high + (low - high) * t});
      // Started after the offset is set, so the sample holds the frame alone.
      const Clock::time_point start = Clock::now();
      frames(1);
      frameTimes.push_back(millisSince(start));
    }
  }
  const Figures scroll = summarise(frameTimes);
  std::printf("grid scroll frame, ms (median / worst of %zu): %.2f / %.2f\n", frameTimes.size(),
              scroll.median, scroll.worst);

  // The scenes go first, while the renderer still exists; then the director lets go of its
  // pointer, because the renderer is destroyed when main returns.
  director->reset();
  director->setRenderer(nullptr);
  tarnwick::ResourceManager::destroyInstance();
  // Puts a memory store in place of the SQLite one before its folder is deleted.
  platform::installSettings(platform::makeMemorySettingsStore());
  std::filesystem::remove_all(save);
  return 0;
}
