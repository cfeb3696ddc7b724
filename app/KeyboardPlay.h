// KeyboardPlay.h: play without a mouse: a square cursor on the board on show, typed moves, Tab
// between buttons.
#pragma once

#include <string>

#include "scene/KeyDispatcher.h"
#include "scene/Layer.h"

namespace tarnwick {

// One per process, installed at launch as the oldest key receiver (screens that want a key
// first register after it). Tab and Shift+Tab move a focus over the visible, enabled buttons of
// the screen on show (in drawing order) and press it down; Enter or Space then presses it. With
// no button in focus, on a board (the daily board or the library's), the arrows move a cursor
// over the squares, Enter or Space taps the square under it (pick up, then drop), and typed
// text that reads as a White move in standard notation ("Qh5", "Bxg6", "e8=Q") plays it as two
// taps. Escape stays the back key. Game thread only.
class KeyboardPlay : public scene::KeyReceiver {
 public:
  static KeyboardPlay& instance();
  // Registers with the key dispatcher; idempotent.
  void install();

  bool keyPressed(scene::Key key) override;
  bool textTyped(const std::string& text) override;

  // The cursor square (a1 = 0) and the text typed so far, for tests.
  int cursor() const { return cursor_; }
  const std::string& typed() const { return typed_; }

 private:
  bool moveFocus(bool forward);
  bool pressFocus();
  void showCursor();
  bool tapSquare(int square);

  int cursor_ = 12;  // e2
  std::string typed_;
  scene::Node* focusScene_ = nullptr;  // the scene the focus was set on
  int focus_ = -1;
  scene::LayerColor* cursorMark_ = nullptr;  // retained
  bool installed_ = false;
};

}  // namespace tarnwick
