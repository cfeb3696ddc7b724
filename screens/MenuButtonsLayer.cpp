// MenuButtonsLayer.cpp: the main menu's items, their actions, the catch-up and the pop-ups.
#include "screens/MenuButtonsLayer.h"

#include <algorithm>
#include <cmath>

#include "platform/Host.h"
#include "platform/SettingsKeys.h"
#include "puzzle/Puzzle.h"
#include "scene/Director.h"
#include "scene/NotificationCenter.h"
#include "scene/Transition.h"
#include "screens/HighscoreScene.h"
#include "screens/InfoScene.h"
#include "screens/LevelSelectScene.h"
#include "screens/LibraryListLayer.h"
#include "screens/NewLevelSelectScene.h"
#include "screens/PuzzleLauncher.h"
#include "screens/SettingsScene.h"
#include "state/InventorySync.h"
#include "state/ResourceManager.h"
#include "widgets/MenuButton.h"
#include "widgets/UiKit.h"

namespace tarnwick {
namespace {

// Builds the main menu's buttons, sends each press to an action by its tag, and shows pop-ups one
// at a time. init creates, tags, places and adds the items in that order, because each step uses
// what the one before it made. enterStage then opens puzzles for elapsed days, checks the network
// and takes a waiting account report. A pop-up requested while another is on show goes into
// waitingPopups, and closePopup opens the next. The account report lives in a static notice shared
// by successive menus, so it can arrive when no menu is on the stage.
constexpr const char* kAccountChosen = "email_setted";
constexpr const char* kWalletTimer = "wallet";
// Share of an item's height left free between two items of the column.
constexpr float kColumnGap = 0.25f;

// The account notice outlives the menu: a host that knows the account at start-up reports it
// before any menu is built, and the menu that comes up next takes it.
struct AccountNotice {
  // Set by the observer and cleared by takeAccountNotice. It is a flag and not a count, so two
  // reports that arrive before a menu comes up lead to one first connection.
  bool pending = false;
  // Not owned. enterStage sets it and onExit clears it, so the observer calls only a layer that is
  // on the stage.
  MenuButtonsLayer* onStage = nullptr;
};

// The static is built on the first call and stays at one address, so the observer in
// listenForAccount can keep a pointer to it after any single menu is gone.
AccountNotice& accountNotice() {
  static AccountNotice notice;
  return notice;
}

// A null sender, or one that is not a node, gives kInvalidTag, which menuBtnCallback ignores in
// its default branch.
int tagOf(scene::Ref* sender) {
  auto* node = dynamic_cast<scene::Node*>(sender);
  return node != nullptr ? node->getTag() : scene::Node::kInvalidTag;
}

}  // namespace

MenuButtonsLayer* MenuButtonsLayer::create() {
  return scene::createAutoreleased<MenuButtonsLayer>();
}

// Drops only observers registered under this layer. The account observer is registered under the
// static notice, so it survives the menu's destruction.
MenuButtonsLayer::~MenuButtonsLayer() {
  scene::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool MenuButtonsLayer::init() {
  if (!Layer::init()) return false;
  // Step 1: skin, screen sizes, menu font, items, tags, positions; back key.
  skin = ui::skinLetter();
  scene::Director* director = scene::Director::getInstance();
  visibleSize = director->getVisibleSize();
  visibleOrigin = director->getVisibleOrigin();
  designSize = director->getDesignResolutionSize();
  // setMenuFont and setItemsPositions divide by the design size, so an unset one is replaced by
  // the visible size, which makes those ratios 1.
  if (designSize.width <= 0 || designSize.height <= 0) designSize = visibleSize;
  setMenuFont();
  createItems();
  // createItems leaves the menu null when an item is missing. Stopping here keeps setBtnTag and
  // the later steps from using null items.
  if (menu == nullptr) return false;
  setBtnTag();
  setItemsPositions();
  addItemsToLayer();
  setBackKeyEnabled(true);

  // Step 2: nothing opened this screen.
  ResourceManager* manager = ResourceManager::getInstance();
  manager->setSceneBefore("");

  // Step 3: the rating prompt, at most once per run.
  const int starts = keys::GameStartCount.get();
  const bool rateCount =
      std::find(std::begin(kRateCounts), std::end(kRateCounts), starts) != std::end(kRateCounts);
  // The prompt needs all four: not rated yet, a listed start count, the manager's flag still set,
  // and a host that can open the rating page.
  if (!keys::Rated.get() && rateCount && manager->isRateGame() &&
      platform::host().opensPage(platform::hostcode::ratePage)) {
    showRateThisApp();
    // Clearing the flag keeps a menu built later in the same run from asking again.
    manager->setIsRateGame(false);
  }

  // Step 4: captions, touch, mode.
  resizeCaptions();
  setTouchEnabled(true);
  setPuzzleArcadeBtn();
  // The switch is created, tagged and kept in step with the mode, but the player neither sees nor
  // presses it here.
  modeSwitch->setVisible(false);
  modeSwitch->setEnabled(false);
  return true;
}

// Scales a base size by the longer side's ratio and rounds down. With a 640 x 960 design on a 960
// x 1440 visible area, the factor is 1.5 and the size is 1.5 * 36 = 54.
void MenuButtonsLayer::setMenuFont() {
  float factor;
  float base;
  if (designSize.width < designSize.height) {
    factor = visibleSize.height / designSize.height;
    base = designSize.height == 960 ? 36.0f : 46.0f;
  } else {
    factor = visibleSize.width / designSize.width;
    base = designSize.height == 640 ? 36.0f : 46.0f;
  }
  menuFontSize = std::floor(factor * base);
}

// Makes every item first and the menu last, so a null menu tells init that something failed.
void MenuButtonsLayer::createItems() {
  auto callback = [this](scene::Ref* sender) { menuBtnCallback(sender); };
  auto button = [&](int image, const char* key) -> scene::MenuItem* {
    const std::string stem = skin + "_bmenu" + std::to_string(image);
    return MenuButton::create(stem + "_0.png", stem + "_1.png", callback, ui::tr(key),
                              menuFontSize);
  };
  playItem = button(1, "STRING_PLAY");
  puzzlesItem = button(2, "STRING_LEVEL_SELECT");
  libraryItem = button(2, "STRING_CLASSICS");
  highscoresItem = button(3, "STRING_HIGHSCORES");
  settingsItem = button(4, "STRING_SETTINGS");
  infoItem = button(5, "STRING_INFO");
  moreGamesItem = button(5, "STRING_MOREGAMES");
  socialItem = MenuButton::create(
      "A_bmenu_fb_0.png", "A_bmenu_fb_1.png",
      [this](scene::Ref* sender) { menuBtnCallback(sender); }, "", menuFontSize);
  coinsItem = MenuButton::create(skin + "_button_coin_0.png", skin + "_button_coin_1.png", callback,
                                 "", menuFontSize);

  scene::MenuItem* puzzleLook = scene::MenuItemImage::create(
      skin + "_bmenu_switch_l_0.png", skin + "_bmenu_switch_l_0.png", nullptr);
  scene::MenuItem* arcadeLook = scene::MenuItemImage::create(
      skin + "_bmenu_switch_r_0.png", skin + "_bmenu_switch_r_0.png", nullptr);
  // The toggle needs both looks. If one is missing, modeSwitch stays null and the check below
  // gives up on the whole menu.
  if (puzzleLook != nullptr && arcadeLook != nullptr) {
    modeSwitch = scene::MenuItemToggle::create({puzzleLook, arcadeLook}, callback);
  }

  const scene::MenuItem* all[] = {playItem,     puzzlesItem, libraryItem,   highscoresItem,
                                  settingsItem, infoItem,    moreGamesItem, socialItem,
                                  coinsItem,    modeSwitch};
  for (const scene::MenuItem* item : all) {
    if (item == nullptr) return;  // a missing picture: no menu, and create() fails
  }
  menu = ui::makeMenuAtOrigin();
  // The order here is the order on screen. moreGamesItem must stay last, because the pop_back
  // below removes whatever is at the end.
  columnItems = {playItem,     puzzlesItem, libraryItem,  highscoresItem,
                 settingsItem, infoItem,    moreGamesItem};
  // Buttons that lead nowhere on this host are not shown (and take no room in the column).
  if (!platform::host().opensPage(platform::hostcode::moreGamesPage)) {
    moreGamesItem->setVisible(false);
    columnItems.pop_back();
  }
  socialItem->setVisible(platform::host().opensSocialButton());
}

void MenuButtonsLayer::setBtnTag() {
  playItem->setTag(kPlayTag);
  settingsItem->setTag(kSettingsTag);
  puzzlesItem->setTag(kPuzzlesTag);
  libraryItem->setTag(kLibraryTag);
  highscoresItem->setTag(kHighscoresTag);
  moreGamesItem->setTag(kMoreGamesTag);
  socialItem->setTag(kSocialTag);
  infoItem->setTag(kInfoTag);
  modeSwitch->setTag(kModeSwitchTag);
  coinsItem->setTag(kCoinsTag);
}

// Places everything from the top edge down, using one scale for all items so that the column keeps
// its proportions. It must run before addItemsToLayer, which reads the coin button's box.
void MenuButtonsLayer::setItemsPositions() {
  const float top = visibleOrigin.y + visibleSize.height;
  const float k =
      visibleSize.height / designSize.height * (designSize.height == 960 ? 100.0f : 110.0f);
  // The buttons are drawn for the portrait design; they scale with the visible area, and
  // shrink further when the column (with the social button and the strip at the bottom) would
  // not fit, as on a landscape screen.
  float column = socialItem->getContentSize().height * (1.0f + kColumnGap);
  // Sums the unscaled heights with their gaps. Seven items and a social button, each 100 high,
  // need 8 * 125 = 1000.
  for (const scene::MenuItem* item : columnItems) {
    column += item->getContentSize().height * (1.0f + kColumnGap);
  }
  const float room = visibleSize.height - k - 60.0f;
  // The smallest of the three ratios wins. With a visible height of 1440 and k = 150, room is
  // 1230; a column of 1000 then allows 1.23, which beats a screen ratio of 1.5.
  const float scale = std::min({visibleSize.width / designSize.width,
                                visibleSize.height / designSize.height, room / column});
  for (scene::MenuItem* item : columnItems) item->setScale(scale);
  socialItem->setScale(scale);
  coinsItem->setScale(scale);
  modeSwitch->setScale(scale);

  const float centreX = visibleOrigin.x + visibleSize.width / 2;
  float y = top - k;  // the upper edge of the next item
  for (scene::MenuItem* item : columnItems) {
    const float height = item->getContentSize().height * scale;
    // y is the item's upper edge while its position is its centre, hence the half height. An item
    // 80 high with its top at 1000 is centred at 960, and the next one starts at 900.
    item->setPosition(centreX, y - height / 2);
    y -= height * (1.0f + kColumnGap);
    if (item == playItem) {
      // The mode switch is never shown here; it keeps Play's place instead of a row.
      modeSwitch->setPosition(centreX, item->getPositionY());
    }
  }
  // This is the Info button when the host has no more-games page, so the social button moves up
  // with the shortened column.
  const scene::Rect last = columnItems.back()->getBoundingBox();
  const float socialHeight = socialItem->getContentSize().height * scale;
  const float socialWidth = socialItem->getContentSize().width * scale;
  // Lines up the social button's right edge with that of the last item and leaves a quarter of its
  // own height free between them.
  socialItem->setPosition(last.origin.x + last.size.width - socialWidth / 2,
                          last.origin.y - socialHeight * kColumnGap - socialHeight / 2);

  const float coinSide = coinsItem->getContentSize().width * scale;
  // With the centre three quarters of a side in from the corner, a quarter of a side stays free: a
  // button 80 wide is centred 60 from the edge and leaves 20.
  coinsItem->setPosition(visibleOrigin.x + visibleSize.width - coinSide * 0.75f,
                         top - coinSide * 0.75f);
}

void MenuButtonsLayer::addItemsToLayer() {
  for (scene::MenuItem* item : columnItems) menu->addChild(item);
  // A hidden item is missing from columnItems but still joins the menu, so getItem can find it by
  // its tag.
  if (!moreGamesItem->isVisible()) menu->addChild(moreGamesItem);
  menu->addChild(socialItem);
  menu->addChild(coinsItem);
  menu->addChild(modeSwitch);
  addChild(menu, 2);

  walletLabel = ui::makeLabel("", ui::kBoldFont, menuFontSize * 0.7f * keys::LargeFont.get(),
                              ui::darkColour());
  if (walletLabel != nullptr) {
    // Anchored at its right edge, the label grows to the left as the balance gains digits and does
    // not run into the coin button.
    walletLabel->setAnchorPoint({1.0f, 0.5f});
    const scene::Rect coin = coinsItem->getBoundingBox();
    walletLabel->setPosition(coin.origin.x - 10, coin.origin.y + coin.size.height / 2);
    addChild(walletLabel, 2);
  }
  refreshWallet();
}

// Sizes captions from the button height, then shrinks those that are too wide. For a height of
// 100, o is 42, so Play starts at 54.6 and the others at 37.8.
void MenuButtonsLayer::resizeCaptions() {
  const float o = 0.42f * moreGamesItem->getContentSize().height;
  for (scene::MenuItem* item : columnItems) {
    auto* button = dynamic_cast<MenuButton*>(item);
    if (button == nullptr || button->getCaption() == nullptr) continue;
    scene::Label* caption = button->getCaption();
    float size = (item == playItem ? 1.3f : 0.9f) * o;
    caption->setFontSize(size);
    // Goes down one point at a time until the caption fits. The lower bound is tested before the
    // subtraction, so the size can end just below 6: 37.8 stops at 5.8 at the latest.
    while (caption->getContentSize().width >
               item->getContentSize().width * MenuButton::kCaptionWidthShare &&
           size > 6.0f) {
      size -= 1.0f;
      caption->setFontSize(size);
    }
  }
}

void MenuButtonsLayer::listenForAccount() {
  AccountNotice* notice = &accountNotice();
  // The observer captures the notice and not a layer, so it stays valid across menus. It records
  // the report first, then hands it on if a menu is on the stage.
  scene::NotificationCenter::getInstance()->addObserver(notice, kAccountChosen,
                                                        [notice](scene::Ref*) {
                                                          notice->pending = true;
                                                          if (notice->onStage != nullptr) {
                                                            notice->onStage->takeAccountNotice();
                                                          }
                                                        });
}

void MenuButtonsLayer::takeAccountNotice() {
  if (!accountNotice().pending) return;
  // Cleared before the connection runs, so a report that arrives during that work stays pending
  // and is not wiped afterwards.
  accountNotice().pending = false;
  onAccountChosen();
}

void MenuButtonsLayer::onEnter() {
  Layer::onEnter();
  listenForAccount();
  // The balance is read from the settings by polling, so a change made elsewhere appears without
  // anyone telling this layer.
  schedule([this](float) { refreshWallet(); }, 0.5f, kWalletTimer);
  refreshWallet();
}

void MenuButtonsLayer::onExit() {
  // Clears the pointer only if it is still this layer's, since another menu may already have taken
  // the stage.
  if (accountNotice().onStage == this) accountNotice().onStage = nullptr;
  unschedule(kWalletTimer);
  Layer::onExit();
}

void MenuButtonsLayer::enterStage() {
  // Set before any step or early return, so a report arriving from now on reaches this layer
  // directly.
  accountNotice().onStage = this;
  if (returningFromPushedScene) {
    returningFromPushedScene = false;
    setPuzzleArcadeButtonState();
    // A report that came while the info screen covered the menu is taken on this short path too.
    takeAccountNotice();
    return;
  }
  // Step 1: the calendar.
  unlockPuzzlesForElapsedDays();
  // Step 2: the network.
  if (platform::host().getInternetConnection() == 1) {
    // Records the one-time question as asked only when the device is online and the IDs are not
    // set.
    if (!keys::IsIDsSetted.get() && !keys::OneTimeAskAboutAccount.get()) {
      keys::OneTimeAskAboutAccount.set(true);
    }
  } else {
    showNetworkMessage("STRING_IC_FAILD");
  }
  // Step 3: the status bar.
  platform::host().androidShowStatusBar(keys::StatusBar.get() ? platform::hostcode::showStatusBar
                                                              : platform::hostcode::hideStatusBar);
  // Step 4: the mode.
  setPuzzleArcadeButtonState();
  // Step 5: an account the host reported before the menu was up.
  takeAccountNotice();
}

void MenuButtonsLayer::showNetworkMessage(const std::string& key) {
  // Without an inventory server the game never goes online, so being offline is no news.
  if (key.empty() || !InventorySync::isSyncEnabled()) return;
  // If the new-puzzles pop-up from the calendar step is still open, this message waits behind it.
  showConnectionInfo(ui::tr(key));
}

void MenuButtonsLayer::keyBackClicked() {
  scene::Director::getInstance()->end();
}

// Switches on the tag given in setBtnTag. The mode switch has a tag but no case, so it falls
// through to the default and does nothing.
void MenuButtonsLayer::menuBtnCallback(scene::Ref* sender) {
  lastPressed = dynamic_cast<scene::MenuItem*>(sender);
  scene::Director* director = scene::Director::getInstance();
  switch (tagOf(sender)) {
    case kPlayTag:
      ui::playClick();
      continuePlaying();
      break;
    case kSettingsTag:
      ui::playClick();
      director->setDepthTest(false);
      ui::replaceWithFade(SettingsScene::create(), ui::kFadeFromMenu);
      break;
    case kPuzzlesTag:
      director->setDepthTest(false);
      ui::replaceWithFade(NewLevelSelectScene::create(), ui::kFadeFromMenu);
      break;
    case kLibraryTag:
      ui::playClick();
      director->setDepthTest(false);
      ui::replaceWithFade(LibraryListLayer::scene(), ui::kFadeFromMenu);
      break;
    case kHighscoresTag:
      ui::playClick();
      director->setDepthTest(false);
      ui::replaceWithFade(HighscoreScene::create(), ui::kFadeFromMenu);
      break;
    case kMoreGamesTag:
      ui::playClick();
      platform::host().notifyWebSiteJNI(platform::hostcode::moreGamesPage);
      break;
    case kSocialTag:
      fbBtnCallback(sender);
      break;
    case kInfoTag:
      director->setDepthTest(false);
      if (scene::Scene* info = InfoScene::create()) {
        // The info screen is pushed and not swapped in, so this layer survives below it. The flag
        // is set only once the scene exists; otherwise the next entry would wrongly skip its
        // steps.
        returningFromPushedScene = true;
        director->pushScene(scene::TransitionCrossFade::create(ui::kFadeFromMenu, info));
      }
      break;
    case kCoinsTag:
      coinsBtnCallback(sender);
      break;
    default:
      break;
  }
}

// Tries the last-played puzzle of the current mode first, then searches the opened ones. A mode
// text that is neither of the two known ones leaves the candidate at -1 and searches as for
// non-arcade.
Puzzle* MenuButtonsLayer::puzzleToContinue() {
  ResourceManager* manager = ResourceManager::getInstance();
  const std::string mode = keys::ModeForMenus.get();
  const bool arcade = mode == keys::kModeArcade;
  int candidate = -1;
  if (arcade) {
    candidate = keys::LastPlayedArcade.get();
  } else if (mode == keys::kModePuzzle) {
    candidate = keys::LastPlayedPuzzle.get();
  }
  if (candidate >= 1) {
    Puzzle* last = manager->getPuzzle(candidate);
    // A locked record is never opened for free, whatever the last-played key says.
    if (last != nullptr && !last->isSolved() && !last->isLocked()) return last;
  }
  for (Puzzle* puzzle : manager->getPuzzlesOpened()) {
    // A puzzle not in progress suits either mode, while one in progress must match. In arcade
    // mode, a puzzle begun in puzzle mode is passed over.
    if (!puzzle->isInProgress() || puzzle->isArcade() == arcade) return puzzle;
  }
  return nullptr;
}

void MenuButtonsLayer::continuePlaying() {
  Puzzle* next = puzzleToContinue();
  if (next == nullptr) {
    showUnavailableNextPuzzle();
    return;
  }
  PuzzleLauncher::openPuzzle(next->getDay(), ui::kFadeFromMenu);
}

int MenuButtonsLayer::unlockPuzzlesForElapsedDays() {
  ResourceManager* manager = ResourceManager::getInstance();
  // Without a recorded first start there is no day to count from, so nothing is opened or
  // announced.
  if (manager->getFirstStartTime().empty()) return 0;
  const int opened = manager->unlockPuzzlesForElapsedDays();
  if (opened > 0) showNewPuzzlesAvailable();
  return opened;
}

bool MenuButtonsLayer::isPopupShow() const {
  return ratePopup != nullptr || newPuzzlesPopup != nullptr || connectionPopup != nullptr;
}

// Opens a pop-up frame into `slot` unless one is on show already. Null when none opened; when
// the frame could not be made the menu's items stay usable.
scene::Sprite* MenuButtonsLayer::openPopupFrame(scene::Sprite*& slot, scene::Menu*& buttons) {
  // Reset first, so that a caller never sees a stale menu when no frame opens.
  buttons = nullptr;
  if (isPopupShow()) return nullptr;
  // The slot refers to one of the three member pointers, so isPopupShow reports the pop-up as soon
  // as this is assigned.
  slot = ui::makePopupFrame();
  if (slot == nullptr) {
    setAllItemsEnabled(true);
    return nullptr;
  }
  buttons = ui::makePopupMenu();
  slot->addChild(buttons, 2);
  addChild(slot, kPopupZ);
  // Items of the main menu would otherwise stay pressable behind the pop-up. closePopup and
  // unlockBtnCallback enable them again.
  setAllItemsEnabled(false);
  return slot;
}

// A line of the pop-up's text: bold, dark, centred, wrapped at `widthShare` of the frame and
// standing at `heightShare` of its height. Null when the font could not be loaded.
scene::Label* MenuButtonsLayer::addPopupText(scene::Sprite* popup, const std::string& text,
                                             float fontSize, float widthShare, float heightShare) {
  const scene::Size size = popup->getContentSize();
  scene::Label* label =
      ui::makeLabel(text, ui::kBoldFont, fontSize, ui::darkColour(), size.width * widthShare);
  if (label == nullptr) return nullptr;
  label->setPosition(size.width / 2, size.height * heightShare);
  popup->addChild(label, 1);
  return label;
}

// A button captioned with the translation of `key`, at `widthShare` of the frame's width on the
// pop-up's line of buttons.
void MenuButtonsLayer::addPopupButton(scene::Menu* buttons, const scene::Size& size,
                                      const char* key, float fontSize, float widthShare,
                                      std::function<void(scene::Ref*)> callback) {
  if (scene::MenuItem* item =
          ui::makePopupButton(key, fontSize, std::move(callback), ui::kBoldFont)) {
    // The share is a fraction of the frame's width: on a frame 600 wide, 0.27 and 0.73 give 162
    // and 438, the same distance from either side.
    item->setPosition(size.width * widthShare, size.height * 0.2f);
    buttons->addChild(item);
  }
}

// Each show method passes a call to itself. When its turn comes no slot is filled, so this returns
// false and the method goes on to build the pop-up.
bool MenuButtonsLayer::waitForTurn(std::function<void()> show) {
  if (!isPopupShow()) return false;
  waitingPopups.push_back(std::move(show));
  return true;
}

// Removal must come before the next pop-up, or waitForTurn would queue it again. Enabling the
// items must come first as well, since opening the next one disables them.
void MenuButtonsLayer::closePopup() {
  setAllItemsEnabled(true);
  removePopups();
  setPuzzleArcadeButtonState();
  if (waitingPopups.empty()) return;
  std::function<void()> next = std::move(waitingPopups.front());
  // Taken off the queue before it runs, so the entry cannot be run a second time by a later close.
  waitingPopups.pop_front();
  next();
}

void MenuButtonsLayer::showNewPuzzlesAvailable() {
  if (waitForTurn([this] { showNewPuzzlesAvailable(); })) return;
  scene::Menu* buttons = nullptr;
  if (openPopupFrame(newPuzzlesPopup, buttons) == nullptr) return;
  const scene::Size size = newPuzzlesPopup->getContentSize();
  const float scale = keys::LargeFont.get();
  if (scene::Label* title =
          addPopupText(newPuzzlesPopup, ui::tr("STRING_NEW_PUZZLES"), 30.6f * scale, 0.9f, 0.72f)) {
    title->setName("newPuzzles");
    // The line about new puzzles shows only while some are still locked; the coins line below it
    // does not depend on that.
    title->setVisible(ResourceManager::getInstance()->getPuzzlesLockedCount() > 0);
  }
  addPopupText(newPuzzlesPopup, ui::tr("STRING_NEW_FREE_COINS"), 27.2f * scale, 0.9f, 0.5f);
  addPopupButton(buttons, size, "STRING_OK_BTN_LABEL", 34.0f * scale, 0.5f,
                 [this](scene::Ref* sender) { okBtnCallback(sender); });
}

void MenuButtonsLayer::showRateThisApp() {
  if (waitForTurn([this] { showRateThisApp(); })) return;
  scene::Menu* buttons = nullptr;
  if (openPopupFrame(ratePopup, buttons) == nullptr) return;
  const scene::Size size = ratePopup->getContentSize();
  const float scale = keys::LargeFont.get();
  scene::Label* title =
      addPopupText(ratePopup, ui::tr("STRING_RATETITLE"), 30.6f * scale, 0.9f, 0.82f);
  scene::Label* message =
      addPopupText(ratePopup, ui::tr("STRING_RATETHIS"), 27.2f * scale, 0.85f, 0.58f);
  if (title != nullptr && message != nullptr) {
    // A message of many lines starts under the title rather than across it.
    const float titleBottom = title->getBoundingBox().getMinY() - 6.0f;
    if (message->getBoundingBox().getMaxY() > titleBottom) {
      // Example: if the title's bottom less 6 is 302 and a message 160 high reaches up to 312, its
      // centre moves to 302 - 80 = 222, so its top sits at 302.
      message->setPositionY(titleBottom - message->getContentSize().height / 2);
    }
  }
  addPopupButton(buttons, size, "STRING_RATENOW", 27.2f * scale, 0.27f,
                 [this](scene::Ref* sender) { nowBtnCallback(sender); });
  addPopupButton(buttons, size, "STRING_RATELATER", 27.2f * scale, 0.73f,
                 [this](scene::Ref* sender) { cancelUnlockBtnCallback(sender); });
}

void MenuButtonsLayer::showUnavailableNextPuzzle() {
  if (waitForTurn([this] { showUnavailableNextPuzzle(); })) return;
  scene::Menu* buttons = nullptr;
  // Shares the slot with the rating prompt, so code that looks at ratePopup must tell the two
  // apart by their content.
  if (openPopupFrame(ratePopup, buttons) == nullptr) return;
  const scene::Size size = ratePopup->getContentSize();
  const float scale = keys::LargeFont.get();
  const std::string text = ui::tr("STRING_UNAVIALABLE_NEXT_LEVEL1") +
                           ResourceManager::getInstance()->gethoursToUnlackPuzzle() +
                           ui::tr("STRING_UNAVIALABLE_NEXT_LEVEL2");
  if (scene::Label* label = addPopupText(ratePopup, text, 20.4f * scale, 0.9f, 0.62f)) {
    // MenuScene::onDesignSizeChanged looks for this name to recognise the pop-up and rebuild the
    // right one; the rating prompt must not have a child with it.
    label->setName("message");
  }
  addPopupButton(buttons, size, "STRING_UNLOCK_1", 27.2f * scale, 0.27f,
                 [this](scene::Ref* sender) { unlockBtnCallback(sender); });
  addPopupButton(buttons, size, "STRING_CANCEL_BTN_LABEL", 27.2f * scale, 0.73f,
                 [this](scene::Ref* sender) { cancelUnlockBtnCallback(sender); });
}

void MenuButtonsLayer::showConnectionInfo(const std::string& text) {
  // The text is captured by value, because the caller's string may be gone by the time the queued
  // pop-up opens.
  if (waitForTurn([this, text] { showConnectionInfo(text); })) return;
  scene::Menu* buttons = nullptr;
  if (openPopupFrame(connectionPopup, buttons) == nullptr) return;
  const scene::Size size = connectionPopup->getContentSize();
  const float scale = keys::LargeFont.get();
  if (scene::Label* label = addPopupText(connectionPopup, text, 30.6f * scale, 0.85f, 0.6f)) {
    // MenuScene reads the text back from the label with this name when it rebuilds the layer.
    label->setName("message");
  }
  addPopupButton(buttons, size, "STRING_OK_BTN_LABEL", 34.0f * scale, 0.5f,
                 [this](scene::Ref* sender) { okBtnCallback(sender); });
}

void MenuButtonsLayer::removePopups() {
  // Goes through the addresses of the members so that each one is reset to null, which is what
  // isPopupShow tests.
  for (scene::Sprite** slot : {&ratePopup, &newPuzzlesPopup, &connectionPopup}) {
    if (*slot != nullptr) {
      (*slot)->removeFromParent();
      *slot = nullptr;
    }
  }
}

void MenuButtonsLayer::okBtnCallback(scene::Ref*) {
  ui::playClick();
  closePopup();
}

void MenuButtonsLayer::nowBtnCallback(scene::Ref*) {
  ui::playClick();
  platform::host().notifyWebSiteJNI(platform::hostcode::ratePage);
  // Stored as soon as the page is requested, whatever the player does there; init then no longer
  // offers the prompt.
  keys::Rated.set(true);
  closePopup();
}

void MenuButtonsLayer::cancelUnlockBtnCallback(scene::Ref*) {
  ui::playClick();
  closePopup();
}

void MenuButtonsLayer::unlockBtnCallback(scene::Ref*) {
  // The list replaces this screen: what waits is not shown over it.
  waitingPopups.clear();
  // Called directly and not through closePopup, which also handles the waiting queue and the mode.
  removePopups();
  setAllItemsEnabled(true);
  ResourceManager::getInstance()->setSceneBefore("MainMenu");
  scene::Director::getInstance()->setProjection(scene::Projection::TwoD);
  ui::replaceWithFade(LevelSelectScene::create(), ui::kFadeBack);
}

void MenuButtonsLayer::fbBtnCallback(scene::Ref*) {
  ui::playClick();
  platform::host().facebookClick(platform::hostcode::socialButton);
}

void MenuButtonsLayer::coinsBtnCallback(scene::Ref*) {
  ui::playClick();
  InventorySync sync(*ResourceManager::getInstance());
  const std::string key = sync.requestCoinBalance(platform::host());
  refreshWallet();
  // Runs after the wallet is refreshed. An empty key means there is nothing to show.
  showNetworkMessage(key);
}

void MenuButtonsLayer::onAccountChosen() {
  InventorySync sync(*ResourceManager::getInstance());
  const std::string key = sync.runFirstConnection(platform::host());
  refreshWallet();
  showNetworkMessage(key);
}

void MenuButtonsLayer::refreshWallet() {
  if (walletLabel == nullptr) return;
  const std::string coins = std::to_string(keys::CoinsAtStart.get());
  // Sets the text only when it differs, as this runs on a repeating timer and the balance seldom
  // changes between two calls.
  if (walletLabel->getString() != coins) walletLabel->setString(coins);
}

void MenuButtonsLayer::setPuzzleArcadeBtn() {
  setPuzzleArcadeButtonState();
}

// Both branches write the mode back, so a default read from a missing key becomes a stored value.
// The comparison is exact: "puzzle" in lower case would be stored as arcade.
void MenuButtonsLayer::setPuzzleArcadeButtonState() {
  if (keys::ModeForMenus.get() == keys::kModePuzzle) {
    keys::ModeForMenus.set(keys::kModePuzzle);
    puzzleMode = true;
    if (modeSwitch != nullptr) modeSwitch->setSelectedIndex(0);
  } else {
    keys::ModeForMenus.set(keys::kModeArcade);
    puzzleMode = false;
    if (modeSwitch != nullptr) modeSwitch->setSelectedIndex(1);
  }
}

void MenuButtonsLayer::setAllItemsEnabled(bool enabled) {
  // A hidden more-games button is not in this list, so its enabled state is left alone.
  for (scene::MenuItem* item : columnItems) item->setEnabled(enabled);
  if (socialItem != nullptr) socialItem->setEnabled(enabled);
  if (coinsItem != nullptr) coinsItem->setEnabled(enabled);
  // The mode switch stays disabled: the mode is chosen in the settings.
}

scene::MenuItem* MenuButtonsLayer::getItem(int tag) const {
  if (menu == nullptr) return nullptr;
  return dynamic_cast<scene::MenuItem*>(menu->getChildByTag(tag));
}

}  // namespace tarnwick
