// SettingsLayer.h: the five switches, the language button and the progress reset.
#pragma once

#include <array>
#include <mutex>
#include <string>
#include <thread>

#include "scene/ControlSwitch.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "widgets/ActivityIndicator.h"

namespace tarnwick {

class Puzzle;

// Rows 0..5 are switches (tag = row): mode ("Mode", on = "Puzzle"), piece style ("PiecesStyle",
// on = "3D"), possible moves ("ShowPossibleMoves"), status bar ("StatusBar", also sent to the
// host), sound ("Sound") and the progress reset (always off; switching it on asks first).
// Row 6 cycles the eleven
// languages ("Lang") and rebuilds the screen in the new one. Every choice is stored at once.
//
// A mode change while the last puzzle of the current mode is unsolved and in progress needs
// the player's OK; Cancel puts the switch back and stores nothing.
//
// The progress reset runs ResourceManager::resetPuzzles on a worker thread under mutex1 while
// the busy indicator spins; completion comes back as the notification "reset_puzzles" on the
// game thread. Until then the switches and the back button are disabled and the back key is
// ignored, so nothing else touches the records or the store. Game thread only, except the
// worker's ThreadFunction.
class SettingsLayer : public scene::Layer {
 public:
  enum Row {
    kModeRow = 0,
    kStyleRow,
    kMovesRow,
    kStatusBarRow,
    kSoundRow,
    kResetRow,
    kLanguageRow
  };
  static constexpr int kSwitches = 6;
  static constexpr int kRows = 7;
  static constexpr int kLanguages = 11;
  // The picker's cycle: name key and "Lang" value of indices 1..11.
  struct Language {
    const char* nameKey;
    int lang;
  };
  static const Language kLanguageCycle[kLanguages];

  // Serialises progress resets (process-wide).
  static std::mutex mutex1;

  static SettingsLayer* create();
  bool init() override;
  void keyBackClicked() override;

  void createInfoLayer();
  void createShadowLayer();
  void createShadowContentLayer();
  void createOptionsBtnLang();
  void setFirstStateOfSwitches();
  void updateContent();
  void removeContent();

  void valueChanged(scene::ControlSwitch* control);
  void forwardLangCallback(scene::Ref* sender);

  // The mode change check: true when it showed the pop-up.
  bool isShowGameInProgress();
  void showGameInProgress(Puzzle* puzzle);
  void okInProgressBtnCallback(scene::Ref* sender);
  void cancelInProgressBtnCallback(scene::Ref* sender);

  void showResetPopup();
  void yesBtnCallback(scene::Ref* sender);
  void noBtnCallback(scene::Ref* sender);
  void CreateThread();
  static void ThreadFunction();
  // Completion of the reset, on the game thread.
  void resetPuzzles();

  void setButtonsEnabled(bool enabled);
  void menuBtnCallback(scene::Ref* sender);

  // A language name as the button shows it: longer than 12 characters becomes the first 10
  // and "...". Counts characters, not bytes.
  static std::string shortLanguageName(const std::string& name);
  // The cycle index (1..11) of a "Lang" value; 1 for a value not in the cycle.
  static int indexForLang(int lang);

  // For tests.
  scene::ControlSwitch* getSwitch(int row) const;
  scene::Label* getCaption(int row) const {
    return row >= 0 && row < kRows ? captions[static_cast<std::size_t>(row)] : nullptr;
  }
  scene::MenuItem* getLanguageButton() const { return languageButton; }
  scene::Label* getLanguageLabel() const { return languageLabel; }
  scene::MenuItem* getBackButton() const { return backButton; }
  scene::Sprite* getPopup() const { return popup; }
  ActivityIndicator* getIndicator() const { return indicator; }
  int getLanguageIndex() const { return languageIndex; }
  bool isResetRunning() const { return resetRunning; }
  bool isLoading() const { return loading; }
  scene::Label* getTitle() const { return title; }

 public:
  SettingsLayer() = default;

 protected:
  ~SettingsLayer() override;

 private:
  float rowY(int row) const;
  float rowLeft(int row) const;
  int rowsPerColumn() const;
  scene::Sprite* openPopup(scene::Menu*& buttons);
  void closePopup();

  std::string skin;
  scene::Node* content = nullptr;      // child: row frames, captions, switches, language button
  scene::Menu* contentMenu = nullptr;  // in content
  std::array<scene::ControlSwitch*, kSwitches> switches{};
  std::array<scene::Label*, kRows> captions{};
  scene::MenuItem* languageButton = nullptr;
  scene::Label* languageLabel = nullptr;
  scene::MenuItemSprite* backButton = nullptr;
  scene::Label* title = nullptr;
  scene::Sprite* popup = nullptr;
  ActivityIndicator* indicator = nullptr;
  std::thread worker;
  float rowHeight = 110.0f;
  float rowWidth = 700.0f;
  float captionSize = 0.0f;
  float firstRowY = 0.0f;
  float firstRowLeft = 0.0f;
  float columnStep = 0.0f;
  int columns = 1;
  bool loading = false;
  bool resetRunning = false;
  int languageIndex = 1;
};

}  // namespace tarnwick
