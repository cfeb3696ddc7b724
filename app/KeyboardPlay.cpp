// KeyboardPlay.cpp: the button focus, the board cursor, taps at squares and moves read from typed
// text.
#include "app/KeyboardPlay.h"

#include <sstream>
#include <vector>

#include "engine/board.h"
#include "engine/boardio.h"
#include "engine/notation.h"
#include "play/BoardChessLayer.h"
#include "play/FieldInBoard.h"
#include "play/GameScene.h"
#include "play/library/LibraryPlayLayer.h"
#include "play/library/ProblemBoard.h"
#include "scene/Director.h"
#include "scene/MenuItem.h"
#include "scene/Transition.h"

namespace tarnwick {
namespace {

scene::Scene* shown() {
  scene::Scene* s = scene::Director::getInstance()->getRunningScene();
  if (auto* transition = dynamic_cast<scene::TransitionScene*>(s)) s = transition->getInScene();
  return s;
}

bool visibleChain(const scene::Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

void collectButtons(scene::Node* node, std::vector<scene::MenuItem*>& out) {
  if (node == nullptr) return;
  if (auto* item = dynamic_cast<scene::MenuItem*>(node)) {
    if (item->isEnabled() && visibleChain(item)) out.push_back(item);
  }
  for (scene::Node* child : node->getChildren()) collectButtons(child, out);
}

ProblemBoard* problemBoardUnder(scene::Node* node) {
  if (node == nullptr) return nullptr;
  if (auto* board = dynamic_cast<ProblemBoard*>(node)) return board->isVisible() ? board : nullptr;
  for (scene::Node* child : node->getChildren())
    if (ProblemBoard* found = problemBoardUnder(child)) return found;
  return nullptr;
}

LibraryPlayLayer* libraryPlayUnder(scene::Node* node) {
  if (node == nullptr) return nullptr;
  if (auto* layer = dynamic_cast<LibraryPlayLayer*>(node)) return layer;
  for (scene::Node* child : node->getChildren())
    if (LibraryPlayLayer* found = libraryPlayUnder(child)) return found;
  return nullptr;
}

BoardChessLayer* dailyBoard() {
  auto* game = dynamic_cast<GameScene*>(shown());
  BoardChessLayer* layer = game ? game->getBoardLayer() : nullptr;
  return layer && layer->getGameboard() ? layer : nullptr;
}

// The position on show with White to move, as FEN; "" when no board is on show.
std::string positionOnShow() {
  if (LibraryPlayLayer* play = libraryPlayUnder(shown())) {
    std::ostringstream out;
    merlon::BoardIO::writeFEN(play->getAttempt().board(), out, true);
    return out.str();
  }
  if (BoardChessLayer* layer = dailyBoard()) {
    std::string fen = layer->generateFEN();  // written with Black to move
    const std::size_t side = fen.find(" b ");
    if (side != std::string::npos) fen[side + 1] = 'w';
    return fen;
  }
  return "";
}

}  // namespace

KeyboardPlay& KeyboardPlay::instance() {
  static KeyboardPlay play;
  return play;
}

void KeyboardPlay::install() {
  if (installed_) return;
  installed_ = true;
  scene::KeyDispatcher::instance().addReceiver(this);
}

bool KeyboardPlay::moveFocus(bool forward) {
  std::vector<scene::MenuItem*> buttons;
  collectButtons(shown(), buttons);
  if (buttons.empty()) return false;
  if (focusScene_ != shown()) focus_ = -1;
  focusScene_ = shown();
  const int n = static_cast<int>(buttons.size());
  if (focus_ >= 0 && focus_ < n) buttons[static_cast<std::size_t>(focus_)]->unselected();
  focus_ = focus_ < 0 ? (forward ? 0 : n - 1) : (focus_ + (forward ? 1 : n - 1)) % n;
  buttons[static_cast<std::size_t>(focus_)]->selected();
  return true;
}

bool KeyboardPlay::pressFocus() {
  if (focus_ < 0 || focusScene_ != shown()) return false;
  std::vector<scene::MenuItem*> buttons;
  collectButtons(shown(), buttons);
  const int index = focus_;
  focus_ = -1;
  if (index >= static_cast<int>(buttons.size())) return false;
  scene::MenuItem* item = buttons[static_cast<std::size_t>(index)];
  item->unselected();
  item->activate();
  return true;
}

void KeyboardPlay::showCursor() {
  const float alpha = 90;
  ProblemBoard* board = problemBoardUnder(shown());
  BoardChessLayer* daily = board ? nullptr : dailyBoard();
  if (board == nullptr && daily == nullptr) return;
  const float side = board ? board->getSide() / 8 : daily->getSquareSide();
  if (cursorMark_ == nullptr) {
    cursorMark_ = scene::LayerColor::create(
        scene::Color4B(40, 90, 200, static_cast<std::uint8_t>(alpha)), side, side);
    if (cursorMark_ == nullptr) return;
    cursorMark_->retain();
    cursorMark_->setName("key-cursor");
  }
  scene::Node* parent = board ? static_cast<scene::Node*>(board) : daily->getGameboard();
  if (cursorMark_->getParent() != parent) {
    cursorMark_->removeFromParentAndCleanup(false);
    parent->addChild(cursorMark_, 6);
  }
  cursorMark_->setContentSize({side, side});
  if (board) {
    cursorMark_->setPosition(static_cast<float>(cursor_ % 8) * side,
                             static_cast<float>(cursor_ / 8) * side);
  } else if (FieldInBoard* field = daily->getFieldFromSquare(cursor_)) {
    cursorMark_->setPosition(field->getX(), field->getY());
  }
}

bool KeyboardPlay::tapSquare(int square) {
  scene::Vec2 centre;
  if (ProblemBoard* board = problemBoardUnder(shown())) {
    centre = board->squareCentreInWorld(square);
  } else if (BoardChessLayer* daily = dailyBoard()) {
    FieldInBoard* field = daily->getFieldFromSquare(square);
    if (field == nullptr) return false;
    const float side = daily->getSquareSide();
    centre = daily->getGameboard()->convertToWorldSpace(
        scene::Vec2(field->getX() + side / 2, field->getY() + side / 2));
  } else {
    return false;
  }
  scene::TouchDispatcher* touches = scene::Director::getInstance()->getTouchDispatcher();
  touches->touchBegan(0, centre);
  touches->touchEnded(0, centre);
  return true;
}

bool KeyboardPlay::keyPressed(scene::Key key) {
  switch (key) {
    case scene::Key::Tab:
      return moveFocus(true);
    case scene::Key::BackTab:
      return moveFocus(false);
    case scene::Key::Enter:
    case scene::Key::Space:
      if (pressFocus()) return true;
      if (positionOnShow().empty()) return false;
      showCursor();
      return tapSquare(cursor_);
    default:
      break;
  }
  if (positionOnShow().empty()) return false;
  const int file = cursor_ % 8, rank = cursor_ / 8;
  switch (key) {
    case scene::Key::Left:
      cursor_ = rank * 8 + (file + 7) % 8;
      break;
    case scene::Key::Right:
      cursor_ = rank * 8 + (file + 1) % 8;
      break;
    case scene::Key::Up:
      cursor_ = ((rank + 1) % 8) * 8 + file;
      break;
    case scene::Key::Down:
      cursor_ = ((rank + 7) % 8) * 8 + file;
      break;
    default:
      return false;
  }
  showCursor();
  return true;
}

bool KeyboardPlay::textTyped(const std::string& text) {
  const std::string fen = positionOnShow();
  if (fen.empty()) return false;
  typed_ += text;
  merlon::Board board;
  if (!merlon::BoardIO::readFEN(board, fen)) return false;
  const merlon::Move move =
      merlon::Notation::value(board, merlon::White, merlon::Notation::SAN_IN, typed_);
  if (merlon::IsNull(move)) {
    if (typed_.size() > 8) typed_.clear();  // not a move: start over
    return true;
  }
  // "e8" alone must not play before "=Q" can come; a promotion waits for its piece.
  if (merlon::IsPromotion(move) && typed_.find('=') == std::string::npos && typed_.size() < 4)
    return true;
  typed_.clear();
  tapSquare(merlon::StartSquare(move));
  tapSquare(merlon::DestSquare(move));
  return true;
}

}  // namespace tarnwick
