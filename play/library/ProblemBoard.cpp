// ProblemBoard.cpp: squares, piece sprites from the style's pictures, marks and the tap to square
// mapping.
#include "play/library/ProblemBoard.h"

#include "platform/SettingsKeys.h"
#include "scene/Touch.h"

namespace tarnwick {
namespace {

// Draws a position as 64 coloured squares with piece sprites above them and turns touches back
// into square numbers. Drawing and touch share one mapping: column is `sq % 8`, row is `sq / 8`,
// with square 0 at the lower left. The squares are built once and only recoloured by `mark`, while
// `show` throws the piece sprites away and builds new ones, so the two can be called in either
// order. The board knows no rules and keeps no position; what a tap means is left to the listener.
const scene::Color3B kLight{240, 217, 181};
const scene::Color3B kDark{181, 136, 99};
const scene::Color3B kMarked{130, 190, 90};

// The low three bits give the type and 8 or more means Black: 13 is 8 + 5, so the name ends in
// "_black_queen.png". Types outside 1 to 6 give an empty name, which `show` takes as nothing to
// draw.
std::string pictureOf(merlon::Piece piece, const std::string& style) {
  static const char* const kNames[] = {"", "pawn", "knight", "bishop", "rook", "queen", "king"};
  const int type = piece & 7;
  if (type < 1 || type > 6) return "";
  return style + (piece >= 8 ? "_black_" : "_white_") + kNames[type] + ".png";
}

}  // namespace

ProblemBoard* ProblemBoard::create(float side, Listener listener) {
  auto* board = new ProblemBoard();
  if (!board->initWithSide(side, std::move(listener))) {
    delete board;
    return nullptr;
  }
  board->autorelease();
  return board;
}

bool ProblemBoard::initWithSide(float side, Listener listener) {
  if (!Layer::init()) return false;
  side_ = side;
  listener_ = std::move(listener);
  setContentSize({side, side});
  const float cell = side / 8;
  for (int sq = 0; sq < 64; ++sq) {
    scene::LayerColor* square =
        scene::LayerColor::create(scene::Color4B(255, 255, 255, 255), cell, cell);
    if (square == nullptr) return false;
    square->setPosition(static_cast<float>(sq % 8) * cell, static_cast<float>(sq / 8) * cell);
    addChild(square, 1);
    // Pushed in square order so that the index equals the square number; `paint` reads the entry,
    // so it has to come after.
    squares_.push_back(square);
    paint(sq, false);
  }
  setTouchEnabled(true);
  return true;
}

void ProblemBoard::paint(int sq, bool marked) {
  // An even sum of column and row is dark: a1 is 0 + 0, h1 is 7 + 0 and so light.
  const bool dark = (sq % 8 + sq / 8) % 2 == 0;
  squares_[static_cast<std::size_t>(sq)]->setColor(marked ? kMarked : dark ? kDark : kLight);
}

void ProblemBoard::show(const merlon::Board& board) {
  for (scene::Sprite* p : pieces_) p->removeFromParent();
  pieces_.clear();
  // Read at every call, so a changed piece style shows at the next redraw.
  const std::string style = keys::PiecesStyle.get();
  const float cell = side_ / 8;
  for (int sq = 0; sq < 64; ++sq) {
    const std::string name = pictureOf(board.squares[sq], style);
    if (name.empty()) continue;
    scene::Sprite* piece = scene::Sprite::create(name);
    if (piece == nullptr) continue;
    const scene::Size size = piece->getContentSize();
    // The longer side is fitted to 92% of a cell, keeping the proportions; the test avoids
    // dividing by zero.
    if (size.width > 0 && size.height > 0)
      piece->setScale(0.92f * cell / std::max(size.width, size.height));
    piece->setPosition((static_cast<float>(sq % 8) + 0.5f) * cell,
                       (static_cast<float>(sq / 8) + 0.5f) * cell);
    addChild(piece, 2);
    pieces_.push_back(piece);
  }
}

void ProblemBoard::mark(const std::vector<int>& squares) {
  // All squares are repainted first, so marks never add up between calls.
  for (int sq = 0; sq < 64; ++sq) paint(sq, false);
  for (int sq : squares)
    if (sq >= 0 && sq < 64) paint(sq, true);
}

scene::Vec2 ProblemBoard::squareCentreInWorld(int square) const {
  const float cell = side_ / 8;
  const scene::Vec2 local((static_cast<float>(square % 8) + 0.5f) * cell,
                          (static_cast<float>(square / 8) + 0.5f) * cell);
  return getNodeToWorldTransform().apply(local);
}

int ProblemBoard::squareAt(const scene::Vec2& world) const {
  const scene::Vec2 p = convertToNodeSpace(world);
  // The upper edges are excluded, since x equal to `side_` would give column 8 and wrap into the
  // next row. With a side of 400, the point (130, 60) gives row 1, column 2, square 10.
  if (p.x < 0 || p.y < 0 || p.x >= side_ || p.y >= side_) return -1;
  const float cell = side_ / 8;
  return static_cast<int>(p.y / cell) * 8 + static_cast<int>(p.x / cell);
}

bool ProblemBoard::onTouchBegan(scene::Touch* touch) {
  return isVisible() && squareAt(touch->getLocation()) >= 0;
}

void ProblemBoard::onTouchEnded(scene::Touch* touch) {
  // The square under the release counts, not the one first touched; a release off the board
  // reports nothing. The listener may be empty, as on a board that is only looked at.
  const int sq = squareAt(touch->getLocation());
  if (sq >= 0 && listener_) listener_(sq);
}

}  // namespace tarnwick
