// WindowPlacementTest.cpp: the first window's shape for a screen, the stored placement and when
// it is used again; F11 on a real (dummy-driver) window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/SettingsStore.h"
#include "platform/desktop/WindowPlacement.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using platform::ScreenRect;
using platform::WindowPlacement;

TEST(WindowPlacement, FirstWindowIsPortraitWhenTheScreenHasRoomElseTheLargestLandscape) {
  struct Case {
    ScreenRect usable;
    bool portrait;
  };
  const Case cases[] = {
      {{0, 0, 1920, 1050}, true},  // a full-HD desktop with a panel
      {{0, 0, 3840, 2130}, true},  // 4K
      {{0, 0, 1080, 1890}, true},  // a monitor turned upright
      {{0, 0, 1366, 740}, false},  // a small laptop: a portrait window would be tiny
      {{0, 0, 1280, 690}, false},    {{0, 0, 2560, 1040}, true},  // ultra-wide, 1080 lines
      {{1920, 0, 1280, 1024}, true},                              // a second screen to the right
      {{0, 0, 400, 380}, false},  // too small for anything: the minimum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.usable.width << "x" << c.usable.height);
    const ScreenRect size = platform::firstWindowSize(c.usable);
    EXPECT_EQ(size.height > size.width, c.portrait);
    EXPECT_GE(size.width, platform::kMinimumWindowSide);
    EXPECT_GE(size.height, platform::kMinimumWindowSide);
    if (c.usable.width >= 2 * platform::kMinimumWindowSide) {
      // Inside the screen, centred, and as large as nine tenths of it allow in one direction.
      EXPECT_TRUE(c.usable.contains(size.x, size.y));
      EXPECT_TRUE(c.usable.contains(size.x + size.width - 1, size.y + size.height - 1));
      EXPECT_NEAR(size.x - c.usable.x, c.usable.x + c.usable.width - size.x - size.width, 1);
      const bool fillsWidth = size.width >= c.usable.width * 9 / 10 - 4;
      const bool fillsHeight = size.height >= c.usable.height * 9 / 10 - 4;
      EXPECT_TRUE(fillsWidth || fillsHeight);
      // 3:4 or 4:3.
      EXPECT_NEAR(static_cast<double>(std::max(size.width, size.height)) /
                      std::min(size.width, size.height),
                  4.0 / 3.0, 0.01);
    }
  }
}

TEST(WindowPlacement, StoredPlacementComesBackAndIsUsedOnlyWhereItStillFits) {
  auto store = platform::makeMemorySettingsStore();
  EXPECT_FALSE(platform::loadWindowPlacement(*store).valid()) << "nothing stored yet";
  WindowPlacement saved;
  saved.normal = {200, 100, 1280, 720};
  saved.maximized = true;
  platform::saveWindowPlacement(*store, saved);
  const WindowPlacement loaded = platform::loadWindowPlacement(*store);
  EXPECT_EQ(loaded.normal.x, 200);
  EXPECT_EQ(loaded.normal.y, 100);
  EXPECT_EQ(loaded.normal.width, 1280);
  EXPECT_EQ(loaded.normal.height, 720);
  EXPECT_TRUE(loaded.maximized);
  EXPECT_FALSE(loaded.fullScreen);

  const std::vector<ScreenRect> twoScreens = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
  EXPECT_TRUE(platform::usablePlacement(loaded, twoScreens).valid());
  WindowPlacement onSecond = loaded;
  onSecond.normal = {2000, 50, 1000, 900};
  EXPECT_TRUE(platform::usablePlacement(onSecond, twoScreens).valid());
  // The second screen is gone: open anew instead of off every screen.
  EXPECT_FALSE(platform::usablePlacement(onSecond, {twoScreens[0]}).valid());
  // Larger than the screen it is on now.
  EXPECT_FALSE(platform::usablePlacement(loaded, {{0, 0, 1024, 700}}).valid());
  // Dragged so far up that the title bar is out of reach.
  WindowPlacement high = loaded;
  high.normal.y = -400;
  EXPECT_FALSE(platform::usablePlacement(high, twoScreens).valid());
  // Damaged numbers.
  WindowPlacement tiny = loaded;
  tiny.normal.width = 20;
  EXPECT_FALSE(platform::usablePlacement(tiny, twoScreens).valid());
}

TEST(WindowPlacement, F11SwitchesFullScreenAndBackToTheSameWindow) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto window = platform::SdlWindow::create("test", 500, 400, 30, 40, platform::kMinimumWindowSide);
  if (!window) GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
  int x = 0, y = 0, w = 0, h = 0;
  window->normalRect(x, y, w, h);
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 400);
  auto pressF11 = [&] {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    e.key.windowID = SDL_GetWindowID(window->handle());
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    window->pumpEvents(nullptr);
  };
  pressF11();
  EXPECT_TRUE(window->isFullScreen());
  pressF11();
  EXPECT_FALSE(window->isFullScreen());
  window->normalRect(x, y, w, h);
  EXPECT_EQ(w, 500) << "full screen is not the size to remember";
  EXPECT_EQ(h, 400);
  window.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
