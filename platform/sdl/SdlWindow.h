// SdlWindow.h: the desktop window and the translation of its events into game input.
#pragma once

#include <memory>
#include <string>

#include "platform/sdl/SdlRenderer.h"

struct SDL_Window;

namespace scene {
class Application;
}

namespace platform {

// A resizable window with an SdlRenderer, and the event pump that turns SDL events into
// the game's input:
// - the left mouse button is finger 0 (down, drag, up), touch-screen fingers keep their own
//   ids; positions are converted once from window pixels to design points;
// - Escape, Backspace and the Android back key (AC Back) are the back key;
// - a change of the drawable size calls the application's applicationScreenSizeChanged
//   with the size in pixels; hiding or minimising calls applicationDidEnterBackground and
//   showing it again applicationWillEnterForeground; losing focus cancels touches;
// - F11 switches between full screen (the desktop's mode) and the window; the window
//   manager's maximise works as on any resizable window; both are size changes like any other;
// - closing the window ends the director.
// Game thread only (SDL's video functions must run on the thread that made the window).
class SdlWindow {
 public:
  static constexpr int kCentred = -0x7fffffff;
  // Starts SDL video if needed; null when no window can be made (no display). The window is
  // centred unless a place is given; it is never made smaller than `minSide` either way.
  static std::unique_ptr<SdlWindow> create(const std::string& title, int width, int height,
                                           int x = kCentred, int y = kCentred, int minSide = 0);
  ~SdlWindow();

  SdlRenderer& renderer() { return *renderer_; }
  SDL_Window* handle() const { return window_; }
  // The drawable size in pixels (differs from the window size on high-density screens).
  void drawableSize(int& width, int& height) const;

  // Handles every pending event; `app` may be null. Returns false once the window was closed.
  bool pumpEvents(scene::Application* app);

  void setFullScreen(bool on);
  bool isFullScreen() const;
  void maximize();
  bool isMaximized() const;
  // The place and size (window coordinates) the window last had while neither maximised nor
  // full screen: what it returns to, and what is worth remembering.
  void normalRect(int& x, int& y, int& width, int& height) const;
  // Goes up whenever the place, the size, maximising or full screen change (to save them).
  unsigned placementVersion() const { return placementVersion_; }

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  bool mouseDown_ = false;
  bool background_ = false;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
  int normalX_ = 0, normalY_ = 0, normalW_ = 0, normalH_ = 0;
  unsigned placementVersion_ = 0;
  void noteNormalRect();
};

// The largest size with the aspect of `width` x `height` that fits nine tenths of the
// first display's usable area (the size itself when it fits or there is no display).
void fitToDisplay(int& width, int& height);

}  // namespace platform
