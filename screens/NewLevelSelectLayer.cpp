// NewLevelSelectLayer.cpp: the grid's header, table, tap decision, pop-ups and catch-up.
#include "screens/NewLevelSelectLayer.h"

#include <algorithm>
#include <string>

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "puzzle/MovePair.h"
#include "puzzle/Puzzle.h"
#include "scene/Director.h"
#include "scene/InstantActions.h"
#include "scene/IntervalActions.h"
#include "screens/MenuScene.h"
#include "screens/PuzzleLauncher.h"
#include "state/InventorySync.h"
#include "state/ResourceManager.h"
#include "widgets/UiKit.h"

namespace tarnwick {
namespace {

// Shows the puzzles as a scrolling table and turns a tap into an opened game, an unlock or reset
// question, or a message about missing coins. init builds the header first, because the table's
// height is worked out from the back button, and the table then asks this layer for its rows. A
// tap goes from a cell through puzzleTappedCallback to openPuzzle or to a pop-up, whose confirm
// button carries the day as its tag. The table and pop-up pointers are null whenever the thing is
// not on the layer, and much of the code tests them to decide what it may do.
constexpr const char* kDelayTimer = "delay";

// A sender that is not a node gives kInvalidTag, so the confirm callbacks still test the puzzle
// they look up for null.
int tagOf(scene::Ref* sender) {
  auto* node = dynamic_cast<scene::Node*>(sender);
  return node != nullptr ? node->getTag() : scene::Node::kInvalidTag;
}

// The current game mode as the grid sees it: puzzle mode only for exactly "Puzzle".
bool currentModeIsArcade() {
  return keys::ModeForPlay.get() != keys::kModePuzzle;
}

// What the reset pop-up warns about: a score, stars or moves of an earlier attempt. A record
// never played has none, whatever mode flag it carries.
bool hasProgressToClear(const Puzzle& puzzle) {
  return puzzle.isSolved() || puzzle.isWasSolved() || puzzle.getStars() > 0 ||
         puzzle.isInProgress() || puzzle.getWhiteCount() > 0 || puzzle.getTotalCount() > 0;
}

}  // namespace

NewLevelSelectLayer* NewLevelSelectLayer::create() {
  return scene::createAutoreleased<NewLevelSelectLayer>();
}

// Covers a layer destroyed without an exit transition; onExitTransitionDidStart otherwise has
// already cut these links and nulled the table.
NewLevelSelectLayer::~NewLevelSelectLayer() {
  if (table != nullptr) {
    table->setDataSource(nullptr);
    table->setTableDelegate(nullptr);
  }
}

bool NewLevelSelectLayer::init() {
  if (!Layer::init()) return false;
  skin = ui::skinLetter();
  // The flag lives in the shared ResourceManager, not in this layer, so it may still be off from a
  // grid that was left with a pop-up open.
  ResourceManager::getInstance()->setGridViewButtonsEnabled(true);
  if (scene::Sprite* background = ui::makeScreenBackground()) addChild(background, 0);
  createInfoLayer();
  // The header height below is derived from this button: one 100 units high gives 1.1 * 100 + 40 =
  // 150.
  if (backButton == nullptr) return false;
  // The grid fills the screen between the header and the banner.
  const float headerHeight = 1.1f * backButton->getBoundingBox().size.height + 40.0f;
  // Loaded only to be measured and never added here; without the picture the table reaches down to
  // the bottom of the visible area.
  scene::Sprite* banner = scene::Sprite::create("banner_bg.png");
  createTable(headerHeight, banner != nullptr ? banner->getContentSize().height : 0.0f);
  if (table == nullptr) return false;
  // Touches are watched, not taken, so the grid still scrolls under them.
  setBackKeyEnabled(true);
  setTouchPriority(kWatchPriority);
  setSwallowsTouches(false);
  setTouchEnabled(true);
  // While the stored Delay flag is set, a 0.1 s timer counts towards kDelaySeconds and delayTick
  // then clears the flag.
  if (keys::Delay.get()) {
    delayClock = 0.0;
    schedule([this](float dt) { delayTick(dt); }, 0.1f, kDelayTimer);
  }
  justScrolled = false;
  // This runs after the table was first filled, so a day opened here gets its new look at the
  // latest when onEnterTransitionDidFinish reloads the rows.
  unlockPuzzlesForElapsedDays();
  return true;
}

void NewLevelSelectLayer::createInfoLayer() {
  const ui::Header made = ui::addHeader(this, ui::tr("STRING_LEVEL_SELECT"),
                                        [this](scene::Ref* sender) { menuBtnCallback(sender); });
  backButton = made.back;
  header = made.title;
}

// Copies the list of pointers once; later changes to a puzzle show through the same pointers after
// a reload, without filling again.
void NewLevelSelectLayer::fillCells() {
  if (!puzzles.empty()) return;
  puzzles = ResourceManager::getInstance()->getPuzzles();
}

// The smaller of two limits sets the tile side. With a row 640 wide and 800 of height, the width
// gives (640 - 10) / 4 - 10 = 147.5 and the height 800 / 2.6 - 10, about 298, so the width
// decides. With 1136 by 500 they are 271.5 and about 182, so the height decides. rowWidth and
// tileSide must be set before the reload at the end, which asks for cell sizes.
void NewLevelSelectLayer::createTable(float headerHeight, float bottomHeight) {
  fillCells();
  const scene::Rect area = ui::visibleRect();
  rowWidth = area.size.width;
  const float top = area.origin.y + area.size.height - headerHeight;
  const float bottom = area.origin.y + bottomHeight;
  // Four to a row across the width; on a wide screen no larger than lets more than two and a
  // half rows show, the row centred.
  tileSide = std::min((rowWidth - kMargin) * 0.25f - kMargin,
                      (top - bottom) / kRowsShownAtLeast - kMargin);
  table = scene::TableView::create(this, {rowWidth, std::max(0.0f, top - bottom)});
  if (table == nullptr) return;
  table->setDirection(scene::ScrollView::Direction::Vertical);
  table->setVerticalFillOrder(scene::TableView::FillOrder::TopDown);
  table->setPosition(area.origin.x, bottom);
  addChild(table, 1);
  table->setTableDelegate(this);
  reloadTable(false);
}

std::ptrdiff_t NewLevelSelectLayer::numberOfCellsInTableView(scene::TableView*) {
  return static_cast<std::ptrdiff_t>(puzzles.size() / 4);
}

scene::Size NewLevelSelectLayer::cellSizeForTable(scene::TableView*) {
  return {rowWidth, tileSide + kMargin};
}

// Row 2 covers indexes 8 to 11. A cell the table has let go is refilled in place; only when there
// is none is a new one built, with its tap areas and callback wired once for all its later rows.
scene::TableViewCell* NewLevelSelectLayer::tableCellAtIndex(scene::TableView* view,
                                                            std::ptrdiff_t row) {
  PuzzleTableViewCell::Puzzles shown{};
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t index = static_cast<std::size_t>(row) * 4 + k;
    shown[k] = index < puzzles.size() ? puzzles[index] : nullptr;
  }
  if (auto* cell = dynamic_cast<PuzzleTableViewCell*>(view->dequeueCell())) {
    cell->updateWithPuzzles(shown, entered);
    return cell;
  }
  PuzzleTableViewCell* cell = PuzzleTableViewCell::create();
  cell->createView(this, rowWidth, tileSide, tileSide, tileSide, kMargin);
  cell->createButtonsForPuzzles(shown, [this](Puzzle* puzzle) { puzzleTappedCallback(puzzle); });
  // A row that first comes into view after the enter transition gets its clock face too.
  if (entered) cell->updateWithPuzzles(shown, true);
  return cell;
}

// Called by a cell before it detaches the tile, so the reference held here keeps the sprite alive.
// Beyond kKeptTiles the oldest entry is dropped.
void NewLevelSelectLayer::keepTile(const TileKey& key, scene::Sprite* tile) {
  if (tile == nullptr || key.puzzle == nullptr) return;
  keptTiles.push_back({key, tile});
  if (keptTiles.size() > kKeptTiles) keptTiles.pop_front();
}

scene::RefPtr<scene::Sprite> NewLevelSelectLayer::takeTile(const TileKey& key) {
  for (auto it = keptTiles.begin(); it != keptTiles.end(); ++it) {
    if (it->key == key) {
      // The reference is copied before the erase, which would otherwise release what may be the
      // last hold on the sprite.
      scene::RefPtr<scene::Sprite> tile = it->tile;
      keptTiles.erase(it);
      return tile;
    }
  }
  return nullptr;
}

// Days count from 1 and rows from 0: day 8 is in row 7 / 4 = 1, day 9 in row 2. Day 0 has to be
// refused first, since -1 / 4 truncates to 0 and would name the first row.
PuzzleTableViewCell* NewLevelSelectLayer::cellForDay(int day) const {
  if (table == nullptr || day < 1) return nullptr;
  return dynamic_cast<PuzzleTableViewCell*>(table->cellAtIndex((day - 1) / 4));
}

bool NewLevelSelectLayer::onTouchBegan(scene::Touch* touch) {
  touchInTable = false;
  if (table != nullptr) {
    // The touch is converted to the table's own coordinates, so the view is simply a rectangle
    // starting at 0, 0. The cells read the result later through touchStartedInTable.
    const scene::Vec2 local = table->convertToNodeSpace(touch->getLocation());
    const scene::Size view = table->getViewSize();
    touchInTable = scene::Rect(0, 0, view.width, view.height).containsPoint(local);
  }
  return false;
}

void NewLevelSelectLayer::onEnterTransitionDidFinish() {
  Layer::onEnterTransitionDidFinish();
  // Set before the reload, because tableCellAtIndex reads it to decide whether the clock face is
  // drawn.
  entered = true;
  reloadTable(true);
}

void NewLevelSelectLayer::onExitTransitionDidStart() {
  Layer::onExitTransitionDidStart();
  entered = false;
  keptTiles.clear();
  if (table != nullptr) {
    // The links back to this layer are cut before the table is removed, so it cannot ask for rows
    // or report scrolling on its way out.
    table->setDataSource(nullptr);
    table->setTableDelegate(nullptr);
    table->removeFromParent();
    table = nullptr;
  }
}

void NewLevelSelectLayer::reloadTable(bool keepOffset) {
  if (table == nullptr) return;
  // Moving the offset can report a scroll; the flag makes scrollViewDidScroll ignore it, or a
  // reload would block taps for 0.3 s.
  reloading = true;
  const scene::Vec2 offset = table->getContentOffset();
  table->reloadData();
  if (keepOffset) {
    // The limits are read after the reload, when they match the new content, and the old offset is
    // clamped into them.
    const scene::Vec2 low = table->getMinContainerOffset();
    const scene::Vec2 high = table->getMaxContainerOffset();
    table->setContentOffset({0, std::clamp(offset.y, low.y, high.y)});
  }
  reloading = false;
}

void NewLevelSelectLayer::scrollViewDidScroll(scene::ScrollView*) {
  if (table == nullptr || reloading) return;
  // Each scroll step drops the pending timer and starts a new one: steps at 0 s and 0.2 s make
  // taps count again at 0.5 s, not at 0.3 s.
  table->stopAllActions();
  justScrolled = true;
  table->runAction(scene::Sequence::create(scene::DelayTime::create(kScrollGuardSeconds),
                                           scene::CallFunc::create([this] { cancelScroll(); })));
}

void NewLevelSelectLayer::delayTick(float dt) {
  delayClock += dt;
  if (delayClock >= kDelaySeconds) {
    unschedule(kDelayTimer);
    keys::Delay.set(false);
  }
}

void NewLevelSelectLayer::puzzleTappedCallback(Puzzle* puzzle) {
  if (puzzle == nullptr) return;
  // Step 1: a locked puzzle is offered for coins.
  if (puzzle->isLocked()) {
    ui::playClick();
    // Only a balance of exactly zero leads to the message. A balance above zero but below the
    // price still gets the unlock question, and popUnlockBtnCallback refuses the purchase.
    if (keys::CoinsAtStart.get() == 0) {
      notEnoughCoins();
    } else {
      createUnlockPopup(puzzle);
    }
    return;
  }
  // Step 2: a solved puzzle is replayed from its first unsolved variation.
  if (puzzle->isSolved()) {
    for (MovePair* pair : puzzle->getMovesHistory()) {
      if (!pair->isSolved()) {
        puzzle->setCurrentSecondMove();
        break;
      }
    }
  }
  // Steps 3 and 4.
  if (puzzle->getStars() == 3 ||
      (puzzle->isArcade() != currentModeIsArcade() && hasProgressToClear(*puzzle))) {
    createResetPopup(puzzle);
    return;
  }
  openPuzzle(puzzle);
}

void NewLevelSelectLayer::openPuzzle(Puzzle* puzzle) {
  PuzzleLauncher::openPuzzle(puzzle->getDay(), ui::kFadeBack);
}

// Builds the frame shared by the unlock and reset questions and adds it to the layer; null means
// nothing was added. Heights count upwards from the frame's bottom in button heights: with a
// button 100 high, confirm sits at 75, cancel above it at 195 and the balance at 295. The coin
// balance is a snapshot taken now.
scene::Sprite* NewLevelSelectLayer::newPopup(Puzzle* puzzle, const std::string& messageKey,
                                             bool coinsCaption, const std::string& confirmKey,
                                             const scene::MenuItem::Callback& confirm) {
  scene::Sprite* frame = ui::makePopupFrame();
  if (frame == nullptr) return nullptr;
  frame->setScale(1.2f);
  const scene::Size size = frame->getContentSize();
  scene::Menu* buttons = ui::makePopupMenu();
  frame->addChild(buttons, 2);

  scene::Sprite* probe = scene::Sprite::create(ui::kPopupButton);
  const float buttonHeight = probe != nullptr ? probe->getContentSize().height : 64.0f;
  const float base = buttonHeight * 0.378f * keys::LargeFont.get();

  scene::MenuItemSprite* confirmButton =
      ui::makePopupButton(confirmKey, base, confirm, ui::kBoldFont);
  scene::MenuItemSprite* cancelButton = ui::makePopupButton(
      "STRING_CANCEL_BTN_LABEL", base, [this](scene::Ref* sender) { cancelBtnCallback(sender); },
      ui::kRegularFont);
  if (confirmButton != nullptr) {
    // The day travels on the button: the confirm callbacks read it back with tagOf, and the scene
    // reads it to rebuild the pop-up after a size change.
    confirmButton->setTag(puzzle->getDay());
    confirmButton->setName("confirm");
    confirmButton->setPosition(size.width / 2, buttonHeight * 0.75f);
    buttons->addChild(confirmButton);
  }
  if (cancelButton != nullptr) {
    cancelButton->setName("cancel");
    cancelButton->setPosition(size.width / 2, buttonHeight * 1.95f);
    buttons->addChild(cancelButton);
  }

  const scene::Color3B dark = ui::darkColour();
  float y = size.height * 0.9f;
  if (scene::Label* title = ui::makeLabel(ui::tr("STRING_PUZZLE_TEXT") + " " + puzzle->getDayStr(),
                                          ui::kBoldFont, 1.1f * base, dark)) {
    title->setPosition(size.width / 2, y);
    title->setName("title");
    frame->addChild(title, 1);
    y -= title->getContentSize().height / 2 + 8;
  }
  if (scene::Label* message =
          ui::makeLabel(ui::tr(messageKey), ui::kBoldFont, 0.8f * base, dark, 0.85f * size.width)) {
    // Anchored at its top edge, so a message that wraps to more lines grows downwards, away from
    // the title.
    message->setAnchorPoint({0.5f, 1.0f});
    message->setPosition(size.width / 2, y);
    message->setName("message");
    frame->addChild(message, 1);
  }
  const std::string coins = std::to_string(keys::CoinsAtStart.get());
  const float balanceY = buttonHeight * 2.95f;
  if (coinsCaption) {
    if (scene::Label* line =
            ui::makeLabel(ui::tr("STRING_CURRENT_COINS") + coins, ui::kBoldFont, base, dark)) {
      line->setPosition(size.width / 2, balanceY);
      line->setName("balance");
      frame->addChild(line, 1);
    }
  } else {
    scene::Label* amount = ui::makeLabel(coins, ui::kBoldFont, base, dark);
    scene::Sprite* coin = scene::Sprite::create("icon_coin_mini.png");
    if (amount != nullptr && coin != nullptr) {
      const float gap = 8.0f;
      // Coin and number are centred as one group: a coin 40 wide, the gap of 8 and a number 52
      // wide make 100, so in a frame 500 wide the group starts at 200 and the number at 248.
      const float total = coin->getContentSize().width + gap + amount->getContentSize().width;
      const float left = (size.width - total) / 2;
      coin->setPosition(left + coin->getContentSize().width / 2, balanceY);
      amount->setAnchorPoint({0.0f, 0.5f});
      amount->setPosition(left + coin->getContentSize().width + gap, balanceY);
      amount->setName("balance");
      frame->addChild(coin, 1);
      frame->addChild(amount, 1);
    }
  }
  addChild(frame, kPopupZ);
  return frame;
}

// Both switches are needed: the table's stops scrolling, while the shared flag is what the cells
// test before passing on a tap.
void NewLevelSelectLayer::setGridEnabled(bool enabled) {
  if (table != nullptr) table->setTouchEnabled(enabled);
  ResourceManager::getInstance()->setGridViewButtonsEnabled(enabled);
}

void NewLevelSelectLayer::createUnlockPopup(Puzzle* puzzle) {
  // Unlock and reset share one slot, so neither opens while the other is shown.
  if (unlockPopup != nullptr || puzzle == nullptr) return;
  setGridEnabled(false);
  unlockPopup = newPopup(puzzle, "STRING_UNLOCK_PUZZLE_MSG", false, "STRING_UNLOCK_1",
                         [this](scene::Ref* sender) { popUnlockBtnCallback(sender); });
  // Without a pop-up there is no button to turn the grid back on, so it is done here.
  if (unlockPopup == nullptr) setGridEnabled(true);
  if (unlockPopup != nullptr) unlockPopup->setName(kUnlockPopupName);
}

void NewLevelSelectLayer::createResetPopup(Puzzle* puzzle) {
  if (unlockPopup != nullptr || puzzle == nullptr) return;
  setGridEnabled(false);
  unlockPopup = newPopup(puzzle, "STRING_RESET_PUZZLE_MSG", true, "STRING_OK_BTN_LABEL",
                         [this](scene::Ref* sender) { popResetBtnCallback(sender); });
  if (unlockPopup == nullptr) setGridEnabled(true);
  if (unlockPopup != nullptr) unlockPopup->setName(kResetPopupName);
}

void NewLevelSelectLayer::notEnoughCoins() {
  // A second call while the message is shown adds nothing. Unlike the two questions, this pop-up
  // leaves the grid enabled.
  if (notEnoughPopup != nullptr) return;
  scene::Sprite* frame = ui::makePopupFrame();
  if (frame == nullptr) return;
  const scene::Size size = frame->getContentSize();
  scene::Sprite* probe = scene::Sprite::create(ui::kPopupButton);
  const float buttonHeight = probe != nullptr ? probe->getContentSize().height : 64.0f;
  const float base = buttonHeight * 0.378f * keys::LargeFont.get();
  if (scene::Label* message = ui::makeLabel(ui::tr("NOT_ENOUGH_COINS_MSG"), ui::kBoldFont, base,
                                            ui::darkColour(), 0.85f * size.width)) {
    message->setPosition(size.width / 2, size.height * 0.64f);
    message->setName("message");
    frame->addChild(message, 1);
  }
  if (scene::Sprite* coin = scene::Sprite::create(skin + "_button_coin_0.png")) {
    coin->setPosition(0, size.height);
    frame->addChild(coin, 3);
  }
  scene::Menu* buttons = ui::makePopupMenu();
  frame->addChild(buttons, 2);
  if (scene::MenuItemSprite* ok = ui::makePopupButton(
          "STRING_OK_BTN_LABEL", base, [this](scene::Ref* sender) { buyBtnCallback(sender); },
          ui::kBoldFont)) {
    ok->setName("confirm");
    ok->setPosition(size.width / 2, buttonHeight * 0.75f);
    buttons->addChild(ok);
  }
  if (scene::MenuItemSprite* cancel = ui::makePopupButton(
          "STRING_CANCEL_BTN_LABEL", base,
          [this](scene::Ref* sender) { cancelBtnCallback(sender); }, ui::kRegularFont)) {
    cancel->setName("cancel");
    cancel->setPosition(size.width / 2, buttonHeight * 1.95f);
    buttons->addChild(cancel);
  }
  addChild(frame, kPopupZ);
  notEnoughPopup = frame;
}

void NewLevelSelectLayer::popUnlockBtnCallback(scene::Ref* sender) {
  const int balance = keys::CoinsAtStart.get();
  // A balance equal to the price is enough and leaves zero. With less, the pop-up stays open and
  // the grid stays off until the player cancels.
  if (balance - Puzzle::kUnlockPrice < 0) {
    ui::playClick();
    return;
  }
  // The tag is read while the button is still part of the pop-up, before closePopups takes it
  // down.
  Puzzle* puzzle = ResourceManager::getInstance()->getPuzzle(tagOf(sender));
  closePopups();
  if (puzzle != nullptr) {
    // The price and the opened day are stored together or not at all.
    platform::SettingsTransaction unlock;
    keys::CoinsAtStart.set(balance - Puzzle::kUnlockPrice);
    puzzle->setOpened();
    if (!unlock.commit()) puzzle->setLocked();  // nothing was stored: the day shows as it is
  }
  InventorySync(*ResourceManager::getInstance()).updateStateOnServerIfConnected();
  setGridEnabled(true);
  reloadTable(true);
}

void NewLevelSelectLayer::popResetBtnCallback(scene::Ref* sender) {
  closePopups();
  Puzzle* puzzle = ResourceManager::getInstance()->getPuzzle(tagOf(sender));
  if (puzzle != nullptr) {
    platform::SettingsTransaction reset;  // the day's record cleared and opened as one
    puzzle->reset();
    puzzle->setOpened();
  }
  InventorySync(*ResourceManager::getInstance()).updateStateOnServerIfConnected();
  // The grid is restored before the game is opened, because openPuzzle stays on this screen when
  // no game scene can be built.
  setGridEnabled(true);
  reloadTable(true);
  if (puzzle != nullptr) openPuzzle(puzzle);
}

void NewLevelSelectLayer::closePopups() {
  // Each pointer is nulled along with the removal, since a stale one would make the create methods
  // refuse every later pop-up.
  for (scene::Sprite** slot : {&notEnoughPopup, &unlockPopup}) {
    if (*slot != nullptr) {
      (*slot)->removeFromParent();
      *slot = nullptr;
    }
  }
}

void NewLevelSelectLayer::cancelBtnCallback(scene::Ref*) {
  ui::playClick();
  closePopups();
  setGridEnabled(true);
}

void NewLevelSelectLayer::buyBtnCallback(scene::Ref*) {
  // OK acknowledges the message: the player stays on the grid.
  cancelBtnCallback(nullptr);
}

void NewLevelSelectLayer::menuBtnCallback(scene::Ref*) {
  ui::playClick();
  ui::replaceWithFade(MenuScene::create(), ui::kFadeBack);
}

// The back key leaves for the menu even while a pop-up is shown; it does not close the pop-up
// first.
void NewLevelSelectLayer::keyBackClicked() {
  menuBtnCallback(nullptr);
}

int NewLevelSelectLayer::unlockPuzzlesForElapsedDays() {
  ResourceManager* manager = ResourceManager::getInstance();
  // Without a recorded first start there is nothing to count days from, so no puzzle is opened.
  if (manager->getFirstStartTime().empty()) return 0;
  return manager->unlockPuzzlesForElapsedDays();
}

}  // namespace tarnwick
