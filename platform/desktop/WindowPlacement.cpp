// WindowPlacement.cpp: the first window size, and the stored placement read, checked, written.
#include "platform/desktop/WindowPlacement.h"

#include <algorithm>

#include "platform/SettingsStore.h"

namespace platform {
namespace {

// Works out a centred first window and carries the remembered one to and from the settings store.
// Loading hands back the stored numbers unchecked; usablePlacement then judges them against the
// screens and answers with a default, invalid placement when they don't fit.
constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";
constexpr const char* kMaximized = "WindowMaximized";
constexpr const char* kFullScreen = "WindowFullScreen";

}  // namespace

ScreenRect firstWindowSize(const ScreenRect& usable) {
  const int roomW = usable.width * 9 / 10;
  const int roomH = usable.height * 9 / 10;
  ScreenRect size;
  // Usable 1920x1080 leaves 1728x972, so the portrait is 972 tall and 729 wide; 1366x768 leaves
  // 1229x691, too short, and gives a 921x691 landscape.
  const int portraitH = std::min(roomH, roomW * 4 / 3);
  if (portraitH >= kPortraitMinimumHeight) {
    size.height = portraitH;
    size.width = portraitH * 3 / 4;
  } else {
    size.height = std::min(roomH, roomW * 3 / 4);
    size.width = size.height * 4 / 3;
  }
  // Applied after the shape is chosen, so on a tiny screen the minimum wins over both the ratio
  // and the nine tenths.
  size.width = std::max(size.width, kMinimumWindowSide);
  size.height = std::max(size.height, kMinimumWindowSide);
  size.x = usable.x + (usable.width - size.width) / 2;
  size.y = usable.y + (usable.height - size.height) / 2;
  return size;
}

WindowPlacement loadWindowPlacement(SettingsStore& store) {
  WindowPlacement placement;
  // Width and height mark a stored placement; a missing position alone falls back to 0.
  if (!store.contains(kWidth) || !store.contains(kHeight)) return placement;
  placement.normal.x = store.getInt(kX, 0);
  placement.normal.y = store.getInt(kY, 0);
  placement.normal.width = store.getInt(kWidth, 0);
  placement.normal.height = store.getInt(kHeight, 0);
  placement.maximized = store.getBool(kMaximized, false);
  placement.fullScreen = store.getBool(kFullScreen, false);
  return placement;
}

void saveWindowPlacement(SettingsStore& store, const WindowPlacement& placement) {
  // An invalid placement leaves the values already stored untouched.
  if (!placement.valid()) return;
  store.setInt(kX, placement.normal.x);
  store.setInt(kY, placement.normal.y);
  store.setInt(kWidth, placement.normal.width);
  store.setInt(kHeight, placement.normal.height);
  store.setBool(kMaximized, placement.maximized);
  store.setBool(kFullScreen, placement.fullScreen);
}

WindowPlacement usablePlacement(const WindowPlacement& stored,
                                const std::vector<ScreenRect>& screens) {
  const ScreenRect& r = stored.normal;
  if (r.width < kMinimumWindowSide || r.height < kMinimumWindowSide) return {};
  // The title bar's middle, where the player grabs the window to move it.
  const int grabX = r.x + r.width / 2;
  const int grabY = r.y + std::min(16, r.height / 2);
  for (const ScreenRect& screen : screens) {
    if (!screen.contains(grabX, grabY)) continue;
    // The first screen holding the grab point decides; later ones aren't tried. Only size is
    // compared, so a window hanging partly over an edge is still accepted.
    if (r.width > screen.width || r.height > screen.height) return {};
    return stored;
  }
  return {};
}

}  // namespace platform
