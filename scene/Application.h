// Application.h: the base of the game's application object, called by the platform runner.
#pragma once

namespace scene {

// The game derives its application object from this class and makes exactly one. The
// platform runner calls the handlers on the game thread: applicationDidFinishLaunching once
// the drawing surface exists (the director's frame size is set, nothing runs yet; return
// false to quit), applicationDidEnterBackground / applicationWillEnterForeground when the
// window is hidden or shown again, and applicationScreenSizeChanged with the new surface
// size in pixels when it is resized or rotated.
class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The application object alive now, or null.
  static Application* getInstance();

  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() {}
  virtual void applicationWillEnterForeground() {}
  virtual void applicationScreenSizeChanged(int width, int height) {}
};

}  // namespace scene
