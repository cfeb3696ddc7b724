// DesktopRunner.cpp: option parsing, start-up of the backend and the frame loop.
#include "platform/desktop/DesktopRunner.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/DeviceInfo.h"
#include "platform/SettingsStore.h"
#include "platform/desktop/FrameTimeLog.h"
#include "platform/desktop/WindowPlacement.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "scene/Application.h"
#include "scene/Device.h"
#include "scene/Director.h"
#include "scene/FileUtils.h"
#include "scene/GameThread.h"

namespace platform {

namespace {

// Command-line text becomes Options, and run() turns these into a window or an offscreen frame,
// starts the application and drives the director frame by frame. parse() must come before run(),
// and addOption() before parse(), since the extra options are looked up while parsing. run() owns
// the window or offscreen renderer in local variables and lends it to the director and to
// renderer_ as a plain pointer, so both are cleared before the owner goes. Window placement is
// read from the settings store before the window opens and written back during the loop and at the
// end.
constexpr int kDefaultWidth = 768;
constexpr int kDefaultHeight = 1024;

// Accepts 0 to 1000000000 and leaves `value` untouched on failure. Text after the digits fails the
// end check, so "12px" is refused, and a number too large for long comes back from strtol as its
// limit, which the range check refuses.
bool parseInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < 0 || v > 1000000000L) return false;
  value = static_cast<int>(v);
  return true;
}

// "768x1024" splits at index 3 into 768 and 1024. A second x, as in "1x2x3", leaves "2x3" for the
// height and fails. Both outputs are set only once both sides have passed, each within 16 to
// 16384.
bool parseSize(const std::string& text, int& width, int& height) {
  auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h)) return false;
  if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

// "de_DE.UTF-8" -> "de"; "C" and "POSIX" -> "en".
std::string languageCodeFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, but the first non-empty one decides: LC_ALL=C gives "en"
    // even when LANG names another language.
    if (!value || !*value) continue;
    std::string locale(value);
    // Without a separator find_first_of returns npos, and substr then keeps the whole name.
    std::string code = locale.substr(0, locale.find_first_of("_.@-"));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (code.size() < 2 || code.size() > 3 || code == "c" || code == "posix") return "en";
    return code;
  }
  return "en";
}

}  // namespace

DesktopRunner::DesktopRunner(std::string title) : title_(std::move(title)) {}

DesktopRunner::~DesktopRunner() = default;

// A second registration under the same name replaces the first. Names that parse() handles itself
// are tested earlier, so a handler registered for one of them is not reached.
void DesktopRunner::addOption(const std::string& name, bool takesValue, const std::string& help,
                              std::function<bool(const std::string&)> handler) {
  extra_[name] = Option{takesValue, help, std::move(handler)};
}

// Stops at the first error, with the options before it already applied.
bool DesktopRunner::parse(int argc, const char* const* argv, std::string* error) {
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Only a "--" at the very start marks an option. Everything else, single-dash arguments
    // included, is passed on as unrecognized.
    if (arg.rfind("--", 0) != 0) {
      unrecognized_.push_back(arg);
      continue;
    }
    std::string name = arg.substr(2);
    std::string value;
    bool hasInlineValue = false;
    // Splits at the first '=', so "--name=a=b" gives the value "a=b".
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasInlineValue = true;
    }
    // Advances the loop index when it takes the following argument, so that argument is not parsed
    // again. It does so even if the argument starts with "--".
    auto takeValue = [&]() -> bool {
      if (hasInlineValue) return true;
      if (i + 1 >= argc) return false;
      value = argv[++i];
      return true;
    };
    if (name == "headless") {
      options_.headless = true;
    } else if (name == "help") {
      options_.help = true;
    } else if (name == "frames") {
      if (!takeValue() || !parseInt(value, options_.frames)) return fail("--frames needs a count");
    } else if (name == "screenshot") {
      if (!takeValue() || value.empty()) return fail("--screenshot needs a file name");
      options_.screenshot = value;
    } else if (name == "size") {
      if (!takeValue() || !parseSize(value, options_.width, options_.height)) {
        return fail("--size needs WIDTHxHEIGHT in pixels, e.g. 768x1024");
      }
    } else if (name == "frame-times") {
      if (!takeValue() || value.empty()) return fail("--frame-times needs a file name");
      options_.frameTimes = value;
    } else if (name == "resources") {
      if (!takeValue() || value.empty()) return fail("--resources needs a folder");
      options_.resources = value;
    } else if (auto extra = extra_.find(name); extra != extra_.end()) {
      if (extra->second.takesValue && !takeValue()) return fail("--" + name + " needs a value");
      if (extra->second.handler && !extra->second.handler(value)) {
        return fail("bad value for --" + name + ": " + value);
      }
    } else {
      // Keeps the argument whole, with its "=value" part. A value given separately lands here too,
      // through the check for the leading dashes, so the order is preserved for later readers.
      unrecognized_.push_back(arg);
    }
  }
  return true;
}

std::string DesktopRunner::usage() const {
  std::ostringstream out;
  out << "Usage: " << title_ << " [options]\n"
      << "  --headless         run without a window (offscreen frame, 1/60 s per frame)\n"
      << "  --frames N         run N frames, then exit\n"
      << "  --screenshot FILE  save the last frame as a PNG file\n"
      << "  --size WxH         frame size in pixels (headless default 768x1024; a window opens as "
         "it\n"
      << "                     last closed, or portrait when the screen has room)\n"
      << "  --frame-times FILE write the wall time of every frame to FILE\n"
      << "  --resources DIR    resource folder\n"
      << "  --help             show this text\n";
  for (const auto& [name, option] : extra_) {
    std::string left = "--" + name + (option.takesValue ? " VALUE" : "");
    // Pads the name to 19 characters so that the help lines up with the built-in options: "--level
    // VALUE" has 13 and gets 6 spaces. A name of 19 or more gets a single space.
    out << "  " << left << std::string(left.size() < 19 ? 19 - left.size() : 1, ' ') << option.help
        << "\n";
  }
  return out.str();
}

std::string DesktopRunner::defaultResourceRoot() {
  namespace fs = std::filesystem;
  std::error_code ignored;
  // The variable wins without a check that the folder exists; the candidates below must be
  // folders.
  if (const char* env = std::getenv("TARNWICK_RESOURCES"); env && *env) return env;
  if (char* base = SDL_GetBasePath()) {
    fs::path exe(base);
    // SDL allocates this string for the caller, so it is released as soon as the path has its own
    // copy.
    SDL_free(base);
    for (const fs::path& candidate : {exe / "resources", exe / ".." / "resources",
                                      exe / ".." / "share" / "tarnwick" / "resources"}) {
      if (fs::is_directory(candidate, ignored))
        return fs::weakly_canonical(candidate, ignored).string();
    }
  }
#ifdef TARNWICK_SOURCE_RESOURCES
  if (fs::is_directory(TARNWICK_SOURCE_RESOURCES, ignored)) return TARNWICK_SOURCE_RESOURCES;
#endif
  return fs::current_path(ignored).string();
}

void DesktopRunner::savePlacement(const SdlWindow& window) const {
  // A window whose size was asked for on the command line is not the player's choice.
  if (options_.width > 0) return;
  WindowPlacement last;
  window.normalRect(last.normal.x, last.normal.y, last.normal.width, last.normal.height);
  last.maximized = window.isMaximized();
  last.fullScreen = window.isFullScreen();
  saveWindowPlacement(settings(), last);
}

WindowPlacement DesktopRunner::openingPlacement() {
  // May start the video subsystem before any window exists, because the displays cannot be queried
  // without it. run() shuts it down at its end.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
  std::vector<ScreenRect> screens;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect usable;
    // Displays that report no usable area are left out, so that a placement is not matched against
    // an empty rectangle.
    if (SDL_GetDisplayUsableBounds(i, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      screens.push_back({usable.x, usable.y, usable.w, usable.h});
    }
  }
  if (screens.empty()) return {};
  WindowPlacement placement = usablePlacement(loadWindowPlacement(settings()), screens);
  if (placement.valid()) return placement;
  // Anew on the screen the window manager would put it on: the first one.
  placement = WindowPlacement();
  placement.normal = firstWindowSize(screens.front());
  return placement;
}

int DesktopRunner::run(scene::Application& app) {
  if (options_.help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  // Comes before the director is first fetched, so the thread that calls run() is already marked
  // as the game thread during all later set-up.
  scene::setGameThread();
  scene::Director* director = scene::Director::getInstance();

  int width = options_.width > 0 ? options_.width : kDefaultWidth;
  int height = options_.height > 0 ? options_.height : kDefaultHeight;
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<SdlRenderer> offscreen;
  if (options_.headless) {
    offscreen = SdlRenderer::createOffscreen(width, height);
    if (!offscreen) {
      std::fprintf(stderr, "%s: cannot make an offscreen frame: %s\n", title_.c_str(),
                   SDL_GetError());
      return 1;
    }
    renderer_ = offscreen.get();
  } else {
    WindowPlacement placement;
    // A size from --size skips the stored placement and leaves this one invalid, which leads to
    // the centred window below.
    if (options_.width <= 0) placement = openingPlacement();
    if (placement.valid()) {
      window = SdlWindow::create(title_, placement.normal.width, placement.normal.height,
                                 placement.normal.x, placement.normal.y, kMinimumWindowSide);
      // The window is created with its normal rectangle first and enlarged afterwards, so it has a
      // size to return to.
      if (window && placement.maximized) window->maximize();
      if (window && placement.fullScreen) window->setFullScreen(true);
    } else {
      if (options_.width <= 0) fitToDisplay(width, height);
      window = SdlWindow::create(title_, width, height, SdlWindow::kCentred, SdlWindow::kCentred,
                                 kMinimumWindowSide);
    }
    if (!window) {
      std::fprintf(stderr, "%s: cannot open a window (%s); try --headless\n", title_.c_str(),
                   SDL_GetError());
      return 1;
    }
    renderer_ = &window->renderer();
    // From here on width and height are the drawable pixels, which can differ from the window size
    // asked for.
    window->drawableSize(width, height);
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(window->handle(), &pointsW, &pointsH);
    // Pixels per window unit: a drawable 1536 wide in a window 768 wide gives 2. The check avoids
    // a division by zero.
    if (pointsW > 0) setDisplayScale(static_cast<float>(width) / static_cast<float>(pointsW));
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
      scene::Device::setDPI(static_cast<int>(ddpi + 0.5f));
    }
  }
  scene::Device::setLanguageCode(languageCodeFromEnvironment());
  scene::FileUtils::getInstance()->setDefaultResourceRootPath(
      options_.resources.empty() ? defaultResourceRoot() : options_.resources);

  // Renderer, sizes, language and resource root are all in place before the launch handler runs,
  // since it may build its first scene from them. The design size equals the frame size, so one
  // design unit starts out as one pixel.
  director->setRenderer(renderer_);
  director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
  director->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                    scene::ResolutionPolicy::ShowAll);
  bool wantShot = !options_.screenshot.empty();
  // Without a frame count no one knows which frame will be the last, so each one is kept. With a
  // count, the loop turns this on for the final frame only.
  renderer_->setKeepFrames(wantShot && options_.frames < 0);
  // A measuring aid: every frame costs what a moving one does.
  if (const char* every = std::getenv("TARNWICK_PAINT_EVERY_FRAME");
      every && *every && *every != '0') {
    renderer_->setPaintEveryFrame(true);
  }

  int exitCode = 0;
  if (!app.applicationDidFinishLaunching()) {
    std::fprintf(stderr, "%s: the application did not start\n", title_.c_str());
    exitCode = 1;
  } else {
    const double interval = director->getAnimationInterval();
    // Taken after the launch, so loading time does not count towards the first frame.
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    FrameTimeLog frameTimes;
    // A log that cannot be opened is reported, but the run goes on without it.
    if (!frameTimes.open(options_.frameTimes)) {
      std::fprintf(stderr, "%s: could not write %s\n", title_.c_str(), options_.frameTimes.c_str());
    }
    unsigned savedPlacement = window ? window->placementVersion() : 0;
    // Two versions are tracked: the one last stored and the one last seen. If the window moves at
    // 0 s and again at 0.4 s, the second move restarts the wait, and the placement is stored on
    // the first pass after 1.4 s.
    unsigned seenPlacement = savedPlacement;
    Uint64 placementChanged = 0;
    for (int frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
      if (window && !window->pumpEvents(&app)) break;
      if (window && window->placementVersion() != savedPlacement) {
        // Kept once the window has been still for a second, so a game killed later keeps it too.
        const Uint64 now = SDL_GetPerformanceCounter();
        if (window->placementVersion() != seenPlacement) {
          seenPlacement = window->placementVersion();
          placementChanged = now;
        } else if ((now - placementChanged) / frequency > 1.0) {
          savePlacement(*window);
          savedPlacement = seenPlacement;
        }
      }
      // Checked here because handling events may have ended the director, and again after the
      // frame so that an ended run does not sit through the wait.
      if (director->isEnded()) break;
      // Frames count from 0, so with --frames 10 this is true at frame 9.
      if (wantShot && options_.frames >= 0) renderer_->setKeepFrames(frame + 1 == options_.frames);
      float dt = static_cast<float>(director->getAnimationInterval());
      if (window) {
        Uint64 now = SDL_GetPerformanceCounter();
        // After a two-second stall the game advances by 0.1 s instead of making one huge step.
        // Headless runs keep the fixed interval, so their timing does not depend on the machine's
        // speed.
        dt = static_cast<float>(std::min(0.1, (now - last) / frequency));
        last = now;
      }
      if (director->isAnimating()) {
        Uint64 begun = SDL_GetPerformanceCounter();
        director->mainLoop(dt);
        if (frameTimes.active()) {
          const long quads = renderer_->lastFramePainted()
                                 ? static_cast<long>(renderer_->lastFrameDrawCount())
                                 : 0;
          // Milliseconds spent in mainLoop alone, without the wait at the end of the pass. Passes
          // in which the director is not animating add no entry.
          frameTimes.add((SDL_GetPerformanceCounter() - begun) * 1000.0 / frequency,
                         director->getRunningScene(), quads);
        }
      } else {
        // Work queued for the game thread must still run while the director is paused, as mainLoop
        // is not called then. The 50 ms sleep keeps a paused window from using a whole core; such
        // passes still count towards --frames.
        scene::drainGameThreadQueue();
        if (window) SDL_Delay(50);
      }
      if (director->isEnded()) break;
      if (window) {
        // Keep to the frame interval instead of spinning: a painted frame waited for vsync (or
        // not, without it); an unchanged one painted nothing, so wait for input instead, which
        // wakes the loop at once.
        double spent = (SDL_GetPerformanceCounter() - last) / frequency;
        if (spent < interval) {
          auto rest = static_cast<int>((interval - spent) * 1000.0);
          if (renderer_->lastFramePainted()) {
            SDL_Delay(static_cast<Uint32>(rest));
          } else {
            // With a null pointer SDL leaves the event in its queue, so the next pumpEvents call
            // still receives it.
            SDL_WaitEventTimeout(nullptr, rest);
          }
        }
      }
    }
    // Must come before the teardown, while the renderer and its kept frame still exist.
    if (wantShot && !renderer_->saveLastFrame(options_.screenshot)) {
      std::fprintf(stderr, "%s: could not save the screenshot to %s\n", title_.c_str(),
                   options_.screenshot.c_str());
      exitCode = 2;
    }
  }

  // A failed launch passes through here too. The director is reset while its renderer is still
  // alive, and then both borrowed pointers are cleared before the renderer is destroyed.
  director->reset();
  director->setRenderer(nullptr);
  renderer_ = nullptr;
  offscreen.reset();
  // Reads the live window, so it comes before the reset. It also catches a move made less than a
  // second before the end, which the loop had not stored yet.
  if (window) savePlacement(*window);
  window.reset();
  // Last, because the window and its renderer need the video subsystem until they are destroyed.
  // The check covers headless runs that did not start it.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return exitCode;
}

}  // namespace platform
