// ScriptPlayer.h: plays a text script of touches, waits, key presses and screenshots into the
// running game, one command after another, as if a player did them.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "scene/Geometry.h"

namespace scene {
class ControlSwitch;
class MenuItem;
class Node;
}  // namespace scene

namespace tarnwick {

// One command a line; blank lines and lines starting with '#' are skipped:
//   tap X Y, drag X1 Y1 X2 Y2      design points, origin bottom left
//   tap-square SQ, drag-square A B  centres of squares of the board on show (e.g. e2)
//   tap-button KEY                  the visible, enabled button captioned Translate(KEY)
//                                   (or named KEY), else the switch named KEY; none is an
//                                   error (exit code 3)
//   tap-button-if KEY               the same, nothing when there is none
//   wait SECONDS, back, screenshot FILE, quit
//   key NAME                        a key as the keyboard gives it: left, right, up, down, enter,
//                                   space, tab, backtab, escape (the back key)
//   type TEXT                       TEXT typed one character after another (no spaces)
//   wait-idle                       until the work the game gave other threads (server
//                                   requests, imports until committed) is back: real time, at most
//                                   10 s; after that, exit code 3
//   resize W H                      a new surface size in pixels (a rotation), whole numbers;
//                                   a headless frame takes the new size (at most the longer
//                                   side of the first; past it, exit code 4)
// A malformed or unknown line is an error before anything runs (exit code 2). Numbers are plain
// decimals (an optional minus, digits, an optional fraction; a wait at most an hour); a file
// is at most 1 MiB, and a UTF-8 byte order mark before the first line is skipped.
// A touch (tap, drag, square or button) whose point lies outside the visible frame is refused
// as it comes and stops the run with exit code 2: no player could make it.
//
// The player runs inside the frame loop as a per-frame update of the director's scheduler, so
// commands execute on the game thread in order and time advances as in normal play: a tap is
// the finger down in one frame and up in the next, a drag moves over eight frames. With a day
// set, the script starts once that day's game scene is on the stage (the collection must be
// loaded first, so the player waits for the splash to hand over; when the scene has not come
// after 30 s of game time, the run stops with exit code 3).
//
// Game thread only; one player per process.
class ScriptPlayer {
 public:
  // Reads and checks the file; false with a message naming the line on failure.
  bool load(const std::string& path, std::string* error);
  // The same for a script given as text (tests).
  bool parse(const std::string& text, std::string* error);
  void setDay(int day) { day_ = day; }
  // Ends the director after the last command (headless runs would otherwise never end).
  void setQuitAtEnd(bool quit) { quitAtEnd_ = quit; }
  // Hooks the player into the director's scheduler; call before the frame loop starts.
  void start();
  // 0, 3 when a tap-button found no button or a square command found no board, 4 when a
  // screenshot could not be written.
  int exitCode() const { return exitCode_; }

  // The visible, enabled menu item under `root` whose caption is `text` (a caption cut with
  // "..." matches its beginning) or whose name is `key`; null when there is none.
  // A visible, enabled switch named `key` (the settings name theirs after the row's caption).
  static scene::ControlSwitch* findSwitch(scene::Node* root, const std::string& key);
  static scene::MenuItem* findButton(scene::Node* root, const std::string& key,
                                     const std::string& text);

 private:
  struct Command {
    std::string verb;
    std::vector<float> numbers;
    std::vector<std::string> words;
    int line = 0;
  };

  void update(float dt);
  bool waitForDay();
  // Runs commands until one needs later frames; false once the script is done.
  void runCommands(float dt);
  bool beginCommand(const Command& command);
  bool squareCentre(const std::string& square, scene::Vec2& centre, const Command& command);
  // False, and the run stopped with exit code 2, when `point` lies outside the visible frame.
  bool onScreen(const scene::Vec2& point, const Command& command);
  void fail(const Command& command, const std::string& message, int code);
  void finish();

  std::vector<Command> commands_;
  std::size_t next_ = 0;
  int day_ = 0;
  bool dayShown_ = false;
  float dayWait_ = 0.0f;  // game seconds spent waiting for the day's scene
  bool quitAtEnd_ = false;
  bool done_ = false;
  int exitCode_ = 0;

  // The command in progress.
  enum class Phase { Idle, Waiting, WaitingSync, TapUp, Dragging, Screenshot };
  Phase phase_ = Phase::Idle;
  float waitLeft_ = 0.0f;
  std::chrono::steady_clock::time_point syncDeadline_;
  scene::Vec2 from_;
  scene::Vec2 to_;
  int dragStep_ = 0;
  std::string shotFile_;
  int shotLine_ = 0;
};

}  // namespace tarnwick
