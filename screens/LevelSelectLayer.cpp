// LevelSelectLayer.cpp: the list screen's header, tabs, rows, unlock and reset.
#include "screens/LevelSelectLayer.h"

#include <algorithm>

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "puzzle/MovePair.h"
#include "puzzle/Puzzle.h"
#include "scene/InstantActions.h"
#include "scene/IntervalActions.h"
#include "screens/MenuScene.h"
#include "screens/PuzzleLauncher.h"
#include "state/InventorySync.h"
#include "state/ResourceManager.h"
#include "widgets/UiKit.h"

namespace tarnwick {
namespace {

// Shows the puzzles as a table on three tabs, open, locked and solved, and lets the player start,
// unlock or reset them. showTab() is the way to a new list: it closes the popups, marks the list
// as not loaded and makes a new table. When the table asks for its row count, the layer opens the
// days that have come due and fetches the tab's puzzles. Row buttons carry their row number as a
// tag, which the callbacks turn back into a puzzle through puzzleAt(), so a row number holds only
// until the next showTab().
constexpr const char* kDelayTimer = "delay";

// Gives -1 for a null sender or one that is not a node; puzzleAt() answers that with null, so
// callers need no check of their own.
int tagOf(scene::Ref* sender) {
  auto* node = dynamic_cast<scene::Node*>(sender);
  return node != nullptr ? node->getTag() : -1;
}

// Null when the normal picture is missing, so each caller checks the result. A missing pressed
// picture does not stop the button from being made.
scene::MenuItemSprite* imageButton(const std::string& normal, const std::string& pressed,
                                   const scene::MenuItem::Callback& callback) {
  scene::Sprite* look = scene::Sprite::create(normal);
  if (look == nullptr) return nullptr;
  return scene::MenuItemSprite::create(look, scene::Sprite::create(pressed), nullptr, callback);
}

}  // namespace

LevelSelectLayer* LevelSelectLayer::create() {
  return scene::createAutoreleased<LevelSelectLayer>();
}

// The table holds this layer as its data source, so the link is cut before the layer goes, in case
// the table lives on longer.
LevelSelectLayer::~LevelSelectLayer() {
  if (table != nullptr) table->setDataSource(nullptr);
}

bool LevelSelectLayer::init() {
  if (!Layer::init()) return false;
  skin = ui::skinLetter();
  if (scene::Sprite* background = ui::makeScreenBackground()) addChild(background, 0);
  const scene::Rect area = ui::visibleRect();
  const float centreX = area.origin.x + area.size.width / 2;
  const float top = area.origin.y + area.size.height;
  const float scale = keys::LargeFont.get();

  // Header: the panel, its title, the back and reset buttons.
  float headerBottom = top;
  if (scene::Sprite* panel = scene::Sprite::create(skin + "_window_2.png")) {
    panel->setAnchorPoint({0.5f, 1.0f});
    panel->setPosition(centreX, top);
    panel->setScale(area.size.width / panel->getContentSize().width);
    addChild(panel, 1);
    headerBottom = top - panel->getBoundingBox().size.height;
  }
  scene::Menu* headerMenu = ui::makeMenuAtOrigin();
  addChild(headerMenu, 3);
  scene::MenuItemSprite* back =
      imageButton(skin + "_button_menu_0.png", skin + "_button_menu_1.png",
                  [this](scene::Ref* sender) { menuBtnCallback(sender); });
  // The back button is required and ends init() when missing; the reset button further down may be
  // absent, and showTab() checks for that.
  if (back == nullptr) return false;
  const float headerMiddle = (top + headerBottom) / 2;
  back->setPosition(area.origin.x + 16 + back->getContentSize().width / 2, headerMiddle);
  headerMenu->addChild(back);
  backButton = back;
  scene::MenuItemSprite* reset =
      imageButton(skin + "_button_reset_0.png", skin + "_button_reset_1.png",
                  [this](scene::Ref* sender) { editBtnCallback(sender); });
  if (reset != nullptr) {
    reset->setPosition(area.origin.x + area.size.width - 16 - reset->getContentSize().width / 2,
                       headerMiddle);
    // Hidden until showTab() turns it on for the solved tab.
    reset->setVisible(false);
    headerMenu->addChild(reset);
    resetButton = reset;
  }
  if (scene::Label* title = ui::makeLabel(ui::tr("STRING_LEVEL_SELECT"), ui::kBoldFont,
                                          38.0f * scale, ui::darkColour())) {
    title->setPosition(centreX, headerMiddle);
    addChild(title, 3);
  }

  // Tab bar and content caption.
  tabs = TabBar::create(
      {{skin + "_tributton_left_0.png", skin + "_tributton_left_1.png", ui::tr("STRING_OPEN")},
       {skin + "_tributton_center_0.png", skin + "_tributton_center_1.png",
        ui::tr("STRING_LOCKED")},
       {skin + "_tributton_right_0.png", skin + "_tributton_right_1.png", ui::tr("STRING_SOLVED")}},
      24.0f, [this](int index) {
        if (index == kOpenTab) leftRadioBtnCallback(nullptr);
        if (index == kLockedTab) centerRadioBtnCallback(nullptr);
        if (index == kSolvedTab) rightRadioBtnCallback(nullptr);
      });
  if (tabs == nullptr) return false;
  const float tabY = headerBottom - 16 - tabs->getHeight() / 2;
  tabs->setPosition(centreX, tabY);
  addChild(tabs, 3);
  const float captionY = tabY - tabs->getHeight() / 2 - 30;
  contentCaption =
      ui::makeLabel("", ui::kBoldFont, 26.0f * scale, ui::darkColour(), 0.9f * area.size.width);
  if (contentCaption != nullptr) {
    contentCaption->setPosition(centreX, captionY);
    addChild(contentCaption, 3);
  }

  // The table.
  if (scene::Sprite* probe = scene::Sprite::create(skin + "_popup_button2_0.png")) {
    rowsHeight = 1.2f * probe->getContentSize().height;
  } else {
    rowsHeight = 76.8f;
  }
  scene::Sprite* banner = scene::Sprite::create("banner_bg.png");
  const float bottom = area.origin.y + (banner != nullptr ? banner->getContentSize().height : 0);
  const float tableTop = captionY - 30;
  tableArea = scene::Rect(area.origin.x, bottom, area.size.width, tableTop - bottom);

  setBackKeyEnabled(true);
  // The flag is stored but the clock is not: a player who leaves before the time is up finds the
  // flag still set, and the next visit counts from 0 again.
  if (keys::Delay.get()) {
    delayClock = 0.0;
    schedule([this](float dt) { delayTick(dt); }, 0.1f, kDelayTimer);
  }

  const std::string before = ResourceManager::getInstance()->getSceneBefore();
  // Coming from the menu or a game the screen opens on the locked tab, and from anywhere else on
  // the open one. showTab() needs the tabs, tableArea and rowsHeight, so it comes last.
  const int first = before == "MainMenu" || before == "Game" ? kLockedTab : kOpenTab;
  showTab(first);
  return true;
}

void LevelSelectLayer::delayTick(float dt) {
  delayClock += dt;
  // Ticks come about every 0.1 seconds and add the time that really passed, so the flag is cleared
  // on the first tick at or past the limit. The timer stops itself there.
  if (delayClock >= kDelaySeconds) {
    unschedule(kDelayTimer);
    keys::Delay.set(false);
  }
}

void LevelSelectLayer::leftRadioBtnCallback(scene::Ref*) {
  showTab(kOpenTab);
}
void LevelSelectLayer::centerRadioBtnCallback(scene::Ref*) {
  showTab(kLockedTab);
}
void LevelSelectLayer::rightRadioBtnCallback(scene::Ref*) {
  showTab(kSolvedTab);
}

// Also serves as the refresh after an unlock or a reset: calling it for any tab drops the old rows
// and fetches the list again.
void LevelSelectLayer::showTab(int index) {
  ui::playClick();
  closePopups();
  // Must be cleared before the new table is made, or the table would be filled with the last tab's
  // puzzles.
  listLoaded = false;
  tab = index;
  tabs->select(index);
  std::string caption;
  if (index == kOpenTab) caption = calculateTimeToUnlock();
  if (index == kLockedTab) caption = ui::tr("STRING_LOCKED_HEADER");
  if (index == kSolvedTab) caption = ui::tr("STRING_SOLVED_HEADER");
  if (contentCaption != nullptr) contentCaption->setString(caption);
  if (resetButton != nullptr) {
    resetButton->setVisible(index == kSolvedTab);
    resetButton->setEnabled(index == kSolvedTab);
  }
  if (table != nullptr) {
    // The old table loses its data source first, so that it cannot ask this layer for rows of the
    // new tab while it is being removed.
    table->setDataSource(nullptr);
    table->removeFromParent();
  }
  table = scene::TableView::create(this, tableArea.size);
  if (table == nullptr) return;
  table->setDirection(scene::ScrollView::Direction::Vertical);
  // The solved list runs in the opposite direction to the other two, so its rows are stacked from
  // the other end.
  table->setVerticalFillOrder(index == kSolvedTab ? scene::TableView::FillOrder::BottomUp
                                                  : scene::TableView::FillOrder::TopDown);
  table->setPosition(tableArea.origin);
  addChild(table, 2);
  table->reloadData();
}

std::string LevelSelectLayer::calculateTimeToUnlock() {
  ResourceManager* manager = ResourceManager::getInstance();
  std::string text = ui::tr("STRING_NEW_PUZZLE_FOR");
  // The hours are added only while a puzzle is still locked and a first start time is stored;
  // otherwise the caption is the bare text.
  if (manager->getPuzzlesLockedCount() > 0 && !manager->getFirstStartTime().empty()) {
    text += manager->gethoursToUnlackPuzzle();
  }
  return text;
}

// Returns what the manager reports, or 0 without asking it when no first start time is stored,
// since there is no day to count from.
int LevelSelectLayer::unlockPuzzlesForElapsedDays() {
  ResourceManager* manager = ResourceManager::getInstance();
  if (manager->getFirstStartTime().empty()) return 0;
  return manager->unlockPuzzlesForElapsedDays();
}

// A table may ask for the count often, so the list is loaded on the first call after showTab() and
// then kept. Days that have come due are opened before the fetch, so such a puzzle is listed under
// open and no longer under locked. Keeping the list also keeps row numbers and puzzles matched
// while the table scrolls.
std::ptrdiff_t LevelSelectLayer::numberOfCellsInTableView(scene::TableView*) {
  if (!listLoaded) {
    unlockPuzzlesForElapsedDays();
    ResourceManager* manager = ResourceManager::getInstance();
    list = tab == kOpenTab     ? manager->getPuzzlesOpened()
           : tab == kLockedTab ? manager->getPuzzlesLocked()
                               : manager->getPuzzlesSolved();
    listLoaded = true;
  }
  return static_cast<std::ptrdiff_t>(list.size());
}

scene::Size LevelSelectLayer::cellSizeForTable(scene::TableView*) {
  return {tableArea.size.width, rowsHeight};
}

// Null for any row outside the list, which covers the -1 from tagOf() and any row when the list is
// empty.
Puzzle* LevelSelectLayer::puzzleAt(int row) const {
  if (row < 0 || row >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(row)];
}

scene::TableViewCell* LevelSelectLayer::tableCellAtIndex(scene::TableView* view,
                                                         std::ptrdiff_t idx) {
  scene::TableViewCell* cell = view->dequeueCell();
  if (cell == nullptr) {
    cell = scene::TableViewCell::create();
  } else {
    // A reused cell still holds another row's labels and buttons, whose tags name that other row,
    // so it is emptied before it is filled.
    cell->removeAllChildren();
  }
  cell->setContentSize({tableArea.size.width, rowsHeight});
  fillRow(cell, static_cast<int>(idx));
  return cell;
}

// Fills an empty cell for the current tab. Buttons go into the row's own menu and plain pictures
// and labels straight into the cell; pictures that cannot be loaded are left out and the rest of
// the row still appears. The names given to the nodes let them be found later, as
// checkBtnCallback() does with the tick.
void LevelSelectLayer::fillRow(scene::Node* cell, int row) {
  Puzzle* puzzle = puzzleAt(row);
  if (puzzle == nullptr) return;
  const float width = tableArea.size.width;
  const float middle = rowsHeight / 2;
  const float scale = keys::LargeFont.get();
  const scene::Color3B dark = ui::darkColour();

  scene::Menu* menu = ui::makeMenuAtOrigin();
  cell->addChild(menu, 2);
  // The whole row is a touch area under its buttons.
  scene::LayerColor* stripe = scene::LayerColor::create(
      {0, 0, 0, static_cast<std::uint8_t>(row % 2 == 0 ? 60 : 1)}, width, rowsHeight);
  scene::MenuItemSprite* area = scene::MenuItemSprite::create(
      stripe, nullptr, nullptr, [this](scene::Ref* sender) { rowTouched(tagOf(sender)); });
  area->setAnchorPoint({0, 0});
  area->setPosition(0, 0);
  area->setTag(row);
  area->setName("row");
  menu->addChild(area);

  float captionX = 0.04f * width;
  if (tab == kSolvedTab) {
    scene::Sprite* frame = scene::Sprite::create("checkbox_frame.png");
    if (frame != nullptr) {
      scene::MenuItemSprite* box = scene::MenuItemSprite::create(
          frame, nullptr, nullptr, [this](scene::Ref* sender) { checkBtnCallback(sender); });
      box->setTag(row);
      box->setName("check");
      box->setPosition(0.04f * width + box->getContentSize().width / 2, middle);
      if (scene::Sprite* tick = scene::Sprite::create("checkbox_tick.png")) {
        tick->setAnchorPoint({0, 0});
        tick->setName("tick");
        // The tick follows the puzzle and not the cell, so a selection is still shown when its row
        // scrolls out and is built again.
        tick->setVisible(puzzle->isSelected());
        box->addChild(tick, 2);
      }
      menu->addChild(box);
      // Moves the caption clear of the box. With a width of 640 and a box 40 wide, the box spans
      // 25.6 to 65.6 and the caption starts at 38.4 + 40 = 78.4, a gap of 12.8.
      captionX = 0.06f * width + box->getContentSize().width;
    }
  }
  if (scene::Label* caption =
          ui::makeLabel(ui::tr("STRING_PUZZLE_NR") + ui::paddedDay(puzzle->getDay()), ui::kBoldFont,
                        28.0f * scale, dark)) {
    caption->setAnchorPoint({0.0f, 0.5f});
    caption->setPosition(captionX, middle);
    caption->setName("caption");
    cell->addChild(caption, 3);
  }

  const float rightX = 0.9f * width;
  const float statusX = 0.58f * width;
  // Captures the locals by reference, so it may run only inside fillRow(). The button's own
  // callback outlives this call and therefore captures just the layer.
  auto arrow = [&] {
    scene::MenuItemSprite* button =
        imageButton(skin + "_arrow_0.png", skin + "_arrow_1.png",
                    [this](scene::Ref* sender) { arrowBtnCallback(sender); });
    if (button == nullptr) return;
    button->setTag(row);
    button->setName("arrow");
    button->setPosition(rightX, middle);
    menu->addChild(button);
  };
  auto status = [&](scene::Node* node, float x, const std::string& name) {
    // Takes null so that callers can pass the result of a create call straight in.
    if (node == nullptr) return;
    node->setPosition(x, middle);
    node->setName(name);
    cell->addChild(node, 3);
  };

  if (tab == kLockedTab) {
    status(scene::Sprite::create(skin + "_icon_locked.png"), statusX, "locked");
    scene::MenuItemSprite* unlock =
        imageButton(skin + "_popup_button2_0.png", skin + "_popup_button2_1.png",
                    [this](scene::Ref* sender) { unlockBtnCallback(sender); });
    if (unlock != nullptr) {
      unlock->setTag(row);
      unlock->setName("unlock");
      const scene::Size size = unlock->getContentSize();
      // Places the button by its centre, with its right edge 0.04 of the width from the row's end:
      // at width 640 and a button 150 wide, x is 640 - 25.6 - 75 = 539.4 and the edge is at 614.4.
      unlock->setPosition(width - 0.04f * width - size.width / 2, middle);
      if (scene::Label* label = ui::makeLabel(ui::tr("STRING_UNLOCK"), ui::kBoldFont, 24.0f * scale,
                                              ui::lightColour())) {
        label->setPosition(size.width / 2, size.height / 2);
        label->setName("caption");
        unlock->addChild(label, 1);
      }
      menu->addChild(unlock);
    }
    return;
  }

  if (tab == kOpenTab) {
    arrow();
    // An open puzzle shows one of three things: its score when it is an arcade puzzle in progress,
    // two move markers when it is another kind in progress, or the new mark when it has not been
    // started.
    if (puzzle->isInProgress() && puzzle->isArcade()) {
      status(ui::makeLabel(std::to_string(puzzle->getScore()), ui::kBoldFont, 28.0f * scale, dark),
             statusX, "score");
    } else if (puzzle->isInProgress()) {
      for (int k = 0; k < 2; ++k) {
        const bool full = k == 0 && puzzle->isDoFirstCorrectMove();
        status(
            scene::Sprite::create(skin + (full ? "_movemarker_full.png" : "_movemarker_empty.png")),
            statusX + (k == 0 ? -16.0f : 16.0f), k == 0 ? "marker1" : "marker2");
      }
    } else {
      status(scene::Sprite::create(skin + "_marker_new.png"), statusX, "new");
    }
    return;
  }

  // Solved.
  for (int k = 0; k < 3; ++k) {
    scene::Sprite* star = scene::Sprite::create(
        skin + (k < puzzle->getStars() ? "_star_full.png" : "_star_empty.png"));
    if (star == nullptr) continue;
    star->setScale(0.5f);
    status(star, 0.42f * width + 44.0f * static_cast<float>(k), "star" + std::to_string(k + 1));
  }
  const std::string result =
      puzzle->isArcade() ? std::to_string(puzzle->storedScore(0)) : ui::tr("STRING_PUZZLE_1");
  status(ui::makeLabel(result, ui::kBoldFont, 24.0f * scale, dark), 0.73f * width, "result");
  arrow();
}

// Readies a solved puzzle that still has an unsolved pair in its move history. The first such pair
// is enough, so the loop ends there; a puzzle that is not solved, or whose pairs are all solved,
// is left as it is.
void LevelSelectLayer::prepareReplay(Puzzle* puzzle) {
  if (!puzzle->isSolved()) return;
  for (MovePair* pair : puzzle->getMovesHistory()) {
    if (!pair->isSolved()) {
      puzzle->setCurrentSecondMove();
      return;
    }
  }
}

void LevelSelectLayer::openPuzzle(Puzzle* puzzle) {
  PuzzleLauncher::openPuzzle(puzzle->getDay(), ui::kFadeBack);
}

// On the locked tab a touch asks for the unlock and opens nothing. Elsewhere it starts the puzzle
// unless it has more than two stars; such a puzzle opens through its arrow, which has no star
// limit.
void LevelSelectLayer::rowTouched(int row) {
  if (popupShown()) return;
  Puzzle* puzzle = puzzleAt(row);
  if (puzzle == nullptr) return;
  if (tab == kLockedTab) {
    createUnlockPopup(row);
    return;
  }
  prepareReplay(puzzle);
  if (puzzle->getStars() <= 2) openPuzzle(puzzle);
}

void LevelSelectLayer::arrowBtnCallback(scene::Ref* sender) {
  if (popupShown()) return;
  Puzzle* puzzle = puzzleAt(tagOf(sender));
  // Locked rows have no arrow, and the tab is checked all the same, so a locked puzzle cannot be
  // started this way.
  if (puzzle == nullptr || tab == kLockedTab) return;
  prepareReplay(puzzle);
  openPuzzle(puzzle);
}

void LevelSelectLayer::checkBtnCallback(scene::Ref* sender) {
  if (popupShown() || tab != kSolvedTab) return;
  Puzzle* puzzle = puzzleAt(tagOf(sender));
  auto* box = dynamic_cast<scene::Node*>(sender);
  if (puzzle == nullptr || box == nullptr) return;
  ui::playClick();
  scene::Node* tick = box->getChildByName("tick");
  // The tick appears only at the end of the 0.25 second sequence below. Stopping it first keeps a
  // quick second press from clearing the tick and then having the old sequence show it again.
  box->stopAllActions();
  if (!puzzle->isSelected()) {
    puzzle->select();
    box->runAction(scene::Sequence::create(scene::ScaleTo::create(0.15f, 1.35f),
                                           scene::ScaleTo::create(0.1f, 1.25f),
                                           scene::CallFunc::create([tick] {
                                             if (tick != nullptr) tick->setVisible(true);
                                           })));
  } else {
    puzzle->deselect();
    if (tick != nullptr) tick->setVisible(false);
    box->runAction(scene::ScaleTo::create(0.15f, 1.05f));
  }
}

void LevelSelectLayer::editBtnCallback(scene::Ref*) {
  if (popupShown() || tab != kSolvedTab) return;
  ui::playClick();
  bool changed = false;
  for (Puzzle* puzzle : ResourceManager::getInstance()->getPuzzlesSolved()) {
    if (!puzzle->isSelected()) continue;
    puzzle->reset();
    puzzle->setOpened();
    changed = true;
  }
  // The server is told once after the loop, and not at all when nothing was selected; the screen
  // goes to the open tab in both cases.
  if (changed) InventorySync(*ResourceManager::getInstance()).updateStateOnServerIfConnected();
  showTab(kOpenTab);
}

void LevelSelectLayer::unlockBtnCallback(scene::Ref* sender) {
  if (popupShown() || tab != kLockedTab) return;
  const int row = tagOf(sender);
  if (puzzleAt(row) == nullptr) return;
  ui::playClick();
  // Only a balance of 0 is turned away here; the full price is checked when the player confirms.
  if (keys::CoinsAtStart.get() == 0) {
    notEnoughCoins();
  } else {
    createUnlockPopup(row);
  }
}

// Makes the frame and its button menu and adds them above the list, whose table is at depth 2. On
// failure both the result and buttons are null. The caller keeps the frame in its own member,
// through which closePopups() finds it.
scene::Sprite* LevelSelectLayer::newSmallPopup(scene::Menu*& buttons) {
  buttons = nullptr;
  scene::Sprite* frame = ui::makePopupFrame(skin + "_popupsmall_bg.png");
  if (frame == nullptr) return nullptr;
  buttons = ui::makePopupMenu();
  frame->addChild(buttons, 2);
  addChild(frame, 10);
  return frame;
}

void LevelSelectLayer::createUnlockPopup(int row) {
  Puzzle* puzzle = puzzleAt(row);
  // One popup at a time: a second one would overwrite the pointer to the first, which
  // closePopups() could then no longer remove.
  if (puzzle == nullptr || popupShown()) return;
  scene::Menu* buttons = nullptr;
  unlockPopup = newSmallPopup(buttons);
  if (unlockPopup == nullptr) return;
  const scene::Size size = unlockPopup->getContentSize();
  const float scale = keys::LargeFont.get();
  const scene::Color3B dark = ui::darkColour();
  if (scene::Label* title = ui::makeLabel(ui::tr("STRING_PUZZLE_TEXT") + " " + puzzle->getDayStr(),
                                          ui::kBoldFont, 28.0f * scale, dark)) {
    title->setPosition(size.width / 2, size.height * 0.86f);
    title->setName("title");
    unlockPopup->addChild(title, 1);
  }
  if (scene::Label* message = ui::makeLabel(ui::tr("STRING_UNLOCK_PUZZLE_MSG"), ui::kBoldFont,
                                            19.0f * scale, dark, 0.85f * size.width)) {
    message->setPosition(size.width / 2, size.height * 0.62f);
    message->setName("message");
    unlockPopup->addChild(message, 1);
  }
  if (scene::Label* balance =
          ui::makeLabel(ui::tr("STRING_CURRENT_COINS") + std::to_string(keys::CoinsAtStart.get()),
                        ui::kBoldFont, 22.0f * scale, dark)) {
    balance->setPosition(size.width / 2, size.height * 0.4f);
    balance->setName("balance");
    unlockPopup->addChild(balance, 1);
  }
  auto button = [&](const std::string& stem, const char* key, float x,
                    const scene::MenuItem::Callback& callback) {
    scene::MenuItemSprite* item = imageButton(stem + "_0.png", stem + "_1.png", callback);
    // The lambda's return type is deduced, so both returns must have the same type; a bare nullptr
    // would not compile here.
    if (item == nullptr) return static_cast<scene::MenuItemSprite*>(nullptr);
    item->setScale(0.9f);
    item->setPosition(x, size.height * 0.16f);
    // The label is a child of the button and is placed in its unscaled size; the 0.9 scale then
    // shrinks both together.
    const scene::Size own = item->getContentSize();
    if (scene::Label* label =
            ui::makeLabel(ui::tr(key), ui::kBoldFont, 22.0f * scale, ui::buttonCaptionColour())) {
      label->setPosition(own.width / 2, own.height / 2);
      label->setName("caption");
      item->addChild(label, 1);
    }
    buttons->addChild(item);
    return item;
  };
  if (scene::MenuItemSprite* confirm =
          button(skin + "_popup_button1", "STRING_UNLOCK_1", size.width * 0.26f,
                 [this](scene::Ref* sender) { popUnlockBtnCallback(sender); })) {
    // Carries the row over to popUnlockBtnCallback(), which has no other way to know which puzzle
    // was meant.
    confirm->setTag(row);
    confirm->setName("confirm");
  }
  if (scene::MenuItemSprite* cancel =
          button(skin + "_popup_button2", "STRING_CANCEL_BTN_LABEL", size.width * 0.74f,
                 [this](scene::Ref* sender) { cancelBtnCallback(sender); })) {
    cancel->setName("cancel");
  }
}

void LevelSelectLayer::popUnlockBtnCallback(scene::Ref* sender) {
  const int balance = keys::CoinsAtStart.get();
  // A balance equal to the price is enough and leaves 0. With less, the popup stays open and
  // nothing is stored.
  if (balance < Puzzle::kUnlockPrice) {
    ui::playClick();
    return;
  }
  // The tag is read before the popup is closed, because closing removes the button that sent this
  // call and may destroy it.
  Puzzle* puzzle = tab == kLockedTab ? puzzleAt(tagOf(sender)) : nullptr;
  if (puzzle == nullptr) return;
  closePopups();
  {
    // The price and the opened day are stored together or not at all.
    platform::SettingsTransaction unlock;
    keys::CoinsAtStart.set(balance - Puzzle::kUnlockPrice);
    puzzle->setOpened();
    if (!unlock.commit()) puzzle->setLocked();  // nothing was stored: the day shows as it is
  }
  InventorySync(*ResourceManager::getInstance()).updateStateOnServerIfConnected();
  showTab(kOpenTab);
}

// Both buttons only close the popup; neither callback touches the coins or the puzzle, so the row
// number is not passed in.
void LevelSelectLayer::notEnoughCoins() {
  if (popupShown()) return;
  scene::Menu* buttons = nullptr;
  notEnoughPopup = newSmallPopup(buttons);
  if (notEnoughPopup == nullptr) return;
  const scene::Size size = notEnoughPopup->getContentSize();
  const float scale = keys::LargeFont.get();
  if (scene::Label* message = ui::makeLabel(ui::tr("NOT_ENOUGH_COINS_MSG"), ui::kBoldFont,
                                            22.0f * scale, ui::darkColour(), 0.85f * size.width)) {
    message->setPosition(size.width / 2, size.height * 0.6f);
    message->setName("message");
    notEnoughPopup->addChild(message, 1);
  }
  scene::MenuItemSprite* ok = ui::makePopupButton(
      "STRING_OK_BTN_LABEL", 24.0f * scale, [this](scene::Ref* sender) { buyBtnCallback(sender); },
      ui::kBoldFont);
  if (ok != nullptr) {
    ok->setScale(0.9f);
    ok->setName("confirm");
    ok->setPosition(size.width * 0.26f, size.height * 0.16f);
    buttons->addChild(ok);
  }
  scene::MenuItemSprite* cancel =
      imageButton(skin + "_popup_button2_0.png", skin + "_popup_button2_1.png",
                  [this](scene::Ref* sender) { cancelBtnCallback(sender); });
  if (cancel != nullptr) {
    cancel->setScale(0.9f);
    cancel->setName("cancel");
    cancel->setPosition(size.width * 0.74f, size.height * 0.16f);
    const scene::Size own = cancel->getContentSize();
    if (scene::Label* label = ui::makeLabel(ui::tr("STRING_CANCEL_BTN_LABEL"), ui::kBoldFont,
                                            22.0f * scale, ui::buttonCaptionColour())) {
      label->setPosition(own.width / 2, own.height / 2);
      label->setName("caption");
      cancel->addChild(label, 1);
    }
    buttons->addChild(cancel);
  }
}

// Goes through the addresses of the two members so that each can be set to null once its popup is
// removed. With none open it does nothing, so showTab() can call it every time.
void LevelSelectLayer::closePopups() {
  for (scene::Sprite** slot : {&unlockPopup, &notEnoughPopup}) {
    if (*slot != nullptr) {
      (*slot)->removeFromParent();
      *slot = nullptr;
    }
  }
}

void LevelSelectLayer::cancelBtnCallback(scene::Ref*) {
  ui::playClick();
  closePopups();
}

void LevelSelectLayer::buyBtnCallback(scene::Ref*) {
  // OK acknowledges the message: the player stays on the list.
  ui::playClick();
  closePopups();
}

void LevelSelectLayer::menuBtnCallback(scene::Ref*) {
  ui::playClick();
  // Goes to a newly made menu scene in place of this one, so nothing of this layer is kept for a
  // later visit.
  ui::replaceWithFade(MenuScene::create(), ui::kFadeBack);
}

void LevelSelectLayer::keyBackClicked() {
  menuBtnCallback(nullptr);
}

}  // namespace tarnwick
