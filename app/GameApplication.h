// GameApplication.h: the application object: launch, background, foreground and rotation.
#pragma once

#include "scene/Application.h"

namespace tarnwick {

// Exactly one per process. The constructor creates the ResourceManager singleton (which the
// application keeps for the whole run) and the destructor deletes it with its records. All
// handlers run on the game thread. The host glue (the desktop runner, or a phone bridge) calls
// the handlers; none of them needs anything from the host but plain numbers.
class GameApplication : public scene::Application {
 public:
  GameApplication();
  ~GameApplication() override;

  // The launch sequence, in order: skin "A"; no depth test; search paths "Test_Res", the
  // resource root, "Puzzle"; the design for the frame (resolution folders, content scale factor
  // = resource width / design width, design resolution with the design's policy); no frame
  // statistics, 60 frames a second; the launch counters and the one-time coin grant; the
  // splash picture preloaded; the splash scene; the status bar hidden; sound off; the splash
  // run as the first scene. Returns true.
  bool applicationDidFinishLaunching() override;
  // Stops the animation, pauses the director, drops textures nobody uses.
  void applicationDidEnterBackground() override;
  // Starts the animation, resumes the director, shows or hides the status bar by "StatusBar".
  void applicationWillEnterForeground() override;
  // The drawing surface is now `width` x `height` pixels (a rotation). Nothing happens
  // without a view or when the size is the current one; otherwise the frame size changes and
  // the design resolution follows with the design's policy, which never crops (folders and
  // content scale factor stay as set at launch), and the director lays the scenes out again.
  void applicationScreenSizeChanged(int width, int height) override;
};

}  // namespace tarnwick
