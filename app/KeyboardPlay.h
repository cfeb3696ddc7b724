// KeyboardPlay.h: play without a mouse: a square cursor on the board on show, typed moves, Tab
// between buttons.
#pragma once

#include <string>
#include <vector>

#include "scene/Geometry.h"
#include "scene/KeyDispatcher.h"
#include "scene/Layer.h"
#include "scene/Node.h"

namespace tarnwick {

// One per process, installed at launch as the oldest key receiver (screens that want a key
// first register after it). Tab and Shift+Tab move a focus, shown by a ring, over the visible,
// enabled buttons and switches of the screen on show (in reading order: rows from the top, each
// from the left), or of the top pop-up while one is open (the storage pop-up above every scene
// first); Enter or Space then presses the button or turns the switch. With no
// button in focus, on a board (the daily board or the library's), the arrows move a cursor over
// the squares, Enter or Space taps the square under it (pick up, then drop), and typed text
// that reads as a White move in standard notation ("Qh5", "Bxg6", "e8=Q") plays it as two taps.
// Where there is no board, or a pop-up holds it, the arrows move the focus instead; under a
// pop-up no square is tapped: Enter presses a one-button pop-up's button (else focuses its
// safest answer or first button), and "Q" or "N" answers the promotion question (typed with the
// move, "e8=Q", it answers the question when it comes). Escape stays the back key; backPressed
// gives the top pop-up the first say over it. Game thread only.
class KeyboardPlay : public scene::KeyReceiver {
 public:
  static KeyboardPlay& instance();
  // Registers with the key dispatcher; idempotent.
  void install();

  bool keyPressed(scene::Key key) override;
  bool textTyped(const std::string& text) override;
  // The back key (Escape, the device's back) before any screen hears it: true when the top
  // pop-up took it. The storage pop-up above every scene, and a pop-up of a menu screen, close
  // with their answer that spends nothing (Cancel, No, Later) or their one button (OK); one
  // with neither holds the key. Under the daily board's pop-ups the board decides as it always
  // has (it holds the key under a question and leaves to the menu from a finished play).
  bool backPressed();

  // The cursor square (a1 = 0) and the text typed so far, for tests.
  int cursor() const { return cursor_; }
  const std::string& typed() const { return typed_; }

 private:
  // The focused item if it is among `buttons`, else null.
  scene::Node* focused(const std::vector<scene::Node*>& buttons) const;
  // Moves the ring to `item` (null: no focus).
  void setFocus(scene::Node* item);
  // No focus once its button is no longer among those the keys reach (unless the screen put a
  // new one in its place).
  void dropLostFocus();
  bool moveFocus(bool forward);
  bool pressFocus();
  void showCursor();
  bool tapSquare(int square);
  // Presses the promotion pop-up's button of pendingPiece_ when the question is on show.
  bool answerPromotion();

  int cursor_ = 12;  // e2
  std::string typed_;
  char pendingPiece_ = '\0';                 // 'Q' or 'N' typed for the promotion under way
  bool awaitingPiece_ = false;               // a typed move promotes: its question is still to come
  scene::Node* focus_ = nullptr;             // compared only: the item may be gone
  scene::Node* focusScene_ = nullptr;        // compared only: the scene focus_ was set on
  scene::Rect focusBox_;                     // where focus_ was on the screen
  scene::Node* ring_ = nullptr;              // retained, on the focused button
  scene::LayerColor* cursorMark_ = nullptr;  // retained
  bool installed_ = false;
};

}  // namespace tarnwick
