// MenuButtonsLayer.h: the main menu's buttons, its pop-ups and the continue-playing rule.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace tarnwick {

class Puzzle;

// The hub of the game. One column of buttons (Play, Puzzles, Classics, Highscores, Settings, Info,
// More games, the social page) plus the wallet button in the top right corner, which shows the coin
// balance and asks the inventory server for it. Every item calls menuBtnCallback, which dispatches
// on the item's tag.
//
// Pop-ups: three slots (rate or unavailable-next-puzzle, new puzzles, connection), at most one
// filled at a time; a request while one is shown is dropped. While a pop-up is shown every
// item is disabled, and each of its buttons enables them again.
//
// "Mode" is seeded here: after the layer is built, and every time the scene enters, it holds
// "Puzzle" or "Arcade" (a missing key becomes "Puzzle", any other text "Arcade").
//
// The steps of entering the stage (calendar catch-up, network check, status bar, mode, a
// waiting account report) run in
// enterStage, called by MenuScene::onEnter; they are skipped once when the info screen, which
// the menu pushes over itself, pops back, so the menu underneath comes back unchanged.
// Game thread only.
class MenuButtonsLayer : public scene::Layer {
 public:
  enum Tag {
    kPlayTag = 0,
    kSettingsTag = 1,
    kPuzzlesTag = 2,
    kHighscoresTag = 3,
    kMoreGamesTag = 4,
    kSocialTag = 5,
    kInfoTag = 6,
    kModeSwitchTag = 8,
    kCoinsTag = 9,
    kLibraryTag = 10,
  };
  // Z-order of the pop-ups on the layer, over the menu (z 2).
  static constexpr int kPopupZ = 4;
  // "GameStartCount" values at which the rating prompt is offered.
  static constexpr int kRateCounts[] = {30, 50, 60};

  static MenuButtonsLayer* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
  // The main menu's back key ends the application.
  void keyBackClicked() override;

  // The steps run when the menu scene enters the stage.
  void enterStage();
  // Whether the next enterStage is the return from the info screen (a layer built anew for a
  // new window shape takes it over from the old one).
  bool isReturningFromPushedScene() const { return returningFromPushedScene; }
  void setReturningFromPushedScene(bool returning) { returningFromPushedScene = returning; }

  // Listens for the host's account report ("email_setted") for the rest of the run: the menu
  // on the stage runs the first connection at once; a report that comes while no menu is up
  // (the desktop reports a configured account at start-up) waits for the next menu. The app
  // calls this at launch; every menu calls it again on entering. Idempotent.
  static void listenForAccount();

  void menuBtnCallback(scene::Ref* sender);
  // Opens the last puzzle of the current mode, or the first open one that may be played in it;
  // shows the unavailable-next-puzzle pop-up when none qualifies.
  void continuePlaying();
  // The puzzle continue-playing would open, or null (for the pop-up).
  static Puzzle* puzzleToContinue();

  // Calendar catch-up: opens one locked puzzle per newly elapsed day and announces them.
  // Returns how many it opened.
  int unlockPuzzlesForElapsedDays();

  void showNewPuzzlesAvailable();
  void showRateThisApp();
  void showUnavailableNextPuzzle();
  void showConnectionInfo(const std::string& text);
  bool isPopupShow() const;
  // Pop-ups asked for while one is on show, in the order they were asked for.
  std::size_t waitingPopupCount() const { return waitingPopups.size(); }

  void okBtnCallback(scene::Ref* sender);
  void nowBtnCallback(scene::Ref* sender);
  void cancelUnlockBtnCallback(scene::Ref* sender);
  void unlockBtnCallback(scene::Ref* sender);
  void fbBtnCallback(scene::Ref* sender);
  // The wallet button: runs the inventory server's coin-balance request.
  void coinsBtnCallback(scene::Ref* sender);

  // Both read "Mode" (default "Puzzle"), store "Puzzle" when it is "Puzzle" and "Arcade"
  // otherwise, and show the mode switch's look for it.
  void setPuzzleArcadeBtn();
  void setPuzzleArcadeButtonState();
  bool isPuzzleMode() const { return puzzleMode; }

  // For tests and scripts.
  scene::MenuItem* getItem(int tag) const;
  scene::Menu* getMenu() const { return menu; }
  scene::Sprite* getRateOrUnavailablePopup() const { return ratePopup; }
  scene::Sprite* getNewPuzzlesPopup() const { return newPuzzlesPopup; }
  scene::Sprite* getConnectionPopup() const { return connectionPopup; }
  float getMenuFontSize() const { return menuFontSize; }

 public:
  MenuButtonsLayer() = default;

 protected:
  ~MenuButtonsLayer() override;

 private:
  void setMenuFont();
  void createItems();
  void setBtnTag();
  void setItemsPositions();
  void addItemsToLayer();
  void resizeCaptions();
  void setAllItemsEnabled(bool enabled);
  void removePopups();
  // True (and `show` kept for later) while a pop-up is on show: pop-ups queue, one after another.
  bool waitForTurn(std::function<void()> show);
  // Closes the pop-up on show and opens the next waiting one, if any.
  void closePopup();
  void refreshWallet();
  void onAccountChosen();
  void takeAccountNotice();
  // The connection pop-up with the translation of `key`; nothing for "" or without an
  // inventory server.
  void showNetworkMessage(const std::string& key);
  // A pop-up frame on the layer with a menu of its own; the buttons go into `buttons`.
  scene::Sprite* openPopupFrame(scene::Sprite*& slot, scene::Menu*& buttons);
  scene::Label* addPopupText(scene::Sprite* popup, const std::string& text, float fontSize,
                             float widthShare, float heightShare);
  void addPopupButton(scene::Menu* buttons, const scene::Size& size, const char* key,
                      float fontSize, float widthShare, std::function<void(scene::Ref*)> callback);

  std::string skin;
  scene::Size visibleSize;
  scene::Vec2 visibleOrigin;
  scene::Size designSize;
  float menuFontSize = 0.0f;

  scene::Menu* menu = nullptr;  // child
  scene::MenuItem* playItem = nullptr;
  scene::MenuItem* settingsItem = nullptr;
  scene::MenuItem* puzzlesItem = nullptr;
  scene::MenuItem* libraryItem = nullptr;  // the problem library
  scene::MenuItem* highscoresItem = nullptr;
  scene::MenuItem* moreGamesItem = nullptr;
  scene::MenuItem* socialItem = nullptr;
  scene::MenuItem* infoItem = nullptr;
  scene::MenuItemToggle* modeSwitch = nullptr;
  scene::MenuItem* coinsItem = nullptr;
  scene::Label* walletLabel = nullptr;
  std::vector<scene::MenuItem*> columnItems;  // top to bottom

  scene::Sprite* ratePopup = nullptr;  // rate or unavailable-next-puzzle
  scene::Sprite* newPuzzlesPopup = nullptr;
  scene::Sprite* connectionPopup = nullptr;
  std::deque<std::function<void()>> waitingPopups;

  bool puzzleMode = true;
  scene::MenuItem* lastPressed = nullptr;
  bool returningFromPushedScene = false;
};

}  // namespace tarnwick
