// DesktopRunner.h: the desktop main loop: command line, window or offscreen frame, events,
// frames, screenshot.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace scene {
class Application;
}

namespace platform {

struct WindowPlacement;
class SdlRenderer;
class SdlWindow;

// Runs an application on the desktop. Common options:
//   --headless        no window: an offscreen frame and a stepped clock (1/60 s a frame)
//   --frames N        run N frames, then stop
//   --screenshot FILE save the last frame as PNG
//   --size WxH        the frame size in pixels (headless default 768x1024; a window without it
//                     opens where and as large as it last closed, or in the shape firstWindowSize
//                     picks for the screen, and remembers its place in the settings store)
//   --frame-times FILE  the wall time of every frame into FILE (see FrameTimeLog.h)
//   --resources DIR   the resource root (default: TARNWICK_RESOURCES, else the "resources"
//                     folder next to the program or in the source tree)
//   --help            print the options and exit
// Callers add their own options with addOption before parse. Options nobody registered are
// left for others to read (they appear in unrecognized()), so libraries that parse argv
// themselves (the save-folder option) keep working.
//
// Each frame: window events (touch, back key, resize, close), then Director::mainLoop with
// the frame time (the fixed step when headless; the measured time, at most 0.1 s, in a
// window), which runs the scheduler, draws, presents and drains the autorelease pool.
// Game thread: construct, parse and run on the main thread.
class DesktopRunner {
 public:
  struct Options {
    bool headless = false;
    int frames = -1;  // -1: until the director ends or the window closes
    std::string screenshot;
    int width = 0;  // 0: the default size
    int height = 0;
    std::string resources;
    std::string frameTimes;
    bool help = false;
  };

  explicit DesktopRunner(std::string title);
  ~DesktopRunner();

  // Registers "--name" (the name without dashes). A value option consumes the next argument
  // (or the part after '='); a flag gets "". The handler returns false to reject a value.
  void addOption(const std::string& name, bool takesValue, const std::string& help,
                 std::function<bool(const std::string& value)> handler);

  // Parses argv[1..]; on an error returns false and puts the reason in `error`.
  bool parse(int argc, const char* const* argv, std::string* error);
  const Options& options() const { return options_; }
  const std::vector<std::string>& unrecognized() const { return unrecognized_; }
  std::string usage() const;

  // Sets up the frame, the resource root and the device facts, calls the application's
  // launch handler and runs frames until done. Returns the process exit code: 0, or 1 when
  // no frame could be made or the launch failed, 2 when the screenshot could not be saved.
  int run(scene::Application& app);

  // The renderer of the running loop (null outside run); for tools that read pixels.
  SdlRenderer* renderer() const { return renderer_; }

  // The resource root the runner would use without --resources.
  static std::string defaultResourceRoot();

 private:
  // Where a window without --size opens: the stored placement when it still fits a screen,
  // else firstWindowSize on the first screen; invalid without a display.
  static WindowPlacement openingPlacement();
  // Stores the window's place for the next run (nothing for a window sized by --size).
  void savePlacement(const SdlWindow& window) const;
  struct Option {
    bool takesValue;
    std::string help;
    std::function<bool(const std::string&)> handler;
  };

  std::string title_;
  Options options_;
  std::map<std::string, Option> extra_;
  std::vector<std::string> unrecognized_;
  SdlRenderer* renderer_ = nullptr;
};

}  // namespace platform
