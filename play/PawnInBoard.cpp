// PawnInBoard.cpp: a piece's picture, its placement on the gameboard and its move animation.
#include "play/PawnInBoard.h"

#include <cstdlib>

#include "play/BoardChessLayer.h"
#include "play/FieldInBoard.h"
#include "scene/InstantActions.h"
#include "scene/IntervalActions.h"

namespace tarnwick {

// Draws one piece and moves it over the gameboard, taking its type and colour from the picture's
// name. Both setLocation forms place the piece at once while it is dragged and otherwise go
// through animateTo, which takes over the target square, runs one tagged action and ends by
// calling onPawnMoved on the layer. So (a, b) can be ahead of what is on screen. shake moves only
// the sprite inside this layer, so it can run during a move.
PawnInBoard* PawnInBoard::create(BoardChessLayer* layer, int a, int b,
                                 const std::string& fileName) {
  return scene::createAutoreleasedWith<PawnInBoard>(&PawnInBoard::initWithPawnType, layer, a, b,
                                                    fileName);
}

int PawnInBoard::typeFromFileName(const std::string& fileName) {
  // The order matters only for names holding two of the words; the last hit wins.
  static constexpr struct {
    const char* word;
    int type;
  } kWords[] = {{"pawn", kPawn},     {"knight", kKnight}, {"rook", kRook},
                {"bishop", kBishop}, {"queen", kQueen},   {"king", kKing}};
  int type = kNoPiece;
  for (const auto& w : kWords) {
    // find searches the whole string, folder names included. "knight" does not contain "king", so
    // a knight's picture is not taken for a king's.
    if (fileName.find(w.word) != std::string::npos) type = w.type;
  }
  return type;
}

bool PawnInBoard::initWithPawnType(BoardChessLayer* owner, int fileA, int rowB,
                                   const std::string& fileName) {
  if (!owner || !Layer::init()) return false;
  layer = owner;
  a = prevA = fileA;
  b = prevB = rowB;
  const float side = owner->getSquareSide();
  setContentSize(scene::Size(side, side));
  sprite = scene::Sprite::create(fileName);
  if (!sprite) return false;
  sprite->setAnchorPoint(scene::Vec2(0.5f, 0.5f));
  sprite->setPosition(side / 2.0f, side / 2.0f);
  // Fits the picture by width alone: 128 wide on a square of 64 gives 0.5. The test avoids a
  // division by zero.
  if (sprite->getContentSize().width > 0.0f)
    sprite->setScale(side / sprite->getContentSize().width);
  addChild(sprite);
  type = typeFromFileName(fileName);
  black = fileName.find("black") != std::string::npos;
  return true;
}

void PawnInBoard::setPicture(const std::string& fileName) {
  // Type, colour and the scale worked out at init stay as they are, so a promotion has to call
  // setType as well.
  if (sprite) sprite->setTexture(fileName);
}

void PawnInBoard::setLocation(FieldInBoard* field) {
  if (!field) return;
  if (dragging) {
    stopActionByTag(kAnimationTag);
    setPosition(field->getX(), field->getY());
    a = field->getA();
    b = field->getB();
  } else {
    animateTo(field->getA(), field->getB());
  }
  // After animateTo, b is already the target row although the move has only begun, so the piece
  // has its new depth all the way.
  setBoardZOrder(b);
}

void PawnInBoard::setLocation(float x, float y) {
  FieldInBoard* field = layer->getFieldFromPoint(scene::Vec2(x, y));
  if (!field) return;
  if (dragging) {
    setPosition(x, y);
    a = field->getA();
    b = field->getB();
  } else {
    animateTo(field->getA(), field->getB());
  }
  setBoardZOrder(b);
}

namespace {
constexpr int kShakeTag = 0x5ac;
}  // namespace

void PawnInBoard::shake() {
  if (sprite == nullptr) return;
  const scene::Vec2 rest = sprite->getPosition();
  sprite->stopActionByTag(kShakeTag);
  sprite->setPosition(rest);
  const float reach = 0.08f * sprite->getContentSize().width;
  scene::Action* shaking = scene::Sequence::create(
      scene::MoveBy::create(0.04f, {reach, 0}), scene::MoveBy::create(0.08f, {-2 * reach, 0}),
      scene::MoveBy::create(0.08f, {2 * reach, 0}), scene::MoveBy::create(0.04f, {-reach, 0}),
      scene::Place::create(rest));
  shaking->setTag(kShakeTag);
  sprite->runAction(shaking);
}

bool PawnInBoard::isShaking() const {
  return sprite != nullptr && sprite->getActionByTag(kShakeTag) != nullptr;
}

void PawnInBoard::animateTo(int targetA, int targetB) {
  FieldInBoard* target = layer->getFieldAt(targetA, targetB);
  if (!target) return;
  const int fromA = a, fromB = b;
  a = targetA;
  b = targetB;
  // The stopped sequence does not reach its arrived step, so a move replaced midway makes no
  // onPawnMoved call of its own.
  stopActionByTag(kAnimationTag);
  const scene::Vec2 end(target->getX(), target->getY());
  BoardChessLayer* owner = layer;
  auto* arrived = scene::CallFunc::create([owner] { owner->onPawnMoved(); });
  scene::Action* action = nullptr;
  const int da = targetA - fromA, db = targetB - fromB;
  // From (1, 7) to (2, 5), da is 1 and db is -2: the leg goes one square up, then the second step
  // runs slantwise to the target. When a drag has already set (a, b) to the target, both
  // differences are 0 and the knight slides straight.
  if (type == kKnight && (std::abs(da) >= 2 || std::abs(db) > 1)) {
    const float side = layer->getSquareSide();
    scene::Vec2 leg = getPosition();
    if (std::abs(da) >= 2) {
      leg.x += da > 0 ? side : -side;
    } else {
      // Rows grow downwards, screen y upwards.
      leg.y += db > 0 ? -side : side;
    }
    action = scene::Sequence::create(scene::MoveTo::create(kKnightLegSeconds, leg),
                                     scene::MoveTo::create(kKnightLegSeconds, end), arrived);
  } else {
    action = scene::Sequence::create(scene::MoveTo::create(kMoveSeconds, end), arrived);
  }
  action->setTag(kAnimationTag);
  runAction(action);
}

void PawnInBoard::setBoardZOrder(int row) {
  if (getParent()) {
    // Once on the board, the piece is reordered through its parent, which keeps the drawing order:
    // row 0 gets 10, row 7 gets 17.
    getParent()->reorderChild(this, row + 10);
  } else {
    setLocalZOrder(row + 10);
  }
}

void PawnInBoard::setOpacity(std::uint8_t opacity) {
  Layer::setOpacity(opacity);
  if (sprite) sprite->setOpacity(opacity);
}

bool PawnInBoard::isAnimating() const {
  return getActionByTag(kAnimationTag) != nullptr;
}

}  // namespace tarnwick
