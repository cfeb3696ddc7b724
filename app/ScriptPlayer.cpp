// ScriptPlayer.cpp: parsing a play script and feeding it to the game frame by frame.
#include "app/ScriptPlayer.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/BackgroundWork.h"
#include "platform/sdl/SdlRenderer.h"
#include "play/BoardChessLayer.h"
#include "play/FieldInBoard.h"
#include "play/GameScene.h"
#include "play/library/ProblemBoard.h"
#include "puzzle/Puzzle.h"
#include "scene/Application.h"
#include "scene/ControlSwitch.h"
#include "scene/Director.h"
#include "scene/KeyDispatcher.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "scene/Transition.h"
#include "state/LanguageManager.h"
#include "state/ResourceManager.h"
#include "widgets/MenuButton.h"

namespace tarnwick {
namespace {

// Turns a text script into touches, keys, waits and screenshots, one step per frame. load reads
// the file and parse checks every line against kShapes before anything runs, so beginCommand can
// index its arguments unchecked. After start, update first brings up the requested day, if there
// is one, then runCommands finishes the phase left by the last command and begins the next. Errors
// while running set an exit code and go through finish, which ends the director: 2 for a point
// outside the frame, 3 for something the game did not provide, 4 for picture trouble.
constexpr int kDragFrames = 8;
// The splash shows for a few seconds; far longer means it will never hand over.
constexpr float kDayWaitSeconds = 30.0f;

// How many arguments a verb takes. Numbers come before words on the line, and parse relies on that
// order when it splits them.
struct Shape {
  const char* verb;
  int numbers;
  int words;
};
// A verb added here also needs its own branch in beginCommand: whatever matches no branch there
// falls through to the end and quits the script.
constexpr Shape kShapes[] = {{"tap", 2, 0},         {"drag", 4, 0},       {"tap-square", 0, 1},
                             {"drag-square", 0, 2}, {"tap-button", 0, 1}, {"tap-button-if", 0, 1},
                             {"wait", 1, 0},        {"back", 0, 0},       {"screenshot", 0, 1},
                             {"quit", 0, 0},        {"resize", 2, 0},     {"wait-idle", 0, 0},
                             {"key", 0, 1},         {"type", 0, 1}};

// A script is a page of commands; far more is not a script.
constexpr std::size_t kMaxScriptBytes = 1 << 20;
constexpr float kMaxWaitSeconds = 3600.0f;
// Also keeps the cast to int in the resize check within range, since plainNumber refuses larger
// values first.
constexpr float kMaxCoordinate = 100000.0f;

// A decimal number as a person writes it: an optional minus, digits, an optional fraction, at
// most kMaxCoordinate. No exponent, no "inf" or "nan", no hexadecimal, nothing after it.
bool plainNumber(const std::string& text, float& value) {
  std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
  const std::size_t digits = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  // At least one digit is needed on either side of the point: "5." and ".5" pass, while "-", "."
  // and an empty text do not.
  bool any = i > digits;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fraction = ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    any = any || i > fraction;
  }
  // i stops at the first character that does not fit, so "12px" ends at 2 of 4 and is refused.
  if (!any || i != text.size() || text.size() > 16) return false;
  value = std::strtof(text.c_str(), nullptr);
  return std::fabs(value) <= kMaxCoordinate;
}

bool isSquareName(const std::string& s) {
  return s.size() == 2 && s[0] >= 'a' && s[0] <= 'h' && s[1] >= '1' && s[1] <= '8';
}

// During a transition the running scene is the transition itself, so the incoming scene is
// returned, where the buttons and board to be touched are. Null when nothing runs yet; the
// searches below accept that.
scene::Scene* shownScene() {
  scene::Scene* scene = scene::Director::getInstance()->getRunningScene();
  if (auto* transition = dynamic_cast<scene::TransitionScene*>(scene))
    scene = transition->getInScene();
  return scene;
}

scene::TouchDispatcher* touches() {
  return scene::Director::getInstance()->getTouchDispatcher();
}

// A node's own flag is not enough: a button inside a hidden pop-up still calls itself visible, so
// each ancestor is asked too.
bool visibleChain(const scene::Node* node) {
  for (; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

}  // namespace

bool ScriptPlayer::load(const std::string& path, std::string* error) {
  std::error_code ec;
  // Checked first because opening a folder as a stream can succeed on some systems and fail only
  // at the first read.
  if (std::filesystem::is_directory(path, ec)) {
    *error = "the script " + path + " is a folder";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read the script " + path;
    return false;
  }
  // Read in pieces up to the limit, so an endless source (a device, a pipe) is refused, not
  // read until memory runs out.
  std::string text;
  char piece[64 * 1024];
  // The last read usually comes up short and sets the fail state, yet its bytes count; gcount lets
  // them in. The next read then delivers 0 and ends the loop.
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    text.append(piece, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
      *error =
          "the script " + path + " is longer than " + std::to_string(kMaxScriptBytes) + " bytes";
      return false;
    }
  }
  // Reaching the end of the file also sets the fail state, so only bad() tells a real read error
  // from a normal end.
  if (in.bad()) {
    *error = "cannot read the script " + path;
    return false;
  }
  return parse(text, error);
}

// Stops at the first bad line and describes it in *error, which must not be null. Commands parsed
// before that line stay in commands_, so a script that returned false must not be started.
bool ScriptPlayer::parse(const std::string& text, std::string* error) {
  commands_.clear();
  // An editor's byte order mark before the first line is no part of it.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::istringstream lines(text.rfind(kByteOrderMark, 0) == 0 ? text.substr(kByteOrderMark.size())
                                                              : text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    Command command;
    command.line = number;
    // Blank lines and comments are skipped after counting, so reported numbers match the file. A #
    // is a comment only at the start of the first word: "tap 10 20 # here" has four arguments and
    // is refused.
    if (!(words >> command.verb) || command.verb[0] == '#') continue;
    const Shape* shape = nullptr;
    for (const Shape& s : kShapes) {
      if (command.verb == s.verb) shape = &s;
    }
    if (!shape) {
      *error = "line " + std::to_string(number) + ": unknown command \"" + command.verb + "\"";
      return false;
    }
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    if (static_cast<int>(args.size()) != shape->numbers + shape->words) {
      *error = "line " + std::to_string(number) + ": \"" + command.verb + "\" takes " +
               std::to_string(shape->numbers + shape->words) + " argument(s)";
      return false;
    }
    for (int i = 0; i < shape->numbers; ++i) {
      const std::string& a = args[static_cast<std::size_t>(i)];
      float value = 0.0f;
      const bool readable = plainNumber(a, value);
      // The order matters: value is looked at only once plainNumber has accepted the text. A
      // resize needs whole pixels, so 800 passes and 800.5 does not.
      if (!readable || (command.verb == "wait" && (value < 0.0f || value > kMaxWaitSeconds)) ||
          (command.verb == "resize" &&
           (value < 1.0f || value != static_cast<float>(static_cast<int>(value))))) {
        *error = "line " + std::to_string(number) + ": \"" + a + "\" is not a valid number";
        return false;
      }
      command.numbers.push_back(value);
    }
    for (std::size_t i = static_cast<std::size_t>(shape->numbers); i < args.size(); ++i) {
      // Only the name is tested here and the key is discarded; beginCommand looks it up again.
      // "escape" is let through by hand because it goes to the back key dispatcher instead of the
      // key dispatcher.
      scene::Key named;
      if (command.verb == "key" && !scene::KeyDispatcher::keyFromName(args[i], named) &&
          args[i] != "escape") {
        *error = "line " + std::to_string(number) + ": \"" + args[i] + "\" is not a key name";
        return false;
      }
      if ((command.verb == "tap-square" || command.verb == "drag-square") &&
          !isSquareName(args[i])) {
        *error =
            "line " + std::to_string(number) + ": \"" + args[i] + "\" is not a square (a1 to h8)";
        return false;
      }
      command.words.push_back(args[i]);
    }
    commands_.push_back(std::move(command));
  }
  return true;
}

void ScriptPlayer::start() {
  // Registered under this object, the same handle finish uses to unschedule it. The callback holds
  // a bare pointer, so the player must outlive its registration.
  scene::Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); },
                                                                 this, INT_MIN, false);
}

void ScriptPlayer::update(float dt) {
  if (done_) return;
  if (day_ > 0 && !dayShown_) {
    if (!waitForDay()) {
      dayWait_ += dt;
      // waitForDay may itself have failed and finished; testing done_ keeps the timeout from
      // reporting a second error.
      if (!done_ && dayWait_ > kDayWaitSeconds) {
        // The splash could not hand over (no collection, no menu): say so instead of waiting on.
        std::fprintf(stderr, "tarnwick: day %d: the game scene did not come within %.0f s\n", day_,
                     static_cast<double>(kDayWaitSeconds));
        exitCode_ = 3;
        finish();
      }
      return;
    }
  }
  runCommands(dt);
}

// Called once a frame until it returns true. One call replaces the first settled scene with the
// day's game scene and still returns false; later calls see that scene running and wait until its
// board layer has a parent, so the first command finds a board to touch.
bool ScriptPlayer::waitForDay() {
  scene::Director* director = scene::Director::getInstance();
  ResourceManager* resources = ResourceManager::getInstance();
  if (dynamic_cast<GameScene*>(director->getRunningScene())) {
    auto* game = static_cast<GameScene*>(director->getRunningScene());
    if (game->getBoardLayer() && game->getBoardLayer()->getParent()) dayShown_ = true;
    return dayShown_;
  }
  // The collection is loaded while the splash leaves; go once the first screen is settled.
  if (resources->puzzlesCount() == 0 || director->getNextScene() ||
      dynamic_cast<scene::TransitionScene*>(director->getRunningScene())) {
    return false;
  }
  Puzzle* puzzle = resources->getPuzzle(day_);
  if (!puzzle) {
    std::fprintf(stderr, "tarnwick: day %d has no puzzle\n", day_);
    exitCode_ = 3;
    finish();
    return false;
  }
  // A day named at launch is opened if it is still locked, before the game scene is built from it.
  if (puzzle->isLocked()) puzzle->setOpened();
  GameScene* scene = GameScene::createWithDay(day_);
  if (!scene) {
    std::fprintf(stderr, "tarnwick: the game scene of day %d could not be built\n", day_);
    exitCode_ = 3;
    finish();
    return false;
  }
  director->replaceScene(scene);
  return false;
}

// First completes what the previous command left in phase_, then starts commands until one needs a
// later frame. A tap therefore takes two frames: pressed in one, released in the next, where the
// following command may already begin.
void ScriptPlayer::runCommands(float dt) {
  switch (phase_) {
    case Phase::Waiting:
      waitLeft_ -= dt;
      // The small tolerance absorbs rounding left by subtracting many frame times, which could
      // otherwise cost one extra frame.
      if (waitLeft_ > 1e-4f) return;
      break;
    case Phase::WaitingSync:
      if (platform::backgroundWorkInFlight() > 0) {
        if (std::chrono::steady_clock::now() < syncDeadline_) return;
        // next_ was advanced before the command began, so next_ - 1 is the wait-idle line being
        // reported.
        fail(commands_[next_ - 1], "the game's background work did not end within 10 s", 3);
        return;
      }
      break;
    case Phase::TapUp:
      touches()->touchEnded(0, from_);
      break;
    case Phase::Dragging:
      // The press came in an earlier frame; then eight frames each move an eighth of the way and a
      // ninth releases. From x 100 to 180, step 3 is at 130 and step 8 exactly at 180, so the
      // finger is on the target before it lifts.
      if (dragStep_ < kDragFrames) {
        ++dragStep_;
        touches()->touchMoved(
            0, from_ + (to_ - from_) * (static_cast<float>(dragStep_) / kDragFrames));
        return;
      }
      touches()->touchEnded(0, to_);
      break;
    case Phase::Screenshot: {
      auto* renderer =
          dynamic_cast<platform::SdlRenderer*>(scene::Director::getInstance()->getRenderer());
      // Runs a frame after the command, when the kept frame has been drawn. The Command is no
      // longer at hand here, so the message uses the line and file name stored with it.
      if (!renderer || !renderer->saveLastFrame(shotFile_)) {
        std::fprintf(stderr, "tarnwick: script line %d: could not save the screenshot %s\n",
                     shotLine_, shotFile_.c_str());
        exitCode_ = 4;
        finish();
        return;
      }
      // Keeping is switched on for one screenshot at a time; the next one turns it on again.
      renderer->setKeepFrames(false);
      break;
    }
    case Phase::Idle:
      break;
  }
  phase_ = Phase::Idle;
  while (!done_ && next_ < commands_.size()) {
    const Command& command = commands_[next_++];
    if (beginCommand(command)) return;  // continues in later frames
  }
  // Reached only when the last command has completed its phase, so a final tap is still released
  // and a final screenshot still written. Without quitAtEnd_ the game simply carries on.
  if (!done_ && next_ >= commands_.size() && quitAtEnd_) finish();
}

// Returns true when the rest of the script must wait for a later frame, which includes a failed
// command, and false when the next one may start at once.
bool ScriptPlayer::beginCommand(const Command& c) {
  scene::Director* director = scene::Director::getInstance();
  if (c.verb == "tap" || c.verb == "tap-square") {
    if (c.verb == "tap") {
      from_ = scene::Vec2(c.numbers[0], c.numbers[1]);
    } else if (!squareCentre(c.words[0], from_, c)) {
      return true;
    }
    if (!onScreen(from_, c)) return true;
    touches()->touchBegan(0, from_);
    phase_ = Phase::TapUp;
    return true;
  }
  if (c.verb == "drag" || c.verb == "drag-square") {
    if (c.verb == "drag") {
      from_ = scene::Vec2(c.numbers[0], c.numbers[1]);
      to_ = scene::Vec2(c.numbers[2], c.numbers[3]);
    } else if (!squareCentre(c.words[0], from_, c) || !squareCentre(c.words[1], to_, c)) {
      return true;
    }
    // Both ends are checked before the press, so a refused drag never leaves a touch held down.
    if (!onScreen(from_, c) || !onScreen(to_, c)) return true;
    touches()->touchBegan(0, from_);
    dragStep_ = 0;
    phase_ = Phase::Dragging;
    return true;
  }
  if (c.verb == "tap-button" || c.verb == "tap-button-if") {
    const std::string& key = c.words[0];
    // The key serves both as a node name and, translated, as a caption, so a script can name a
    // button in any language the game is set to. Switches are tried only when no button matches.
    scene::Node* item = findButton(shownScene(), key, LanguageManager::Translate(key));
    if (!item) item = findSwitch(shownScene(), key);
    if (!item) {
      if (c.verb == "tap-button") fail(c, "no visible, enabled button \"" + key + "\"", 3);
      // A missing optional button leaves done_ false, so the next command starts in the same
      // frame; after a failed tap-button done_ is true and the script stops.
      return done_;
    }
    const scene::Rect box = item->getBoundingBoxInWorld();
    from_ = scene::Vec2(box.getMidX(), box.getMidY());
    if (!onScreen(from_, c)) return true;
    touches()->touchBegan(0, from_);
    phase_ = Phase::TapUp;
    return true;
  }
  if (c.verb == "wait") {
    waitLeft_ = c.numbers[0];
    phase_ = Phase::Waiting;
    return true;
  }
  if (c.verb == "wait-idle") {
    // Real time, not game time: the work runs on other threads, however fast frames run.
    syncDeadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    phase_ = Phase::WaitingSync;
    return true;
  }
  if (c.verb == "key" || c.verb == "type") {
    // As the window delivers them; the next command runs in the next frame.
    scene::Key key;
    if (c.verb == "type") {
      // Sent one char at a time, as if typed: "Qh5" arrives as three texts. Words are split at
      // white space, so a typed text cannot contain a space.
      for (char ch : c.words[0]) scene::KeyDispatcher::instance().dispatchText(std::string(1, ch));
    } else if (c.words[0] == "escape") {
      director->getBackKeyDispatcher()->dispatchBackKey();
    } else if (scene::KeyDispatcher::keyFromName(c.words[0], key)) {
      scene::KeyDispatcher::instance().dispatchKey(key);
    }
    return true;
  }
  if (c.verb == "back") {
    director->getBackKeyDispatcher()->dispatchBackKey();
    return true;  // the next command runs in the next frame, after the scene reacted
  }
  if (c.verb == "resize") {
    // A rotation: the same handler a window's new drawable size reaches. A headless frame turns
    // with it; a window keeps its size (the window manager owns it), only the layout turns.
    const int width = static_cast<int>(c.numbers[0]), height = static_cast<int>(c.numbers[1]);
    auto* renderer = dynamic_cast<platform::SdlRenderer*>(director->getRenderer());
    // The frame is resized before the application hears of it, so the new layout is never applied
    // to a headless frame that refused the size.
    if (renderer && renderer->isOffscreen() && !renderer->resizeOffscreen(width, height)) {
      fail(c, "the headless frame cannot grow past its first size", 4);
      return true;
    }
    if (scene::Application* app = scene::Application::getInstance()) {
      app->applicationScreenSizeChanged(width, height);
    }
    return true;  // the next command runs in the next frame, on the new layout
  }
  if (c.verb == "screenshot") {
    auto* renderer = dynamic_cast<platform::SdlRenderer*>(director->getRenderer());
    if (!renderer) {
      fail(c, "no picture to save (the renderer draws nothing)", 4);
      return true;
    }
    // This frame is kept when it is drawn; the next frame's update writes it.
    renderer->setKeepFrames(true);
    shotFile_ = c.words[0];
    shotLine_ = c.line;
    phase_ = Phase::Screenshot;
    return true;
  }
  // quit
  finish();
  return true;
}

namespace {

// The library's board on show (free play or a solution), searched depth first.
ProblemBoard* problemBoardUnder(scene::Node* node) {
  if (node == nullptr) return nullptr;
  // A hidden board ends the search of its own branch, but the caller goes on to its siblings, so a
  // visible board further along is still found.
  if (auto* board = dynamic_cast<ProblemBoard*>(node)) return board->isVisible() ? board : nullptr;
  for (scene::Node* child : node->getChildren())
    if (ProblemBoard* found = problemBoardUnder(child)) return found;
  return nullptr;
}

}  // namespace

// Squares count from a1 = 0 along the ranks: e2 is 1 * 8 + 4 = 12. The library's board is asked
// first, then the daily one; with neither, the script fails and centre is left unset.
bool ScriptPlayer::squareCentre(const std::string& square, scene::Vec2& centre, const Command& c) {
  if (ProblemBoard* board = problemBoardUnder(shownScene())) {
    centre = board->squareCentreInWorld((square[1] - '1') * 8 + (square[0] - 'a'));
    return true;
  }
  auto* game = dynamic_cast<GameScene*>(shownScene());
  BoardChessLayer* layer = game ? game->getBoardLayer() : nullptr;
  if (!layer || !layer->getGameboard()) {
    fail(c, "no board on show for " + square, 3);
    return false;
  }
  FieldInBoard* field = layer->getFieldFromSquare((square[1] - '1') * 8 + (square[0] - 'a'));
  const float side = layer->getSquareSide();
  // The field's position is treated as its corner, so half a side is added each way before the
  // board converts the point to world coordinates, the space touches use.
  centre = layer->getGameboard()->convertToWorldSpace(
      scene::Vec2(field->getX() + side / 2.0f, field->getY() + side / 2.0f));
  return true;
}

scene::MenuItem* ScriptPlayer::findButton(scene::Node* root, const std::string& key,
                                          const std::string& text) {
  if (!root) return nullptr;
  if (auto* item = dynamic_cast<scene::MenuItem*>(root)) {
    bool match = item->getName() == key;
    if (auto* button = dynamic_cast<MenuButton*>(item); button && button->getCaption()) {
      const std::string& caption = button->getCaption()->getString();
      // A caption shortened to fit ends in dots and is compared by what remains: "Daily pu..."
      // matches a text starting with "Daily pu". Requiring more than three characters keeps a bare
      // "..." from matching everything.
      const bool cut = caption.size() > 3 && caption.ends_with("...");
      match = match || (!text.empty() && caption == text) ||
              (cut && text.starts_with(caption.substr(0, caption.size() - 3)));
    }
    // A match that is disabled or hidden does not end the search; another item with the same name
    // may still be usable.
    if (match && item->isEnabled() && visibleChain(item)) return item;
  }
  // Drawn last is on top: search the children in reverse drawing order.
  const std::vector<scene::Node*>& children = root->getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (scene::MenuItem* found = findButton(*it, key, text)) return found;
  }
  return nullptr;
}

// Same topmost-first search as findButton, but by name alone, with no caption compared.
scene::ControlSwitch* ScriptPlayer::findSwitch(scene::Node* root, const std::string& key) {
  if (!root) return nullptr;
  if (auto* control = dynamic_cast<scene::ControlSwitch*>(root)) {
    if (control->getName() == key && control->isEnabled() && visibleChain(control)) return control;
  }
  const std::vector<scene::Node*>& children = root->getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (scene::ControlSwitch* found = findSwitch(*it, key)) return found;
  }
  return nullptr;
}

bool ScriptPlayer::onScreen(const scene::Vec2& point, const Command& c) {
  // A player can only touch what the frame shows; a tap beside it would prove nothing.
  const scene::Rect visible = scene::Director::getInstance()->getVisibleRect();
  // Points exactly on the edge count as inside.
  if (point.x >= visible.getMinX() && point.x <= visible.getMaxX() &&
      point.y >= visible.getMinY() && point.y <= visible.getMaxY()) {
    return true;
  }
  char where[160];
  std::snprintf(where, sizeof where,
                "(%.0f, %.0f) is outside the visible frame (%.0f, %.0f) to (%.0f, %.0f)",
                static_cast<double>(point.x), static_cast<double>(point.y),
                static_cast<double>(visible.getMinX()), static_cast<double>(visible.getMinY()),
                static_cast<double>(visible.getMaxX()), static_cast<double>(visible.getMaxY()));
  fail(c, std::string("refused: ") + where, 2);
  return false;
}

void ScriptPlayer::fail(const Command& c, const std::string& message, int code) {
  std::fprintf(stderr, "tarnwick: script line %d: %s\n", c.line, message.c_str());
  exitCode_ = code;
  finish();
}

// done_ is set first, so a further update returns at once and the loop in runCommands stops. The
// exit code must be set before this call by whoever reports an error; a normal end leaves it
// alone.
void ScriptPlayer::finish() {
  done_ = true;
  scene::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
  scene::Director::getInstance()->end();
}

}  // namespace tarnwick
