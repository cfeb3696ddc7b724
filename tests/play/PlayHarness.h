// PlayHarness.h: a headless play scene on the real settings store and the real catalogue, driven
// through real touches with a stepped clock.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/SqliteSettingsStore.h"
#include "play/BoardChessLayer.h"
#include "play/FieldInBoard.h"
#include "play/GameScene.h"
#include "play/PawnInBoard.h"
#include "play/rules/MoveRules.h"
#include "puzzle/MovePair.h"
#include "puzzle/MoveWord.h"
#include "puzzle/Puzzle.h"
#include "scene/Director.h"
#include "scene/FileUtils.h"
#include "scene/MenuItem.h"
#include "scene/RecordingRenderer.h"
#include "scene/Scene.h"
#include "scene/Transition.h"
#include "state/LanguageManager.h"
#include "state/ResourceManager.h"
#include "tests/TestFolders.h"
#include "widgets/MenuButton.h"
#include "widgets/Navigator.h"

namespace tarnwick::testing {

// The scene the play layer leaves to for the main menu or the puzzle list, recognisable by name.
class MarkerScene : public scene::Scene {
 public:
  static MarkerScene* create(const std::string& name) {
    auto* s = scene::createAutoreleased<MarkerScene>();
    if (s != nullptr) s->setName(name);
    return s;
  }
};

// The navigator of the play tests: the menu and the list are markers; no game scene is built.
class MarkerNavigator final : public Navigator {
 public:
  scene::Scene* gameScene(int) override { return nullptr; }
  scene::Scene* mainMenu() override { return MarkerScene::create("menu"); }
  scene::Scene* levelSelect() override { return MarkerScene::create("list"); }
};

class PlayHarness : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    static std::atomic<int> counter{0};
    folder = std::filesystem::temp_directory_path() /
             ("tarnwick-play-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    openStore();

    scene::FileUtils* files = scene::FileUtils::getInstance();
    files->setDefaultResourceRootPath((buildFolder() / "resources").string() + "/");
    files->setSearchResolutionsOrder({"768x1024/wood/", "768x1024/", ""});

    scene::Director* director = scene::Director::getInstance();
    director->reset();
    director->setRenderer(&renderer);
    director->setFrameSize(768, 1024);
    director->setDesignResolutionSize(768, 1024, scene::ResolutionPolicy::FixedHeight);
    LanguageManager::setDeviceLanguageForTesting(0);

    keys::ShowRulez.set(false);
    keys::Sound.set(false);
    installNavigator(&markers);
    ResourceManager::destroyInstance();
    ResourceManager::getInstance()->loadPuzzles();
  }

  void TearDown() override {
    scene::Director::getInstance()->reset();
    scene::Director::getInstance()->setRenderer(nullptr);
    ResourceManager::destroyInstance();
    installNavigator(nullptr);
    platform::installSettings(platform::makeMemorySettingsStore());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  void openStore() {
    platform::installSettings(platform::makeMemorySettingsStore());
    platform::OpenedSettings opened = platform::openSqliteSettingsStore(folder / "settings.db");
    ASSERT_EQ(opened.outcome, platform::OpenedSettings::Outcome::opened) << opened.error;
    platform::installSettings(std::move(opened.store));
  }

  Puzzle* puzzle(int day) { return ResourceManager::getInstance()->getPuzzle(day); }

  // Reloads the collection from the compiled catalogue with `day`'s entry changed by `edit`,
  // which gets the entry's '|'-separated fields (board, key, then Black and White per pair).
  void editEntry(int day, const std::function<void(std::vector<std::string>&)>& edit) {
    std::vector<std::string> entries(Puzzle::dayPuzzle, Puzzle::dayPuzzle + Puzzle::kDays);
    std::vector<std::string> fields;
    std::string field;
    for (char c : entries[static_cast<std::size_t>(day - 1)] + "|") {
      if (c == '|') {
        fields.push_back(field);
        field.clear();
      } else {
        field += c;
      }
    }
    edit(fields);
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) joined += (i ? "|" : "") + fields[i];
    entries[static_cast<std::size_t>(day - 1)] = joined;
    ResourceManager::destroyInstance();
    ResourceManager::getInstance()->loadPuzzlesFrom(entries);
  }

  // Makes variation `v` (1-based) the one the next layer of `day` plays.
  void forceVariation(int day, int v) {
    const std::vector<MovePair*> pairs = puzzle(day)->getMovesHistory();
    for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i]->setUsed(static_cast<int>(i) + 1 == v);
  }

  // Opens `day` in `mode` and runs frames until its board layer is on the stage.
  void start(int day, const char* mode = keys::kModeArcade) {
    keys::ModeForPlay.set(mode);
    Puzzle* p = puzzle(day);
    ASSERT_NE(p, nullptr);
    if (p->isLocked()) p->setOpened();
    GameScene* scene = GameScene::createWithDay(day);
    ASSERT_NE(scene, nullptr);
    scene::Director* director = scene::Director::getInstance();
    if (director->getRunningScene()) {
      director->replaceScene(scene);
    } else {
      director->runWithScene(scene);
    }
    frames(2);
    ASSERT_NE(layer(), nullptr);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) scene::Director::getInstance()->mainLoop(kFrame);
  }
  void advance(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  scene::Scene* running() const { return scene::Director::getInstance()->getRunningScene(); }
  // The board layer of the running game scene (after any transition), or null.
  BoardChessLayer* layer() const {
    scene::Scene* s = running();
    if (auto* t = dynamic_cast<scene::TransitionScene*>(s)) s = t->getInScene();
    auto* game = dynamic_cast<GameScene*>(s);
    return game ? game->getBoardLayer() : nullptr;
  }
  std::string runningName() const {
    scene::Scene* s = running();
    if (auto* t = dynamic_cast<scene::TransitionScene*>(s)) s = t->getInScene();
    return s ? s->getName() : "";
  }

  // World point of the centre of an engine square on the current board.
  scene::Vec2 centreOf(int square) const {
    FieldInBoard* field = layer()->getFieldFromSquare(square);
    const float side = layer()->getSquareSide();
    return layer()->getGameboard()->convertToWorldSpace(
        scene::Vec2(field->getX() + side / 2, field->getY() + side / 2));
  }
  static int sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

  void touchDown(const scene::Vec2& p) {
    scene::Director::getInstance()->getTouchDispatcher()->touchBegan(0, p);
  }
  void touchMove(const scene::Vec2& p) {
    scene::Director::getInstance()->getTouchDispatcher()->touchMoved(0, p);
  }
  void touchUp(const scene::Vec2& p) {
    scene::Director::getInstance()->getTouchDispatcher()->touchEnded(0, p);
  }
  void tap(const scene::Vec2& p) {
    touchDown(p);
    frames(1);
    touchUp(p);
    frames(1);
  }
  void tapSquare(int square) { tap(centreOf(square)); }
  void dragSquares(int from, int to) {
    const scene::Vec2 a = centreOf(from), b = centreOf(to);
    touchDown(a);
    frames(1);
    for (int i = 1; i <= 8; ++i) {
      touchMove(a + (b - a) * (static_cast<float>(i) / 8.0f));
      frames(1);
    }
    touchUp(b);
    frames(1);
  }
  // Tap on the piece, tap on the target; then let the animation run.
  void playMove(int from, int to) {
    tapSquare(from);
    tapSquare(to);
    advance(0.4f);
  }

  // The white piece of the move's type that can reach its destination on the screen, found
  // with the board's own target rules; -1 when none.
  int originFor(MoveWord move) const {
    const PlainBoard plain = layer()->plainBoard();
    for (int s = 0; s < 64; ++s) {
      if (plain.at(s) != movePieceType(move)) continue;
      if (possibleTargets(plain, s).accepts(moveDestination(move))) return s;
    }
    return -1;
  }
  int originForOther(MoveWord move, int notThis) const {
    const PlainBoard plain = layer()->plainBoard();
    for (int s = 0; s < 64; ++s) {
      if (s == notThis || plain.at(s) != movePieceType(move)) continue;
      if (possibleTargets(plain, s).accepts(moveDestination(move))) return s;
    }
    return -1;
  }
  void playWord(MoveWord move) {
    const int origin = originFor(move);
    ASSERT_GE(origin, 0) << "no white piece reaches the square";
    playMove(origin, moveDestination(move));
  }
  // A legal white move on the screen that is not `avoid` (destination and type), none capturing
  // the black king; {-1, -1} when there is none.
  enum class Kind { Any, Quiet, Capture };
  std::pair<int, int> someWrongMove(MoveWord avoid, Kind kind = Kind::Any) const {
    const PlainBoard plain = layer()->plainBoard();
    for (int s = 0; s < 64; ++s) {
      if (!PlainBoard::isWhitePiece(plain.at(s))) continue;
      const TargetMarks marks = possibleTargets(plain, s);
      for (int t = 0; t < 64; ++t) {
        if (!marks.accepts(t)) continue;
        if (t == moveDestination(avoid) && PlainBoard::typeOf(plain.at(s)) == movePieceType(avoid))
          continue;
        if (plain.at(t) == 14) continue;
        if (kind == Kind::Quiet && plain.at(t) != 0) continue;
        if (kind == Kind::Capture && plain.at(t) == 0) continue;
        if (PlainBoard::typeOf(plain.at(s)) == 1 && t / 8 == 7) continue;
        return {s, t};
      }
    }
    return {-1, -1};
  }

  // The visible, enabled menu item captioned with the translation of `key` (or named `key`).
  scene::MenuItem* findButton(const std::string& key) const {
    const std::string text = LanguageManager::Translate(key);
    return findButtonIn(running(), key, text);
  }
  static bool visibleChain(const scene::Node* n) {
    for (; n; n = n->getParent()) {
      if (!n->isVisible()) return false;
    }
    return true;
  }
  static scene::MenuItem* findButtonIn(scene::Node* node, const std::string& key,
                                       const std::string& text) {
    if (!node) return nullptr;
    if (auto* item = dynamic_cast<scene::MenuItem*>(node)) {
      bool match = item->getName() == key;
      if (auto* b = dynamic_cast<MenuButton*>(item); b && b->getCaption()) {
        const std::string& caption = b->getCaption()->getString();
        match = match || caption == text ||
                (caption.size() > 3 && caption.ends_with("...") &&
                 text.starts_with(caption.substr(0, caption.size() - 3)));
      }
      if (match && item->isEnabled() && visibleChain(item)) return item;
    }
    for (scene::Node* child : node->getChildren()) {
      if (scene::MenuItem* found = findButtonIn(child, key, text)) return found;
    }
    return nullptr;
  }
  // Taps the centre of a button with a real touch.
  void tapButton(const std::string& key) {
    scene::MenuItem* item = findButton(key);
    ASSERT_NE(item, nullptr) << "no button " << key;
    const scene::Rect box = item->getBoundingBoxInWorld();
    tap(scene::Vec2(box.getMidX(), box.getMidY()));
  }

  std::filesystem::path folder;
  scene::RecordingRenderer renderer;
  MarkerNavigator markers;
};

}  // namespace tarnwick::testing
