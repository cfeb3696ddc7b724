// FieldInBoard.h: one square of the play board: its markers and the touches that start on it.
#pragma once

#include "play/rules/PlainBoard.h"
#include "scene/Layer.h"

namespace tarnwick {

class BoardChessLayer;
class PawnInBoard;

// A square node, addressed by (a, b): a is the file (0 = a-file), b the row counted from the
// top of the screen (0 = rank 8). It is an almost invisible colour layer the size of a square,
// painted green while it is the selected square or a target. Each square is its own targeted
// touch receiver (priority 1, swallowing): the square under the finger when a touch begins gets
// the moves and the end, and turns them into selection, drag and move requests on its layer.
//
// Markers: `possible` (the selected piece may go here) and `possibleBeating` (it may capture
// here) are always stored, but painted only when "ShowPossibleMoves" is on; `active` (the
// selected square) is always painted. The piece on the square is not owned by it: pieces are
// children of the layer's gameboard. Game thread only.
class FieldInBoard : public scene::LayerColor {
 public:
  static constexpr int kTouchPriority = 1;
  // A drag begins once the finger is more than this many points from where it went down, in x
  // or in y; anything shorter is a tap.
  static constexpr float kDragThreshold = 6.1f;

  static FieldInBoard* create(int a, int b, BoardChessLayer* layer);
  bool initWithBoard(int a, int b, BoardChessLayer* layer);

  int getA() const { return a; }
  int getB() const { return b; }
  void setA(int value) { a = value; }
  void setB(int value) { b = value; }
  // The engine square (a1 = 0).
  int getSquare() const { return PlainBoard::squareAt(a, b); }
  float getX() const { return x; }
  float getY() const { return y; }
  void setX(float value);
  void setY(float value);

  PawnInBoard* getPawn() const { return pawn; }
  // Puts `piece` (or nothing) on the square; the piece takes the square's z-order.
  void setPawn(PawnInBoard* piece);

  bool isActive() const { return active; }
  void setActive(bool on);
  bool isPossible() const { return possible; }
  void setPossible(bool on);
  bool isPossibleBeating() const { return possibleBeating; }
  void setPossibleBeating(bool on);
  bool isDragged() const { return dragged; }
  void setDragged(bool on);
  bool isMoving() const { return moving; }
  // One end of the last move made on the board (either side's): tinted while nothing else
  // marks the square.
  bool isLastMove() const { return lastMove; }
  void setLastMove(bool on);
  // Repaints from the dragged, possible and possible-beating flags.
  void refresh();

  bool onTouchBegan(scene::Touch* touch) override;
  void onTouchMoved(scene::Touch* touch) override;
  void onTouchEnded(scene::Touch* touch) override;
  void onTouchCancelled(scene::Touch* touch) override;

 public:
  // For scene::createAutoreleasedWith; create... is the way to make one.
  FieldInBoard() = default;

 private:
  void paint(bool marked);
  bool showsTargets() const;

  BoardChessLayer* layer = nullptr;  // owner
  PawnInBoard* pawn = nullptr;       // not owned
  int a = 0;
  int b = 0;
  float x = 0.0f;
  float y = 0.0f;
  bool active = false;
  bool possible = false;
  bool possibleBeating = false;
  bool dragged = false;
  bool lastMove = false;
  bool moving = false;
  bool dragStarted = false;
};

}  // namespace tarnwick
