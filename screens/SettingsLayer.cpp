// SettingsLayer.cpp: the settings rows, the mode change check, the language cycle and the
// progress reset with its worker.
#include "screens/SettingsLayer.h"

#include <algorithm>

#include "platform/Host.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "puzzle/Puzzle.h"
#include "scene/NotificationCenter.h"
#include "screens/MenuScene.h"
#include "state/InventorySync.h"
#include "state/LanguageManager.h"
#include "state/ResourceManager.h"
#include "widgets/UiKit.h"

namespace tarnwick {

// Builds the settings screen as rows of switches plus a language button, and writes each choice to
// the stored keys as soon as it is made. Switch changes arrive in valueChanged, which picks the
// setting by the control's tag, while the `loading` flag mutes it when code moves a switch. Two
// changes go through a pop-up first: a mode change that would end a running puzzle, and the
// progress reset. The reset runs on a worker thread and comes back through a notification to
// resetPuzzles, which joins the worker and unlocks the controls.
const SettingsLayer::Language SettingsLayer::kLanguageCycle[kLanguages] = {
    {"STRING_ENGLISH", 0},     {"STRING_GERMAN", 4},  {"STRING_POLISH", 12},  {"STRING_FRENCH", 2},
    {"STRING_SPANISH", 5},     {"STRING_ITALIAN", 3}, {"STRING_JAPANESE", 8}, {"STRING_CHINESE", 1},
    {"STRING_PORTUGUESE", 10}, {"STRING_KOREAN", 7},  {"STRING_RUSSIAN", 6},
};

// Static, so one lock serves every SettingsLayer: two workers can't run the reset block at the
// same time.
std::mutex SettingsLayer::mutex1;

namespace {

// The worker posts under this name and showResetPopup listens for it, so both sides must use the
// same constant.
constexpr const char* kResetDone = "reset_puzzles";

struct SwitchRow {
  const char* captionKey;
  const char* onKey;
  const char* offKey;
};
// Indexed by row number, so the order here must match the row constants used as control tags. In
// each entry the second key captions the on side and the third the off side: for the first row, on
// means puzzle mode.
constexpr SwitchRow kSwitchRows[SettingsLayer::kSwitches] = {
    {"STRING_MODE", "STRING_PUZZLE_1", "STRING_ARCADE_1"},
    {"STRING_STYLE", "STRING_WOOD_1", "STRING_BLUE_1"},
    {"STRING_SHOW_POSSIBLE_MOVES", "STRING_RESET_YES", "STRING_RESET_NO"},
    {"STRING_STATUSBAR", "STRING_RESET_YES", "STRING_RESET_NO"},
    {"STRING_SOUND", "STRING_RESET_YES", "STRING_RESET_NO"},
    {"STRING_RESET_GAMEPRG", "STRING_RESET_YES", "STRING_RESET_NO"},
};

// Number of UTF-8 code points in `text`, and the byte length of its first `count` code points.
std::size_t codePoints(const std::string& text) {
  // In UTF-8 every byte after the first of a character has the form 10xxxxxx, so counting the
  // other bytes counts the code points.
  std::size_t count = 0;
  for (unsigned char byte : text) {
    if ((byte & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::size_t prefixBytes(const std::string& text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      // Stops at the first byte of the code point after the wanted ones, so no character is split.
      // For the bytes C3 A9 61 and a count of 1 the result is 2; a text with too few code points
      // gives its full size.
      if (seen == count) return i;
      ++seen;
    }
  }
  return text.size();
}

}  // namespace

SettingsLayer* SettingsLayer::create() {
  return scene::createAutoreleased<SettingsLayer>();
}

// The observer's callback captures `this`, so it must go with the layer. The join waits for a
// reset still running, because destroying a std::thread that is joinable ends the program.
SettingsLayer::~SettingsLayer() {
  scene::NotificationCenter::getInstance()->removeAllObservers(this);
  if (worker.joinable()) worker.join();
}

bool SettingsLayer::init() {
  if (!Layer::init()) return false;
  skin = ui::skinLetter();
  // Stores the default on the first visit, before the switches read it, so that the moves row
  // starts switched on. A choice already stored is left alone.
  if (!platform::settings().contains(keys::ShowPossibleMoves.name)) {
    keys::ShowPossibleMoves.set(true);
  }
  if (scene::Sprite* background = ui::makeScreenBackground()) addChild(background, 0);
  setBackKeyEnabled(true);
  // The button names the language the screens are shown in: a stored choice, else the
  // device's, and English for a number without translations.
  languageIndex = indexForLang(LanguageManager::languageInUse());
  // The order matters from here: this call computes the row geometry, createShadowLayer makes the
  // `content` node, createShadowContentLayer adds `contentMenu` to it, and createOptionsBtnLang
  // puts its button into that menu.
  createInfoLayer();
  if (backButton == nullptr) return false;
  createShadowLayer();
  createShadowContentLayer();
  createOptionsBtnLang();
  setButtonsEnabled(true);
  return true;
}

// Gives the position in the cycle counted from 1, so users of the table subtract 1. Number 12 is
// the third entry and gives 3; a number not listed gives 1, the English entry.
int SettingsLayer::indexForLang(int lang) {
  for (int i = 0; i < kLanguages; ++i) {
    if (kLanguageCycle[i].lang == lang) return i + 1;
  }
  return 1;
}

// Lengths are counted in code points, not bytes, so names in other scripts are cut at the same
// length as Latin ones. Twelve code points stay whole; thirteen or more become the first ten and
// three dots.
std::string SettingsLayer::shortLanguageName(const std::string& name) {
  if (codePoints(name) <= 12) return name;
  return name.substr(0, prefixBytes(name, 10)) + "...";
}

void SettingsLayer::createInfoLayer() {
  const ui::Header header = ui::addHeader(this, ui::tr("STRING_SETTINGS"),
                                          [this](scene::Ref* sender) { menuBtnCallback(sender); });
  backButton = header.back;
  title = header.title;
  // The frame picture sets the largest row size; the limits below only ever shrink it. Without the
  // picture the fields keep the values they had.
  if (scene::Sprite* frame = scene::Sprite::create("frame_settings.png")) {
    rowHeight = frame->getContentSize().height;
    rowWidth = frame->getContentSize().width;
  }
  // A landscape screen is too low for seven rows of legible text under each other: there the
  // rows stand in two columns, the first four on the left.
  const scene::Rect area = ui::visibleRect();
  columns = area.size.width > area.size.height ? 2 : 1;
  const float gap = 20.0f;
  // Leaves 10 points at each side and one gap between columns. An area 960 wide in two columns
  // allows (960 - 20 - 20) / 2 = 460 for each row.
  rowWidth = std::min(rowWidth, (area.size.width - 20 - gap * static_cast<float>(columns - 1)) /
                                    static_cast<float>(columns));
  // The rows must fit between the header and the strip at the bottom.
  const float room = header.bottom - 30 - area.origin.y - 56.0f;
  // Rows repeat every 1.12 row heights, the same factor rowY uses, so the two must change
  // together. With 448 points of room and four rows, the height is at most 448 / 4.48 = 100.
  rowHeight = std::min(rowHeight, room / (static_cast<float>(rowsPerColumn()) * 1.12f));
  firstRowY = header.bottom - 30 - rowHeight / 2;
  // The block of columns is centred as a whole: two rows of 460 and the gap span 940, which leaves
  // 10 points on the left of a 960 wide area.
  const float span = static_cast<float>(columns) * rowWidth + gap * static_cast<float>(columns - 1);
  firstRowLeft = area.origin.x + (area.size.width - span) / 2;
  columnStep = rowWidth + gap;
  captionSize = 0.25f * rowHeight * keys::LargeFont.get();
}

// Division rounded up, so the left column takes the odd row: seven rows in two columns give (7 +
// 1) / 2 = 4, and in one column 7.
int SettingsLayer::rowsPerColumn() const {
  return (kRows + columns - 1) / columns;
}

// Rows fill a column from top to bottom before the next one starts. With four rows per column, row
// 5 lies in column 5 / 4 = 1, and rowY puts it at place 5 % 4 = 1, the second from the top.
float SettingsLayer::rowLeft(int row) const {
  return firstRowLeft + static_cast<float>(row / rowsPerColumn()) * columnStep;
}

float SettingsLayer::rowY(int row) const {
  return firstRowY - static_cast<float>(row % rowsPerColumn()) * (rowHeight * 1.12f);
}

// Makes a fresh `content` node that holds all the row nodes, so removeContent can drop them in one
// go. The header is added to the layer itself and outlives a rebuild.
void SettingsLayer::createShadowLayer() {
  content = scene::Node::create();
  addChild(content, 2);
  for (int row = 0; row < kRows; ++row) {
    const float y = rowY(row);
    const float left = rowLeft(row);
    if (scene::Sprite* shade = scene::Sprite::create("blank.png")) {
      const scene::Size size = shade->getContentSize();
      // The shade is 8 points smaller than the frame each way, which keeps it 4 points inside the
      // frame's edge on all sides.
      shade->setScale((rowWidth - 8) / size.width, (rowHeight - 8) / size.height);
      shade->setColor(scene::Color3B::kBlack);
      shade->setOpacity(40);
      shade->setPosition(left + rowWidth / 2, y);
      content->addChild(shade, 0);
    }
    if (scene::Sprite* frame = scene::Sprite::create("frame_settings.png")) {
      frame->setScale(rowWidth / frame->getContentSize().width,
                      rowHeight / frame->getContentSize().height);
      frame->setPosition(left + rowWidth / 2, y);
      content->addChild(frame, 1);
    }
  }
}

// Needs `content` and the row geometry to be in place. A caption or switch that can't be made
// leaves a null slot in its array, and the other methods check for that.
void SettingsLayer::createShadowContentLayer() {
  const scene::Color3B captionColour = skin == "A" ? scene::Color3B::kBlack : ui::lightColour();
  contentMenu = ui::makeMenuAtOrigin();
  content->addChild(contentMenu, 3);
  const char* captionKeys[kRows] = {kSwitchRows[0].captionKey,
                                    kSwitchRows[1].captionKey,
                                    kSwitchRows[2].captionKey,
                                    kSwitchRows[3].captionKey,
                                    kSwitchRows[4].captionKey,
                                    kSwitchRows[5].captionKey,
                                    "STRING_LANGUA"};
  for (int row = 0; row < kRows; ++row) {
    const float y = rowY(row);
    const float left = rowLeft(row);
    scene::Label* caption = ui::makeLabel(ui::tr(captionKeys[row]), ui::kRegularFont, captionSize,
                                          captionColour, 0.0f, scene::TextAlignment::Left);
    if (caption != nullptr) {
      caption->setAnchorPoint({0.0f, 0.5f});
      caption->setPosition(left + 0.06f * rowWidth, y);
      // A long caption must not run under the control on the right (the language button
      // reaches further left than a switch).
      const float room = (row == kLanguageRow ? 0.44f : 0.5f) * rowWidth;
      float size = captionSize;
      // Shrinks one point at a time until the text fits, and stops once the size is 8 or less, so
      // a very long caption may still be wider than the room.
      while (caption->getContentSize().width > room && size > 8.0f) {
        size -= 1.0f;
        caption->setFontSize(size);
      }
      content->addChild(caption, 3);
    }
    captions[static_cast<std::size_t>(row)] = caption;
    // The language row has a button instead of a switch, and kSwitchRows has no entry for it.
    if (row == kLanguageRow) continue;
    const SwitchRow& texts = kSwitchRows[row];
    scene::Sprite* mask = scene::Sprite::create("slider_bg.png");
    scene::Sprite* thumb = scene::Sprite::create("slider_handle.png");
    // A caption fits the part of the switch the thumb leaves free.
    const float room = mask != nullptr && thumb != nullptr
                           ? 0.85f * (mask->getContentSize().width - thumb->getContentSize().width)
                           : 0.0f;
    auto fitted = [&](const char* key) {
      float size = 0.8f * captionSize;
      scene::Label* label = ui::makeLabel(ui::tr(key), ui::kBoldFont, size);
      while (label != nullptr && room > 0 && label->getContentSize().width > room && size > 8) {
        size -= 1.0f;
        label->setFontSize(size);
      }
      return label;
    };
    scene::ControlSwitch* control =
        scene::ControlSwitch::create(mask, scene::Sprite::create("slider_bg_left.png"),
                                     scene::Sprite::create("slider_bg_right.png"), thumb,
                                     fitted(texts.onKey), fitted(texts.offKey));
    if (control == nullptr) continue;
    // valueChanged finds the setting by this tag, so it must be the row number.
    control->setTag(row);
    // Named after its row's caption, as the language button is, so a script can find it.
    control->setName(captionKeys[row]);
    control->setPosition(left + 0.75f * rowWidth, y);
    content->addChild(control, 4);
    control->setValueChangedCallback(
        [this](scene::ControlSwitch* changed) { valueChanged(changed); });
    switches[static_cast<std::size_t>(row)] = control;
  }
  // Showing the stored values must not count as a choice of the player: with the flag set,
  // valueChanged returns at once, so nothing is written and no pop-up opens.
  loading = true;
  setFirstStateOfSwitches();
  loading = false;
}

// Turns each stored value into a switch position. The reset row has no stored value: it starts a
// request, so it is shown as off.
void SettingsLayer::setFirstStateOfSwitches() {
  auto set = [this](int row, bool on) {
    if (scene::ControlSwitch* control = getSwitch(row)) control->setOn(on, false);
  };
  set(kModeRow, keys::ModeForMenus.get() == keys::kModePuzzle);
  set(kStyleRow, keys::PiecesStyle.get() == "3D");
  set(kMovesRow, keys::ShowPossibleMoves.get());
  set(kStatusBarRow, keys::StatusBar.get());
  set(kSoundRow, keys::Sound.get());
  set(kResetRow, false);
}

void SettingsLayer::createOptionsBtnLang() {
  scene::Sprite* normal = scene::Sprite::create("button_language_0.png");
  if (normal == nullptr) return;
  scene::MenuItemSprite* button =
      scene::MenuItemSprite::create(normal, scene::Sprite::create("button_language_1.png"), nullptr,
                                    [this](scene::Ref* sender) { forwardLangCallback(sender); });
  button->setTag(kLanguageRow);
  button->setName("STRING_LANGUA");
  const float left = rowLeft(kLanguageRow);
  button->setPosition(left + 0.73f * rowWidth, rowY(kLanguageRow));
  // On a low or narrow row (a landscape screen) the button shrinks to stay inside its frame
  // and clear of the caption.
  const float fit = std::min(0.85f * rowHeight / button->getContentSize().height,
                             0.42f * rowWidth / button->getContentSize().width);
  if (fit < 1.0f) button->setScale(fit);
  contentMenu->addChild(button);
  languageButton = button;
  // The label is a child of the button, so it is placed by the button's unscaled size and shrinks
  // along with it.
  const scene::Size size = button->getContentSize();
  const std::string name = shortLanguageName(ui::tr(kLanguageCycle[languageIndex - 1].nameKey));
  languageLabel = ui::makeLabel(name, ui::kBoldFont, 0.8f * captionSize, ui::lightColour());
  if (languageLabel != nullptr) {
    languageLabel->setPosition(size.width / 2, size.height / 2);
    languageLabel->setName("caption");
    button->addChild(languageLabel, 1);
  }
}

// The switches, captions, menu and language button all hang under `content`, so the pointers to
// them are cleared with it; otherwise getSwitch and setButtonsEnabled would reach removed nodes.
void SettingsLayer::removeContent() {
  if (content != nullptr) content->removeFromParent();
  content = nullptr;
  contentMenu = nullptr;
  switches.fill(nullptr);
  captions.fill(nullptr);
  languageButton = nullptr;
  languageLabel = nullptr;
}

// Rebuilds the rows to show their texts in the current language. The geometry from createInfoLayer
// is kept, and the title only gets a new string.
void SettingsLayer::updateContent() {
  if (title != nullptr) title->setString(ui::tr("STRING_SETTINGS"));
  captionSize = 0.25f * rowHeight * keys::LargeFont.get();
  removeContent();
  loading = true;
  createShadowLayer();
  createShadowContentLayer();
  createOptionsBtnLang();
  loading = false;
  // The new controls know nothing of an earlier lock, so their state is worked out again from the
  // reset flag and the open pop-up.
  setButtonsEnabled(!resetRunning && popup == nullptr);
}

// Null for the language row, for a row out of range and for a switch that could not be made, so
// callers must check the result.
scene::ControlSwitch* SettingsLayer::getSwitch(int row) const {
  if (row < 0 || row >= kSwitches) return nullptr;
  return switches[static_cast<std::size_t>(row)];
}

void SettingsLayer::valueChanged(scene::ControlSwitch* control) {
  if (loading || control == nullptr) return;
  switch (control->getTag()) {
    case kModeRow:
      // The new mode is not stored yet at this point, so the check looks at the mode being left.
      // When it opens the pop-up, storing waits for okInProgressBtnCallback.
      if (!isShowGameInProgress()) {
        keys::ModeForMenus.set(control->isOn() ? keys::kModePuzzle : keys::kModeArcade);
      }
      break;
    case kStyleRow:
      keys::PiecesStyle.set(control->isOn() ? "3D" : "2D");
      break;
    case kMovesRow:
      keys::ShowPossibleMoves.set(control->isOn());
      break;
    case kStatusBarRow:
      platform::host().androidShowStatusBar(control->isOn() ? platform::hostcode::showStatusBar
                                                            : platform::hostcode::hideStatusBar);
      keys::StatusBar.set(control->isOn());
      break;
    case kSoundRow:
      keys::Sound.set(control->isOn());
      // The setting has to be stored first, because playClick reads it: switching the sound off
      // therefore stays silent.
      ui::playClick();  // heard when switched on: what the player will get
      break;
    case kResetRow:
      // Only switching on asks for the reset. Code that moves the switch back to off therefore
      // needs no `loading` guard.
      if (control->isOn()) showResetPopup();
      break;
    default:
      break;
  }
}

// Returns false when the mode may change at once, and true after handing the decision to the
// pop-up. A question is asked only if the last puzzle of the stored mode exists, is unsolved and
// is in progress.
bool SettingsLayer::isShowGameInProgress() {
  const std::string mode = keys::ModeForMenus.get();
  int candidate = -1;
  if (mode == keys::kModeArcade) {
    candidate = keys::LastPlayedArcade.get();
  } else if (mode == keys::kModePuzzle) {
    candidate = keys::LastPlayedPuzzle.get();
  }
  // Covers the -1 that a reset writes for "no last puzzle", as well as a stored mode that is
  // neither of the two.
  if (candidate <= 0) return false;
  Puzzle* puzzle = ResourceManager::getInstance()->getPuzzle(candidate);
  if (puzzle == nullptr || puzzle->isSolved() || !puzzle->isInProgress()) return false;
  showGameInProgress(puzzle);
  return true;
}

// On failure both the result and `buttons` are null, so callers must test the frame before they
// use the menu. At z-order 10 the pop-up lies above the rows at 2, and the activity indicator at
// 20 lies above both.
scene::Sprite* SettingsLayer::openPopup(scene::Menu*& buttons) {
  buttons = nullptr;
  scene::Sprite* frame = ui::makePopupFrame();
  if (frame == nullptr) return nullptr;
  buttons = ui::makePopupMenu();
  frame->addChild(buttons, 2);
  addChild(frame, 10);
  return frame;
}

// Removes only the pop-up. Unlocking the controls and removing the reset observer are left to the
// callers, and calling it with nothing open is harmless.
void SettingsLayer::closePopup() {
  if (popup != nullptr) popup->removeFromParent();
  popup = nullptr;
}

void SettingsLayer::showGameInProgress(Puzzle* puzzle) {
  if (popup != nullptr) return;
  setButtonsEnabled(false);
  scene::Menu* buttons = nullptr;
  popup = openPopup(buttons);
  if (popup == nullptr) return setButtonsEnabled(true);
  // The tag carries the puzzle's day to okInProgressBtnCallback, which looks the puzzle up again.
  popup->setTag(puzzle->getDay());
  const scene::Size size = popup->getContentSize();
  const float scale = keys::LargeFont.get();
  if (scene::Label* text = ui::makeLabel(ui::tr("STRING_CHANGE_MODE_ALERT"), ui::kBoldFont,
                                         20.4f * scale, ui::darkColour(), 0.85f * size.width)) {
    text->setPosition(size.width / 2, size.height * 0.62f);
    text->setName("message");
    popup->addChild(text, 1);
  }
  scene::MenuItem* ok = ui::makePopupButton(
      "STRING_OK_BTN_LABEL", 27.2f * scale,
      [this](scene::Ref* sender) { okInProgressBtnCallback(sender); }, ui::kBoldFont);
  scene::MenuItem* cancel = ui::makePopupButton(
      "STRING_CANCEL_BTN_LABEL", 27.2f * scale,
      [this](scene::Ref* sender) { cancelInProgressBtnCallback(sender); }, ui::kBoldFont);
  if (ok != nullptr) {
    ok->setPosition(size.width * 0.27f, size.height * 0.2f);
    buttons->addChild(ok);
  }
  if (cancel != nullptr) {
    cancel->setPosition(size.width * 0.73f, size.height * 0.2f);
    buttons->addChild(cancel);
  }
}

void SettingsLayer::okInProgressBtnCallback(scene::Ref*) {
  setButtonsEnabled(true);
  scene::ControlSwitch* mode = getSwitch(kModeRow);
  const bool puzzleOn = mode != nullptr && mode->isOn();
  keys::ModeForMenus.set(puzzleOn ? keys::kModePuzzle : keys::kModeArcade);
  // The interrupted attempt (the pop-up's puzzle, in the mode that was in force) is the one
  // that ends; the last puzzle of the newly chosen mode keeps its progress.
  const int day = popup != nullptr ? popup->getTag() : -1;
  if (day > 0) {
    if (Puzzle* puzzle = ResourceManager::getInstance()->getPuzzle(day)) {
      puzzle->setNoInProgress();
    }
  }
  closePopup();
}

// The store still holds the old mode, so only the switch has to go back. `loading` keeps that move
// from starting the check again.
void SettingsLayer::cancelInProgressBtnCallback(scene::Ref*) {
  setButtonsEnabled(true);
  if (scene::ControlSwitch* mode = getSwitch(kModeRow)) {
    loading = true;
    mode->setOn(!mode->isOn(), true);
    loading = false;
  }
  closePopup();
}

void SettingsLayer::forwardLangCallback(scene::Ref*) {
  if (resetRunning) return;
  ui::playClick();
  // Steps from 1 to the number of languages and then back to 1: with eleven entries, 10 % 11 + 1 =
  // 11 and 11 % 11 + 1 = 1.
  languageIndex = languageIndex % kLanguages + 1;
  keys::Lang.set(kLanguageCycle[languageIndex - 1].lang);
  updateContent();
}

void SettingsLayer::showResetPopup() {
  if (popup != nullptr) return;
  // Registered before the player answers, so it is in place when the worker posts. Each way out
  // removes it again: noBtnCallback on a refusal, resetPuzzles after the work is done.
  scene::NotificationCenter::getInstance()->addObserver(this, kResetDone,
                                                        [this](scene::Ref*) { resetPuzzles(); });
  setButtonsEnabled(false);
  scene::Menu* buttons = nullptr;
  popup = openPopup(buttons);
  if (popup == nullptr) {
    // Without a frame there is nothing to answer, so this takes the refusal path, which undoes the
    // observer, the lock and the switch.
    noBtnCallback(nullptr);
    return;
  }
  const scene::Size size = popup->getContentSize();
  const float scale = keys::LargeFont.get();
  if (scene::Label* heading = ui::makeLabel(ui::tr("STRING_RESET_GAMEPRG"), ui::kBoldFont,
                                            34.0f * scale, ui::darkColour(), 0.9f * size.width)) {
    heading->setPosition(size.width / 2, size.height * 0.8f);
    popup->addChild(heading, 1);
  }
  if (scene::Label* text =
          ui::makeLabel(ui::tr("STRING_RESET_MSG"), ui::kBoldFont, 0.7f * 34.0f * scale,
                        ui::darkColour(), 0.85f * size.width)) {
    text->setPosition(size.width / 2, size.height * 0.52f);
    text->setName("message");
    popup->addChild(text, 1);
  }
  scene::MenuItem* yes = ui::makePopupButton(
      "STRING_RESET_YES", 34.0f * scale, [this](scene::Ref* sender) { yesBtnCallback(sender); },
      ui::kBoldFont);
  scene::MenuItem* no = ui::makePopupButton(
      "STRING_RESET_NO", 34.0f * scale, [this](scene::Ref* sender) { noBtnCallback(sender); },
      ui::kBoldFont);
  if (yes != nullptr) {
    yes->setPosition(size.width * 0.27f, size.height * 0.2f);
    buttons->addChild(yes);
  }
  if (no != nullptr) {
    no->setPosition(size.width * 0.73f, size.height * 0.2f);
    buttons->addChild(no);
  }
}

// Also called with null when the pop-up could not be opened, so it must cope with a missing
// pop-up.
void SettingsLayer::noBtnCallback(scene::Ref*) {
  ui::playClick();
  setButtonsEnabled(true);
  closePopup();
  scene::NotificationCenter::getInstance()->removeObserver(this, kResetDone);
  if (scene::ControlSwitch* reset = getSwitch(kResetRow)) reset->setOn(false, true);
}

void SettingsLayer::yesBtnCallback(scene::Ref*) {
  indicator = ActivityIndicator::create();
  if (indicator != nullptr) {
    indicator->setPosition(ui::visibleCentre());
    addChild(indicator, 20);
    indicator->startAnimating();
  }
  ui::playClick();
  // The pop-up goes before the work starts, so its buttons can't give a second answer;
  // CreateThread then keeps the other controls locked.
  closePopup();
  CreateThread();
}

void SettingsLayer::CreateThread() {
  // Set before the thread starts, so the back key, the back button and the language button already
  // refuse to act when the first write happens.
  resetRunning = true;
  setButtonsEnabled(false);
  // Assigning to a std::thread that is still joinable ends the program, so an earlier worker is
  // joined first.
  if (worker.joinable()) worker.join();
  worker = std::thread(&SettingsLayer::ThreadFunction);
}

// Static and without access to the layer: the worker touches only the stored keys and the puzzles,
// and reports back by notification.
void SettingsLayer::ThreadFunction() {
  {
    std::lock_guard<std::mutex> lock(mutex1);
    // The counters, the hints and every record: one reset, stored whole or not at all.
    platform::SettingsTransaction reset;
    keys::GameStartCount.set(0);
    keys::ModeForMenus.set(keys::kModePuzzle);
    keys::LastPlayedArcade.set(-1);
    keys::LastPlayedPuzzle.set(-1);
    for (Puzzle* puzzle : ResourceManager::getInstance()->getPuzzles()) {
      if (puzzle == nullptr) continue;
      puzzle->setFirstHintUsed(false);
      puzzle->setSecondHintUsed(false);
    }
    ResourceManager::getInstance()->resetPuzzles();
  }
  // Posted outside the block, when the transaction and the lock are both gone, so an observer
  // finds the reset finished.
  scene::NotificationCenter::getInstance()->postNotification(kResetDone);
}

// Must run on a thread other than the worker, since a thread can't join itself. After the join,
// the worker no longer touches the puzzles or the store.
void SettingsLayer::resetPuzzles() {
  if (worker.joinable()) worker.join();
  resetRunning = false;
  setButtonsEnabled(true);
  if (indicator != nullptr) indicator->stopAnimating();
  if (scene::ControlSwitch* reset = getSwitch(kResetRow)) reset->setOn(false, true);
  // The reset stored "Puzzle" as the mode; the switch shows it without running the check.
  if (scene::ControlSwitch* mode = getSwitch(kModeRow)) {
    loading = true;
    mode->setOn(true, true);
    loading = false;
  }
  scene::NotificationCenter::getInstance()->removeObserver(this, kResetDone);
  // Comes last, so it works from the records as they are after the reset.
  InventorySync(*ResourceManager::getInstance()).updateStateOnServerIfConnected();
}

// One lock for all the controls of the screen, used while a pop-up is open or a reset runs. Pop-up
// buttons are not touched, so the player can still answer.
void SettingsLayer::setButtonsEnabled(bool enabled) {
  for (int row = kModeRow; row <= kSoundRow; ++row) {
    if (scene::ControlSwitch* control = getSwitch(row)) control->setEnabled(enabled);
  }
  // While a reset is asked for or runs, the reset switch and the language cycle stay still too:
  // nothing may write the store beside the worker.
  if (scene::ControlSwitch* reset = getSwitch(kResetRow)) reset->setEnabled(enabled);
  if (languageButton != nullptr) languageButton->setEnabled(enabled);
  if (backButton != nullptr) {
    backButton->setEnabled(enabled);
    backButton->setOpacity(enabled ? 255 : 100);
  }
}

void SettingsLayer::menuBtnCallback(scene::Ref*) {
  if (resetRunning) return;
  ui::replaceWithFade(MenuScene::create(), ui::kFadeBack);
}

void SettingsLayer::keyBackClicked() {
  // The back key doesn't go through the disabled back button, so the flag is what keeps the scene
  // in place while the worker runs.
  if (resetRunning) return;
  menuBtnCallback(nullptr);
}

}  // namespace tarnwick
