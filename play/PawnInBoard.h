// PawnInBoard.h: one piece on the play board: its picture, square, placement and move animation.
#pragma once

#include <string>

#include "play/rules/PlainBoard.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

namespace tarnwick {

class BoardChessLayer;
class FieldInBoard;

enum PieceType {
  kNoPiece = 0,
  kPawn = 1,
  kKnight = 2,
  kBishop = 3,
  kRook = 4,
  kQueen = 5,
  kKing = 6
};

// A layer the size of a square holding the piece's picture, placed at a square's lower-left
// corner in the gameboard's space. (a, b) is the square the piece stands on or is heading for;
// (prevA, prevB) the square it came from in its last move. The z-order follows the row (b + 10)
// so that pieces lower on the screen are drawn over the ones above them.
//
// Move animation: 0.3 s in a straight line; a knight goes one square along the longer leg of its
// jump first (0.15 s) and then to the target (0.15 s). The layer's onPawnMoved runs when the last
// step ends, which is where moves are judged. Game thread only.
class PawnInBoard : public scene::Layer {
 public:
  static constexpr float kMoveSeconds = 0.3f;
  static constexpr float kKnightLegSeconds = 0.15f;
  static constexpr int kAnimationTag = 71;

  static PawnInBoard* create(BoardChessLayer* layer, int a, int b, const std::string& fileName);
  bool initWithPawnType(BoardChessLayer* layer, int a, int b, const std::string& fileName);

  // The piece type named by a picture name: the last of "pawn", "knight", "rook", "bishop",
  // "queen", "king" (tested in that order) found in it; 0 when none is.
  static int typeFromFileName(const std::string& fileName);

  scene::Sprite* getPawnSprite() const { return sprite; }
  // Replaces the picture (a promotion).
  void setPicture(const std::string& fileName);

  int getType() const { return type; }
  void setType(int value) { type = value; }
  bool isBlack() const { return black; }
  void setBlack(bool value) { black = value; }
  bool isDragging() const { return dragging; }
  void setDragging(bool value) { dragging = value; }
  int getA() const { return a; }
  int getB() const { return b; }
  void setA(int value) { a = value; }
  void setB(int value) { b = value; }
  int getPrevA() const { return prevA; }
  int getPrevB() const { return prevB; }
  void setPrevA(int value) { prevA = value; }
  void setPrevB(int value) { prevB = value; }
  // The engine square of (a, b) and of (prevA, prevB).
  int getSquare() const { return PlainBoard::squareAt(a, b); }
  int getPrevSquare() const { return PlainBoard::squareAt(prevA, prevB); }

  // To a square: at once while dragged, else animated. Either way the z-order follows.
  void setLocation(FieldInBoard* field);
  // To a point of the gameboard: nothing when no square is there; while dragged the piece sits
  // at the point itself and takes that square, else it animates to that square.
  void setLocation(float x, float y);
  // Animates to (a, b) and calls the layer's onPawnMoved at the end; nothing when that square
  // does not exist. (a, b) become the target at once.
  void animateTo(int targetA, int targetB);
  // A short sideways shake of the picture (0.25 s): a drop on a square the piece cannot reach.
  void shake();
  bool isShaking() const;
  void setBoardZOrder(int row);
  // The picture's opacity: 100 for a captured piece held during a take-back, 255 otherwise.
  void setOpacity(std::uint8_t opacity) override;
  bool isAnimating() const;

 public:
  // For scene::createAutoreleasedWith; create... is the way to make one.
  PawnInBoard() = default;

 private:
  BoardChessLayer* layer = nullptr;  // owner of the gameboard this piece is drawn on
  scene::Sprite* sprite = nullptr;   // child
  int type = kNoPiece;
  int a = 0;
  int b = 0;
  int prevA = 0;
  int prevB = 0;
  bool black = false;
  bool dragging = false;
};

}  // namespace tarnwick
