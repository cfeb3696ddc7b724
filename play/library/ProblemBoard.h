// ProblemBoard.h: a square board of a position, drawn from an engine board, that reports taps on
// its squares.
#pragma once
#include <functional>
#include <vector>

#include "engine/board.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

namespace tarnwick {

// Light and dark squares of its own colour under the piece style's pictures ("PiecesStyle");
// its position is its lower-left corner, a1 there. A tap on a square calls the listener with
// the engine square (a1 = 0). Game thread only.
class ProblemBoard : public scene::Layer {
 public:
  using Listener = std::function<void(int square)>;

  static ProblemBoard* create(float side, Listener listener);
  bool initWithSide(float side, Listener listener);

  // Draws the pieces of `board`.
  void show(const merlon::Board& board);
  // Tints these squares (the selected piece and its targets); an empty list clears them.
  void mark(const std::vector<int>& squares);
  float getSide() const { return side_; }
  // The centre of `square` in world points.
  scene::Vec2 squareCentreInWorld(int square) const;

  bool onTouchBegan(scene::Touch* touch) override;
  void onTouchEnded(scene::Touch* touch) override;

 protected:
  ProblemBoard() = default;

 private:
  int squareAt(const scene::Vec2& world) const;
  void paint(int square, bool marked);

  float side_ = 0;
  Listener listener_;
  std::vector<scene::LayerColor*> squares_;
  std::vector<scene::Sprite*> pieces_;
};

}  // namespace tarnwick
