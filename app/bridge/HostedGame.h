// HostedGame.h: the game as the Java host runs it: first start, recovery after a lost drawing
// context, frames, background and foreground, surface size, touches and the back key.
#pragma once

namespace tarnwick {

// What the native entry points do, without JNI, so the sequence can be read in one place.
// Static members only. Every call comes from the host's renderer thread, which is the game
// thread: startRenderer makes the calling thread the game thread (the host may start a new
// renderer thread when it re-creates the drawing context).
class HostedGame {
 public:
  // The renderer's start with the surface size in pixels. The first time (the director has no
  // view yet): services (the save folder's settings store, the HTTP client, the Java host), the
  // resource root, the frame size, then a new GameApplication whose launch sequence runs; returns
  // true. Any later time the drawing context was lost and re-created while the process lived:
  // restoreGraphicsState, game state untouched; returns false.
  static bool startRenderer(int width, int height);

  // After a context loss. Each step of a GL engine maps onto what this 2D layer holds:
  //   cached GL state, default shaders, primitive drawing: the renderer keeps no GL objects or
  //     state between frames (every frame starts from beginFrame), so nothing to rebuild;
  //   all textures: every cached picture is decoded again into the same Texture objects;
  //   "event_come_to_foreground" is posted (delivered at once, on this thread);
  //   the director's GL defaults: depth test off and the 2D projection, as the launch sets them.
  // The running scene, the scene stack, timers and every stored value stay as they are.
  static void restoreGraphicsState();

  // One frame: Director::mainLoop with the time since the last frame (1/60 s the first time, at
  // most 0.1 s so a long stall does not jump the clocks). Nothing before the start, or while
  // the director's animation is stopped (in the background).
  static void drawFrame();

  // The activity was paused or resumed: the application's background and foreground handlers.
  static void enterBackground();
  static void enterForeground();

  // orientChanged: the application's surface-size handler (it ignores the current size).
  static void surfaceSizeChanged(int width, int height);

  // Touches in frame pixels (origin top-left), converted to design points once, here.
  static void touchBegan(int id, float x, float y);
  static void touchMoved(int id, float x, float y);
  static void touchEnded(int id, float x, float y);
  static void touchCancelled(int id, float x, float y);
  // The device back key; true when the game took it.
  static bool backKey();

  static bool isStarted();
  // Deletes the application (and with it the resource manager), ends every scene and closes
  // the services; the next startRenderer is a first start again. For an orderly exit and tests.
  static void shutDown();
};

}  // namespace tarnwick
