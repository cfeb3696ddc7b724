// SdlWindow.cpp: window creation and the event translation.
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/KeyDispatcher.h"

namespace platform {

namespace {

// Creates and tracks one desktop window and feeds its SDL events to the director, the dispatchers
// and the application. Video is started on first need, by sizing or by creation, and creation then
// makes the window, its renderer and the first record of size and place, in that order. The event
// pump runs the rest: it converts positions through drawable pixels to design points, and compares
// each change with remembered state (button held, in background, last drawable size) so that
// repeated SDL events do not reach the game twice. The normal rectangle is refreshed on each
// placement change, but only while the window is neither maximised nor full screen.
bool videoReady() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

// Changes the arguments in place, and leaves them alone when the display cannot be queried. On a
// usable area of 1000 x 1000 the limit is 900 each way, so 1800 x 1200 is scaled by min(0.5, 0.75)
// to 900 x 600.
void fitToDisplay(int& width, int& height) {
  if (!videoReady()) return;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  double limitW = usable.w * 0.9, limitH = usable.h * 0.9;
  if (width <= limitW && height <= limitH) return;
  double scale = std::min(limitW / width, limitH / height);
  // Cutting off the fraction keeps the result within the limit, and the minimum of 1 keeps a very
  // thin shape from vanishing.
  width = std::max(1, static_cast<int>(width * scale));
  height = std::max(1, static_cast<int>(height * scale));
}

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, int width, int height, int x,
                                             int y, int minSide) {
  if (!videoReady()) return nullptr;
  // The constructor is private, so std::make_unique cannot be used. From here on an early return
  // destroys whatever has been made, and the destructor copes with a missing window or renderer.
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  // kCentred is translated to SDL's own centring value, for each axis separately. With high-DPI
  // allowed the drawable may have more pixels than the window has points.
  window->window_ =
      SDL_CreateWindow(title.c_str(), x == kCentred ? SDL_WINDOWPOS_CENTERED : x,
                       y == kCentred ? SDL_WINDOWPOS_CENTERED : y, std::max(width, minSide),
                       std::max(height, minSide), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window->window_) return nullptr;
  // The size above covers creation; this holds the limit when the user resizes later.
  if (minSide > 0) SDL_SetWindowMinimumSize(window->window_, minSide, minSide);
  window->renderer_ = SdlRenderer::createForWindow(window->window_);
  if (!window->renderer_) return nullptr;
  // Records the starting size, so a first size event with the same numbers is not reported to the
  // application as a change.
  window->drawableSize(window->lastWidth_, window->lastHeight_);
  window->noteNormalRect();
  return window;
}

void SdlWindow::setFullScreen(bool on) {
  // Asking for the current state does nothing, so it does not raise placementVersion_ either.
  if (on == isFullScreen()) return;
  // Must come before the switch, while the window still has the rectangle it will return to.
  noteNormalRect();
  // The desktop variant keeps the display's current mode and covers the screen.
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::isFullScreen() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) !=
         0;
}

void SdlWindow::maximize() {
  noteNormalRect();
  SDL_MaximizeWindow(window_);
}

bool SdlWindow::isMaximized() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
}

void SdlWindow::noteNormalRect() {
  // Counted before the early return, because entering full screen or maximising is itself a change
  // to save. It counts notifications, so a higher number does not prove that the rectangle
  // differs.
  ++placementVersion_;
  if (isFullScreen() || isMaximized()) return;
  SDL_GetWindowPosition(window_, &normalX_, &normalY_);
  SDL_GetWindowSize(window_, &normalW_, &normalH_);
}

void SdlWindow::normalRect(int& x, int& y, int& width, int& height) const {
  x = normalX_;
  y = normalY_;
  width = normalW_;
  height = normalH_;
}

SdlWindow::~SdlWindow() {
  // The renderer was made for this window, so it is released while the window still exists.
  renderer_.reset();
  if (window_) SDL_DestroyWindow(window_);
}

// Falls back to the window size when there is no renderer or it reports an empty output.
void SdlWindow::drawableSize(int& width, int& height) const {
  width = renderer_ ? renderer_->outputWidth() : 0;
  height = renderer_ ? renderer_->outputHeight() : 0;
  if ((width <= 0 || height <= 0) && window_) SDL_GetWindowSize(window_, &width, &height);
}

bool SdlWindow::pumpEvents(scene::Application* app) {
  scene::Director* director = scene::Director::getInstance();
  scene::TouchDispatcher* touches = director->getTouchDispatcher();
  // Mouse positions are in window points; the drawing is in drawable pixels.
  int windowW = 1, windowH = 1, pixelW = 1, pixelH = 1;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  drawableSize(pixelW, pixelH);
  // With a window 800 points wide and a drawable of 1600 pixels the factor is 2, so a mouse x of
  // 100 becomes pixel 200 before the conversion to design points.
  float toPixelX = windowW > 0 ? static_cast<float>(pixelW) / windowW : 1.0f;
  float toPixelY = windowH > 0 ? static_cast<float>(pixelH) / windowH : 1.0f;
  auto mouse = [&](int x, int y) { return director->convertToDesign(x * toPixelX, y * toPixelY); };
  // SDL gives finger positions as fractions of the window, so they are multiplied by the pixel
  // size directly: 0.25 of 1600 is 400.
  auto finger = [&](float x, float y) { return director->convertToDesign(x * pixelW, y * pixelH); };
  // Finger ids are 64-bit; the dispatcher wants small ints, and 0 is the mouse.
  auto fingerId = [](SDL_FingerID id) { return 1 + static_cast<int>(id & 0x3fffffff); };

  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      // The loop still drains the queue after a quit; the false result is returned at the end.
      case SDL_QUIT:
        director->end();
        open = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a touch as a mouse event. Those are skipped here and in the cases
        // below, or one touch would arrive both as a finger and as finger 0.
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown_ = true;
          touches->touchBegan(0, mouse(event.button.x, event.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        // Movement counts only as a drag, between a press and its release.
        if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
          touches->touchMoved(0, mouse(event.motion.x, event.motion.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        // mouseDown_ is already false when the touch was cancelled meanwhile, so the late release
        // does not end a touch that is gone.
        if (event.button.button == SDL_BUTTON_LEFT && mouseDown_ &&
            event.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown_ = false;
          touches->touchEnded(0, mouse(event.button.x, event.button.y));
        }
        break;
      case SDL_FINGERDOWN:
        touches->touchBegan(fingerId(event.tfinger.fingerId),
                            finger(event.tfinger.x, event.tfinger.y));
        break;
      case SDL_FINGERMOTION:
        touches->touchMoved(fingerId(event.tfinger.fingerId),
                            finger(event.tfinger.x, event.tfinger.y));
        break;
      case SDL_FINGERUP:
        touches->touchEnded(fingerId(event.tfinger.fingerId),
                            finger(event.tfinger.x, event.tfinger.y));
        break;
      case SDL_KEYDOWN:
        // Auto-repeat is ignored, or holding F11 would keep switching back and forth.
        if (!event.key.repeat && event.key.keysym.sym == SDLK_F11) setFullScreen(!isFullScreen());
        if (!event.key.repeat &&
            (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
             event.key.keysym.sym == SDLK_AC_BACK)) {
          director->getBackKeyDispatcher()->dispatchBackKey();
        }
        // Repeats are let through here, unlike above, so a held arrow key keeps dispatching.
        switch (event.key.keysym.sym) {
          case SDLK_LEFT:
            scene::KeyDispatcher::instance().dispatchKey(scene::Key::Left);
            break;
          case SDLK_RIGHT:
            scene::KeyDispatcher::instance().dispatchKey(scene::Key::Right);
            break;
          case SDLK_UP:
            scene::KeyDispatcher::instance().dispatchKey(scene::Key::Up);
            break;
          case SDLK_DOWN:
            scene::KeyDispatcher::instance().dispatchKey(scene::Key::Down);
            break;
          case SDLK_RETURN:
          case SDLK_KP_ENTER:
            scene::KeyDispatcher::instance().dispatchKey(scene::Key::Enter);
            break;
          case SDLK_TAB:
            scene::KeyDispatcher::instance().dispatchKey(
                (event.key.keysym.mod & KMOD_SHIFT) != 0 ? scene::Key::BackTab : scene::Key::Tab);
            break;
          default:
            break;
        }
        break;
      case SDL_TEXTINPUT:
        // Space comes as text too; it is a key of its own (pick up, drop, press).
        if (std::string(event.text.text) == " ")
          scene::KeyDispatcher::instance().dispatchKey(scene::Key::Space);
        else
          scene::KeyDispatcher::instance().dispatchText(event.text.text);
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_MOVED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            noteNormalRect();
            break;
          // SDL sends this for resizes by the user and by the program alike, so full screen and
          // maximising arrive here too.
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            noteNormalRect();
            int w = 0, h = 0;
            drawableSize(w, h);
            // An empty size is neither stored nor reported; returning from it to the previous size
            // therefore causes no call.
            if ((w != lastWidth_ || h != lastHeight_) && w > 0 && h > 0) {
              lastWidth_ = w;
              lastHeight_ = h;
              if (app) app->applicationScreenSizeChanged(w, h);
            }
            break;
          }
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            // Hiding and minimising may both be reported for one action; the flag lets the first
            // one through. Touches are cancelled before the application is told, so none is left
            // open in the background.
            if (!background_) {
              background_ = true;
              touches->cancelAllTouches();
              mouseDown_ = false;
              if (app) app->applicationDidEnterBackground();
            }
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            // A window shown for the first time was never in the background, so that event is
            // ignored.
            if (background_) {
              background_ = false;
              if (app) app->applicationWillEnterForeground();
            }
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            // The system lost the window's picture; the next frame paints it even if unchanged.
            if (renderer_) renderer_->invalidate();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // The release may go to another window, so a held button is given up now. This cancels
            // the finger touches as well.
            if (mouseDown_) {
              mouseDown_ = false;
              touches->cancelAllTouches();
            }
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  return open;
}

}  // namespace platform
