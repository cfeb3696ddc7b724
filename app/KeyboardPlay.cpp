// KeyboardPlay.cpp: the button focus, the board cursor, taps at squares and moves read from typed
// text.
#include "app/KeyboardPlay.h"

#include <algorithm>
#include <cctype>
#include <memory>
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
#include "scene/ControlSwitch.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/MenuItem.h"
#include "scene/ScrollView.h"
#include "scene/Transition.h"
#include "widgets/FocusRing.h"
#include "widgets/ModalShield.h"
#include "widgets/Style.h"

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

bool enabledControl(scene::Node* node) {
  if (auto* item = dynamic_cast<scene::MenuItem*>(node)) return item->isEnabled();
  if (auto* control = dynamic_cast<scene::ControlSwitch*>(node)) return control->isEnabled();
  return false;
}

void collectButtons(scene::Node* node, std::vector<scene::Node*>& out) {
  if (node == nullptr) return;
  if (enabledControl(node) && visibleChain(node)) {
    out.push_back(node);
    return;  // a switch's captions and thumb are the switch
  }
  for (scene::Node* child : node->getChildren()) collectButtons(child, out);
}

// The reading order of the screen: rows from the top, each from the left. A button whose middle
// lies within the first button of a row (by height) belongs to that row.
void sortByPlace(std::vector<scene::Node*>& buttons) {
  struct Placed {
    scene::Node* node;
    scene::Rect box;
  };
  std::vector<Placed> placed;
  for (scene::Node* node : buttons) placed.push_back({node, node->getBoundingBoxInWorld()});
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.box.getMidY() > b.box.getMidY();
  });
  buttons.clear();
  for (std::size_t start = 0; start < placed.size();) {
    std::size_t end = start + 1;
    while (end < placed.size() && placed[end].box.getMidY() >= placed[start].box.getMinY()) ++end;
    std::stable_sort(
        placed.begin() + static_cast<std::ptrdiff_t>(start),
        placed.begin() + static_cast<std::ptrdiff_t>(end),
        [](const Placed& a, const Placed& b) { return a.box.getMidX() < b.box.getMidX(); });
    for (std::size_t i = start; i < end; ++i) buttons.push_back(placed[i].node);
    start = end;
  }
}

// Scrolls the list `item` sits in so that all of it is in view (its top first when it is
// taller than the view): a button the ring moved to must be seen.
void reveal(scene::Node* item) {
  for (scene::Node* up = item->getParent(); up != nullptr; up = up->getParent()) {
    auto* view = dynamic_cast<scene::ScrollView*>(up);
    if (view == nullptr) continue;
    const scene::Rect box = item->getBoundingBoxInWorld();
    const scene::Rect frame = view->getBoundingBoxInWorld();
    const scene::Size own = view->getViewSize();
    if (frame.size.width <= 0 || frame.size.height <= 0) return;
    scene::Vec2 shift;  // world points the container moves
    if (box.getMaxY() > frame.getMaxY()) {
      shift.y = frame.getMaxY() - box.getMaxY();
    } else if (box.getMinY() < frame.getMinY()) {
      shift.y = std::min(frame.getMinY() - box.getMinY(), frame.getMaxY() - box.getMaxY());
    }
    if (box.getMinX() < frame.getMinX()) {
      shift.x = frame.getMinX() - box.getMinX();
    } else if (box.getMaxX() > frame.getMaxX()) {
      shift.x = std::max(frame.getMaxX() - box.getMaxX(), frame.getMinX() - box.getMinX());
    }
    if (shift.x == 0 && shift.y == 0) return;
    const scene::Vec2 offset = view->getContentOffset();
    const scene::Vec2 low = view->getMinContainerOffset();
    const scene::Vec2 high = view->getMaxContainerOffset();
    const float x = offset.x + shift.x * own.width / frame.size.width;
    const float y = offset.y + shift.y * own.height / frame.size.height;
    view->setContentOffset({std::clamp(x, low.x, high.x), std::clamp(y, low.y, high.y)});
    return;
  }
}

scene::ScrollView* scrollViewOf(scene::Node* node) {
  for (scene::Node* up = node ? node->getParent() : nullptr; up != nullptr; up = up->getParent())
    if (auto* view = dynamic_cast<scene::ScrollView*>(up)) return view;
  return nullptr;
}

// Moves a vertical list on by the height of `item` (down the list when `forward`); false when
// it is at its end already. A list that builds only the rows in view (the puzzle grid) then has
// the next row for the focus.
bool scrollOn(scene::ScrollView* view, scene::Node* item, bool forward) {
  const scene::Rect box = item->getBoundingBoxInWorld();
  const scene::Rect frame = view->getBoundingBoxInWorld();
  if (frame.size.height <= 0) return false;
  const float step = box.size.height * view->getViewSize().height / frame.size.height;
  const scene::Vec2 offset = view->getContentOffset();
  const float y = std::clamp(offset.y + (forward ? step : -step), view->getMinContainerOffset().y,
                             view->getMaxContainerOffset().y);
  if (y == offset.y) return false;
  view->setContentOffset({offset.x, y});
  return true;
}

// The first list on show that scrolls and holds nothing to focus (the rules, the achievements):
// the arrows scroll it.
scene::ScrollView* textListUnder(scene::Node* node) {
  if (node == nullptr || !node->isVisible()) return nullptr;
  if (auto* view = dynamic_cast<scene::ScrollView*>(node)) {
    std::vector<scene::Node*> inside;
    collectButtons(view, inside);
    if (inside.empty() && view->getContainerSize().height > view->getViewSize().height) return view;
  }
  for (scene::Node* child : node->getChildren())
    if (scene::ScrollView* found = textListUnder(child)) return found;
  return nullptr;
}

// A button that closes a question with nothing spent or lost: Cancel, No or Later, by its name or
// its caption.
bool isSafeAnswer(const scene::Node* item) {
  static const char* const kKeys[] = {"STRING_CANCEL_BTN_LABEL", "STRING_RESET_NO",
                                      "STRING_RATELATER"};
  if (item->getName() == "cancel") return true;
  for (const char* key : kKeys) {
    if (item->getName() == key) return true;
    const std::string caption = ui::tr(key);
    for (const scene::Node* child : item->getChildren()) {
      const auto* label = dynamic_cast<const scene::Label*>(child);
      if (label != nullptr && label->getString() == caption) return true;
    }
  }
  return false;
}

void press(scene::Node* control) {
  if (auto* item = dynamic_cast<scene::MenuItem*>(control)) {
    if (scrollViewOf(item) != nullptr) {
      // A button in a list is tapped where it is shown: a list tells a tap from the end of a
      // drag by the touch (the puzzle grid takes no press without one).
      const scene::Rect box = item->getBoundingBoxInWorld();
      const scene::Vec2 centre{box.getMidX(), box.getMidY()};
      scene::TouchDispatcher* touches = scene::Director::getInstance()->getTouchDispatcher();
      touches->touchBegan(0, centre);
      touches->touchEnded(0, centre);
      return;
    }
    item->activate();
  } else if (auto* toggle = dynamic_cast<scene::ControlSwitch*>(control)) {
    toggle->setOn(!toggle->isOn(), true);  // as a tap does
  }
}

bool isPopup(const scene::Node* node) {
  for (const scene::Node* child : node->getChildren()) {
    if (dynamic_cast<const ModalShield*>(child) != nullptr) return true;
  }
  return false;
}

// The pop-up under `node` drawn last (so on top), or null.
scene::Node* topPopup(scene::Node* node) {
  if (node == nullptr || !node->isVisible()) return nullptr;
  scene::Node* found = isPopup(node) ? node : nullptr;
  for (scene::Node* child : node->getChildren()) {
    if (scene::Node* below = topPopup(child)) found = below;
  }
  return found;
}

// The pop-up the keys belong to: the one above every scene (the director's notification node)
// first, else the top one of the scene on show; null when none is open. Under a pop-up no
// other button and no square may be reached: the shield keeps the mouse from them too.
scene::Node* openPopup() {
  if (scene::Node* top = topPopup(scene::Director::getInstance()->getNotificationNode()))
    return top;
  return topPopup(shown());
}

// The buttons and switches the focus moves over, in reading order.
std::vector<scene::Node*> focusableButtons() {
  std::vector<scene::Node*> buttons;
  scene::Node* popup = openPopup();
  collectButtons(popup ? popup : shown(), buttons);
  sortByPlace(buttons);
  return buttons;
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

scene::Node* KeyboardPlay::focused(const std::vector<scene::Node*>& buttons) const {
  // Compared, never followed, until found among the buttons on show: the item may be gone.
  for (scene::Node* item : buttons)
    if (item == focus_) return item;
  return nullptr;
}

void KeyboardPlay::setFocus(scene::Node* item) {
  focus_ = item;
  focusScene_ = item ? shown() : nullptr;
  if (item) {
    reveal(item);
    focusBox_ = item->getBoundingBoxInWorld();
  }
  if (ring_ == nullptr) {
    ring_ = ui::makeFocusRing();
    if (ring_ == nullptr) return;
    ring_->retain();
  }
  ui::placeFocusRing(ring_, item);
}

void KeyboardPlay::dropLostFocus() {
  if (focus_ == nullptr) return;
  const std::vector<scene::Node*> buttons = focusableButtons();
  if (focused(buttons) != nullptr) return;
  // A screen that builds its rows again (the language button) puts a new button where the
  // focused one was: the focus stays on it.
  if (focusScene_ == shown()) {
    for (scene::Node* item : buttons) {
      const scene::Rect box = item->getBoundingBoxInWorld();
      if (focusBox_.containsPoint({box.getMidX(), box.getMidY()})) {
        setFocus(item);
        return;
      }
    }
  }
  setFocus(nullptr);
}

bool KeyboardPlay::moveFocus(bool forward) {
  std::vector<scene::Node*> buttons = focusableButtons();
  if (buttons.empty()) return false;
  const auto indexOf = [&buttons](const scene::Node* item) {
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i] == item) return static_cast<int>(i);
    return -1;
  };
  const auto after = [&buttons, forward](int index) {
    const int n = static_cast<int>(buttons.size());
    return index < 0 ? (forward ? 0 : n - 1) : (index + (forward ? 1 : n - 1)) % n;
  };
  int index = indexOf(focus_);
  int next = after(index);
  // Leaving a list that goes on beyond its view: it scrolls on, and the row it brings is next.
  if (index >= 0) {
    scene::Node* current = buttons[static_cast<std::size_t>(index)];
    scene::ScrollView* view = scrollViewOf(current);
    if (view != nullptr && scrollViewOf(buttons[static_cast<std::size_t>(next)]) != view &&
        scrollOn(view, current, forward)) {
      buttons = focusableButtons();
      index = indexOf(current);
      next = after(index);
    }
  }
  setFocus(buttons[static_cast<std::size_t>(next)]);
  return true;
}

bool KeyboardPlay::pressFocus() {
  scene::Node* item = focused(focusableButtons());
  if (item == nullptr) return false;
  // The focus stays: the language button is pressed again and again, a switch turned back.
  press(item);
  // The ring follows a button built anew in its place as soon as the screen has it.
  scene::Director::getInstance()->getScheduler()->schedule([this](float) { dropLostFocus(); }, this,
                                                           0.1f, 4, 0.0f, false, "keyboard-focus");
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
  dropLostFocus();  // a pop-up opened or closed, a button went away or was turned off
  switch (key) {
    case scene::Key::Tab:
      return moveFocus(true);
    case scene::Key::BackTab:
      return moveFocus(false);
    case scene::Key::Enter:
    case scene::Key::Space:
      if (pressFocus()) return true;
      if (openPopup() != nullptr) {
        // A pop-up of one button (OK) closes at once; of more, the answer that changes nothing
        // (Cancel, No), else the first, takes the focus, and the next Enter presses what the
        // ring shows.
        const std::vector<scene::Node*> buttons = focusableButtons();
        if (buttons.size() == 1) {
          press(buttons.front());
          return true;
        }
        for (scene::Node* item : buttons) {
          if (isSafeAnswer(item)) {
            setFocus(item);
            return true;
          }
        }
        return moveFocus(true);
      }
      if (positionOnShow().empty()) return moveFocus(true);
      showCursor();
      return tapSquare(cursor_);
    default:
      break;
  }
  // The arrows walk the buttons where there is no board to walk, or a pop-up holds it; up and
  // down scroll a page of text.
  const bool forward = key == scene::Key::Right || key == scene::Key::Down;
  const bool vertical = key == scene::Key::Up || key == scene::Key::Down;
  if (openPopup() == nullptr && positionOnShow().empty() && vertical) {
    if (scene::ScrollView* text = textListUnder(shown())) {
      const scene::Vec2 offset = text->getContentOffset();
      const float step = text->getViewSize().height / 4;
      text->setContentOffset(
          {offset.x, std::clamp(offset.y + (forward ? step : -step),
                                text->getMinContainerOffset().y, text->getMaxContainerOffset().y)});
      return true;
    }
  }
  if (openPopup() != nullptr || positionOnShow().empty()) return moveFocus(forward);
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

bool KeyboardPlay::backPressed() {
  scene::Node* popup = topPopup(scene::Director::getInstance()->getNotificationNode());
  if (popup == nullptr) {
    popup = topPopup(shown());
    if (popup == nullptr || dailyBoard() != nullptr) return false;
  }
  std::vector<scene::Node*> buttons;
  collectButtons(popup, buttons);
  sortByPlace(buttons);
  const auto safe = std::find_if(buttons.begin(), buttons.end(), isSafeAnswer);
  if (safe != buttons.end()) {
    press(*safe);
  } else if (buttons.size() == 1) {
    press(buttons.front());
  }
  return true;
}

bool KeyboardPlay::textTyped(const std::string& text) {
  dropLostFocus();
  const std::string fen = positionOnShow();
  if (fen.empty()) return false;
  const char letter = text.empty() ? '\0' : static_cast<char>(std::toupper(text[0]));
  if (openPopup() != nullptr) {
    // Squares under a pop-up are out of reach; the promotion question takes its piece's letter.
    typed_.clear();
    pendingPiece_ = letter;
    answerPromotion();
    return true;
  }
  if (awaitingPiece_ && typed_.empty() && (letter == 'Q' || letter == 'N')) {
    // "e8=" played at once; its piece came while the pawn was still on its way.
    pendingPiece_ = letter;
    return true;
  }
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
  const std::size_t equals = typed_.find('=');
  pendingPiece_ = equals != std::string::npos && equals + 1 < typed_.size()
                      ? static_cast<char>(std::toupper(typed_[equals + 1]))
                      : '\0';
  awaitingPiece_ = merlon::IsPromotion(move);
  typed_.clear();
  tapSquare(merlon::StartSquare(move));
  tapSquare(merlon::DestSquare(move));
  if (awaitingPiece_) {
    // The question comes once the pawn has arrived: the typed piece answers it then.
    auto checksLeft = std::make_shared<int>(30);
    scene::Director::getInstance()->getScheduler()->schedule(
        [this, checksLeft](float) {
          if (answerPromotion() || --*checksLeft <= 0) awaitingPiece_ = false;
        },
        this, 0.1f, 30, 0.1f, false, "keyboard-promotion");
  }
  return true;
}

bool KeyboardPlay::answerPromotion() {
  const char* name = pendingPiece_ == 'Q'   ? "STRING_QUEEN"
                     : pendingPiece_ == 'N' ? "STRING_KNIGHT"
                                            : nullptr;
  if (name == nullptr || openPopup() == nullptr) return false;
  for (scene::Node* item : focusableButtons()) {
    if (item->getName() == name) {
      pendingPiece_ = '\0';
      scene::Director::getInstance()->getScheduler()->unschedule("keyboard-promotion", this);
      setFocus(nullptr);
      press(item);
      return true;
    }
  }
  return false;
}

}  // namespace tarnwick
