// FieldInBoard.cpp: a board square's markers, and tap, drag and drop starting on it.
#include "play/FieldInBoard.h"

#include <cmath>

#include "platform/SettingsKeys.h"
#include "play/BoardChessLayer.h"
#include "play/PawnInBoard.h"
#include "scene/Touch.h"

namespace tarnwick {
namespace {
constexpr scene::Color3B kFieldColour{100, 12, 12};
constexpr scene::Color3B kMarkColour{0, 255, 0};
constexpr std::uint8_t kMarkOpacity = 50;
constexpr scene::Color3B kLastMoveColour{255, 200, 40};
constexpr std::uint8_t kLastMoveOpacity = 80;
// Not 0: the square stays a drawn, touchable node, just practically invisible.
constexpr std::uint8_t kPlainOpacity = 1;
}  // namespace

FieldInBoard* FieldInBoard::create(int a, int b, BoardChessLayer* layer) {
  return scene::createAutoreleasedWith<FieldInBoard>(&FieldInBoard::initWithBoard, a, b, layer);
}

bool FieldInBoard::initWithBoard(int fileA, int rowB, BoardChessLayer* owner) {
  if (!owner) return false;
  const float side = owner->getSquareSide();
  if (!initWithColor(scene::Color4B(kFieldColour, kPlainOpacity), side, side)) return false;
  layer = owner;
  a = fileA;
  b = rowB;
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  return true;
}

void FieldInBoard::setX(float value) {
  x = value;
  setPosition(x, y);
}

void FieldInBoard::setY(float value) {
  y = value;
  setPosition(x, y);
}

void FieldInBoard::setPawn(PawnInBoard* piece) {
  pawn = piece;
  if (pawn) pawn->setBoardZOrder(b);
}

bool FieldInBoard::showsTargets() const {
  return keys::ShowPossibleMoves.get();
}

void FieldInBoard::paint(bool marked) {
  if (marked) {
    setColor(kMarkColour);
    setOpacity(kMarkOpacity);
  } else if (lastMove) {
    setColor(kLastMoveColour);
    setOpacity(kLastMoveOpacity);
  } else {
    setColor(kFieldColour);
    setOpacity(kPlainOpacity);
  }
}

void FieldInBoard::setActive(bool on) {
  active = on;
  paint(on);
}

void FieldInBoard::setPossible(bool on) {
  possible = on;
  if (showsTargets()) paint(on);
}

void FieldInBoard::setPossibleBeating(bool on) {
  possibleBeating = on;
  if (showsTargets()) paint(on);
}

void FieldInBoard::setDragged(bool on) {
  dragged = on;
}

void FieldInBoard::setLastMove(bool on) {
  lastMove = on;
  refresh();
}

void FieldInBoard::refresh() {
  const bool targets = showsTargets() && (possible || possibleBeating);
  paint(active || dragged || targets);
}

bool FieldInBoard::onTouchBegan(scene::Touch* touch) {
  // A locked board (or one with a move under way) claims every touch so that nothing under it
  // reacts, and then ignores it.
  if (!layer->acceptsTouches()) return true;
  const scene::Vec2 origin = convertToWorldSpace(scene::Vec2(0.0f, 0.0f));
  const float scale = layer->getGameboardScale();
  const scene::Rect box(origin.x, origin.y, getContentSize().width * scale,
                        getContentSize().height * scale);
  dragStarted = false;
  return box.containsPoint(touch->getLocation());
}

void FieldInBoard::onTouchMoved(scene::Touch* touch) {
  if (!layer->acceptsTouches()) return;
  BoardSelection& selection = layer->getSelection();
  if (!pawn || pawn->isBlack()) return;
  const scene::Vec2 delta = touch->getLocation() - touch->getStartLocation();
  if (std::fabs(delta.x) <= kDragThreshold && std::fabs(delta.y) <= kDragThreshold && !moving)
    return;
  // A drag picks up the piece it starts on, selected or not, as a tap would select it.
  if (selection.selected() != this) {
    if (moving) return;
    selection.select(this);
    if (selection.selected() != this) return;
  }
  moving = true;
  if (!dragStarted) {
    dragStarted = true;
    pawn->setDragging(true);
    pawn->setPrevA(a);
    pawn->setPrevB(b);
  }
  const scene::Vec2 point = layer->getGameboard()->convertToNodeSpace(touch->getLocation());
  FieldInBoard* under = layer->getFieldFromPoint(point);
  if (!under) {
    selection.setDragged(nullptr);
    return;
  }
  // Only x is shifted, so the piece hangs under the finger rather than beside it.
  pawn->setLocation(point.x - getContentSize().width / 2.0f, point.y);
  if (under != selection.selected()) selection.setDragged(under);
}

void FieldInBoard::onTouchEnded(scene::Touch*) {
  if (!layer->acceptsTouches()) {
    moving = false;
    return;
  }
  BoardSelection& selection = layer->getSelection();
  if (pawn) {
    pawn->setDragging(false);
    if (!pawn->isBlack()) {
      if (moving) {
        moving = false;
        FieldInBoard* target = selection.dragged();
        if (!target || (!target->isPossible() && !target->isPossibleBeating())) {
          selection.setDragged(nullptr);
          pawn->setLocation(this);
          // Dropped on a square it cannot reach: the piece shakes on its way back.
          if (target != nullptr && target != this) pawn->shake();
          selection.select(this);
          return;
        }
        if (!target->isPossible() && target->isPossibleBeating() && target->getPawn() &&
            target->getPawn()->getType() == kKing) {
          layer->endPlaying();
        }
        selection.setDragged(nullptr);
        layer->movePawn(pawn, this, target);
        return;
      }
      selection.select(active ? nullptr : this);
      return;
    }
    FieldInBoard* selected = selection.selected();
    if (selected && possibleBeating && selected->getPawn()) {
      if (pawn->getType() == kKing) layer->endPlaying();
      layer->movePawn(selected->getPawn(), selected, this);
    }
    return;
  }
  FieldInBoard* selected = selection.selected();
  if (selected && !moving && possible) layer->movePawn(selected->getPawn(), selected, this);
}

void FieldInBoard::onTouchCancelled(scene::Touch* touch) {
  // A cancelled drag goes back like a drop outside every target.
  if (moving && pawn && layer->acceptsTouches()) {
    layer->getSelection().setDragged(nullptr);
    onTouchEnded(touch);
    return;
  }
  moving = false;
}

}  // namespace tarnwick
