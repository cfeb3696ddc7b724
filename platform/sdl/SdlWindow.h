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
// - closing the window ends the director.
// Game thread only (SDL's video functions must run on the thread that made the window).
class SdlWindow {
 public:
  // Starts SDL video if needed; null when no window can be made (no display).
  static std::unique_ptr<SdlWindow> create(const std::string& title, int width, int height);
  ~SdlWindow();

  SdlRenderer& renderer() { return *renderer_; }
  SDL_Window* handle() const { return window_; }
  // The drawable size in pixels (differs from the window size on high-density screens).
  void drawableSize(int& width, int& height) const;

  // Handles every pending event; `app` may be null. Returns false once the window was closed.
  bool pumpEvents(scene::Application* app);

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  bool mouseDown_ = false;
  bool background_ = false;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
};

// The largest size with the aspect of `width` x `height` that fits nine tenths of the
// first display's usable area (the size itself when it fits or there is no display).
void fitToDisplay(int& width, int& height);

}  // namespace platform
