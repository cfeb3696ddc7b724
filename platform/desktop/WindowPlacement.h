// WindowPlacement.h: where and how large the desktop window opens, and what it remembers of
// its last run.
#pragma once

#include <vector>

namespace platform {

class SettingsStore;

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
};

// The window's normal (neither maximised nor full-screen) place and size in window
// coordinates, and whether it was maximised or full screen when it closed.
struct WindowPlacement {
  ScreenRect normal;
  bool maximized = false;
  bool fullScreen = false;
  bool valid() const { return normal.width > 0 && normal.height > 0; }
};

// The smallest window the screens are laid out for without cutting anything off.
inline constexpr int kMinimumWindowSide = 360;

// The size a first window takes on a screen whose usable area is `usable`: the 3:4 portrait
// shape the game is drawn for when it can be at least kPortraitMinimumHeight tall inside nine
// tenths of the area, otherwise the largest 4:3 landscape that fits there. A screen too short
// for either still gets a window of the minimum side.
inline constexpr int kPortraitMinimumHeight = 900;
ScreenRect firstWindowSize(const ScreenRect& usable);

// The placement stored by the last run ("WindowX", "WindowY", "WindowWidth", "WindowHeight",
// "WindowMaximized", "WindowFullScreen"); invalid when none was stored.
WindowPlacement loadWindowPlacement(SettingsStore& store);
void saveWindowPlacement(SettingsStore& store, const WindowPlacement& placement);

// The stored placement when it can be used on the screens there are now: at least the minimum
// size, no larger than the screen it is on, and its title bar's middle on one of the screens
// (a monitor unplugged since, or a smaller screen, gives an invalid result: open anew).
WindowPlacement usablePlacement(const WindowPlacement& stored,
                                const std::vector<ScreenRect>& screens);

}  // namespace platform
