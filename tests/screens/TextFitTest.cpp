// TextFitTest.cpp: every menu screen and pop-up laid out in each of the eleven languages at
// both picture resolutions and in landscape, with the real text rasteriser, checked from the
// node tree: no label or pop-up button runs out of the frame it sits in or onto a pop-up's rim,
// no label overlaps a label, button or switch beside it; every pop-up button has the one
// caption colour.
#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/SdlRenderer.h"
#include "play/Achievements.h"
#include "play/BoardChessLayer.h"
#include "play/GameScene.h"
#include "play/StarField.h"
#include "play/popups/AchievementPopup.h"
#include "scene/ControlSwitch.h"
#include "scene/Label.h"
#include "scene/MenuItem.h"
#include "scene/ScrollView.h"
#include "scene/Sprite.h"
#include "scene/Texture.h"
#include "screens/HighscoreScene.h"
#include "screens/InfoScene.h"
#include "screens/LevelSelectScene.h"
#include "screens/MenuScene.h"
#include "screens/NewLevelSelectScene.h"
#include "screens/SettingsScene.h"
#include "state/DesignManager.h"
#include "tests/screens/ScreensHarness.h"
#include "widgets/ModalShield.h"
#include "widgets/StoragePopup.h"
#include "widgets/UiKit.h"

namespace tarnwick {
namespace {

// Half a point of slack for rounding between text pixels and design points.
constexpr float kSlack = 0.5f;
// The share of a pop-up picture's width its border band takes at each side (the shadow, the
// gold rim and the inner line: 18 of the frame's 380 points), and of its height at the top and
// the bottom, with a few points more: a line of text right under the rim reads as cut off.
constexpr float kPopupBorder = 0.05f;
constexpr float kPopupBorderTop = 0.06f;
// The lists' small pop-up picture is wider for the same rim (18 of its 420 points).
constexpr float kSmallPopupBorder = 0.045f;

// The side band of the pop-up's picture.
float sideBorder(const scene::Node* popup) {
  const auto* sprite = dynamic_cast<const scene::Sprite*>(popup);
  const bool small = sprite != nullptr && sprite->getTexture() != nullptr &&
                     sprite->getTexture()->getKey().find("_popupsmall_bg") != std::string::npos;
  return small ? kSmallPopupBorder : kPopupBorder;
}

struct Resolution {
  const char* name;
  float width;
  float height;
};
constexpr Resolution kResolutions[] = {
    {"768x1024", 768, 1024}, {"1536x2048", 1536, 2048}, {"1280x720", 1280, 720}};

struct Language {
  const char* code;
  int lang;
};
constexpr Language kLanguages[] = {{"en", 0}, {"zh", 1},  {"fr", 2},  {"it", 3},
                                   {"de", 4}, {"es", 5},  {"rus", 6}, {"kr", 7},
                                   {"jp", 8}, {"pt", 10}, {"pl", 12}};

bool inside(const scene::Rect& inner, const scene::Rect& outer, bool horizontalOnly) {
  if (inner.getMinX() < outer.getMinX() - kSlack || inner.getMaxX() > outer.getMaxX() + kSlack) {
    return false;
  }
  if (horizontalOnly) return true;
  return inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

bool overlap(const scene::Rect& a, const scene::Rect& b) {
  return a.getMinX() < b.getMaxX() - kSlack && b.getMinX() < a.getMaxX() - kSlack &&
         a.getMinY() < b.getMaxY() - kSlack && b.getMinY() < a.getMaxY() - kSlack;
}

// A pop-up: a node carrying the modal shield.
bool isPopup(const scene::Node* node) {
  for (const scene::Node* child : node->getChildren()) {
    if (dynamic_cast<const ModalShield*>(child) != nullptr) return true;
  }
  return false;
}

std::string describe(const scene::Node* node) {
  if (const auto* label = dynamic_cast<const scene::Label*>(node))
    return "\"" + label->getString() + "\"";
  std::string name = node->getName();
  for (const scene::Node* child : node->getChildren()) {
    if (const auto* label = dynamic_cast<const scene::Label*>(child)) {
      return (name.empty() ? "item" : name) + " \"" + label->getString() + "\"";
    }
  }
  return name.empty() ? "a node" : name;
}

// The problems of the tree under `root`, one line each.
class FitCheck {
 public:
  explicit FitCheck(const scene::Rect& screen) : screen(screen) {}

  void run(const scene::Node* root) { walk(root); }
  const std::vector<std::string>& problems() const { return found; }

 private:
  void walk(const scene::Node* node, const scene::Node* popup = nullptr) {
    if (!node->isVisible()) return;
    if (isPopup(node)) popup = node;
    const bool inPopup = popup != nullptr;
    if (popup != nullptr && dynamic_cast<const scene::MenuItem*>(node) != nullptr) {
      checkBorder(node, popup);
    }
    if (const auto* label = dynamic_cast<const scene::Label*>(node)) {
      checkFrame(label);
      // Every pop-up button is captioned in the one button colour.
      if (inPopup && dynamic_cast<const scene::MenuItem*>(label->getParent()) != nullptr &&
          label->getColor() != ui::buttonCaptionColour()) {
        found.push_back(describe(label) + " is not in the button caption colour");
      }
    }
    checkSiblings(node);
    for (const scene::Node* child : node->getChildren()) walk(child, popup);
  }

  // The box a label must stay in: its nearest ancestor with a size of its own. Inside a
  // scrolled list only the width counts; the screen stands for a frame the tree does not give.
  void checkFrame(const scene::Label* label) {
    if (label->getString().empty() || label->getContentSize().width <= 0) return;
    const scene::Rect box = label->getBoundingBoxInWorld();
    bool horizontalOnly = false;
    for (const scene::Node* up = label->getParent(); up != nullptr; up = up->getParent()) {
      if (const auto* control = dynamic_cast<const scene::ControlSwitch*>(up)) {
        // The caption of the side not showing stands outside the mask, clipped away.
        const scene::Rect frame = control->getBoundingBoxInWorld();
        if (!frame.containsPoint({box.getMidX(), box.getMidY()})) return;
        // The thumb slides over the strip above the captions.
        for (const scene::Node* sibling : label->getParent()->getChildren()) {
          if (sibling->getLocalZOrder() > label->getLocalZOrder() &&
              overlap(box, sibling->getBoundingBoxInWorld())) {
            found.push_back(describe(label) + " lies under the switch's thumb");
          }
        }
        return report(label, up, inside(box, frame, false));
      }
      if (up->getParent() != nullptr && dynamic_cast<const scene::ScrollView*>(up->getParent())) {
        horizontalOnly = true;
        const scene::Rect view = up->getParent()->getBoundingBoxInWorld();
        return report(label, up->getParent(), inside(box, view, true));
      }
      if (dynamic_cast<const scene::Menu*>(up) != nullptr) continue;  // spans the screen
      if (up->getContentSize().width > 0 && up->getContentSize().height > 0 &&
          up->getParent() != nullptr && up->getParent()->getParent() != nullptr) {
        const scene::Rect frame = up->getBoundingBoxInWorld();
        if (isPopup(up) && inside(box, frame, horizontalOnly)) return checkBorder(label, up);
        return report(label, up, inside(box, frame, horizontalOnly));
      }
    }
    report(label, nullptr, inside(box, screen, false));
  }

  // A pop-up's picture has a border band round its edge: text on it reads as cut off, or
  // jammed against the edge, and a button on it looks cut off or jammed too.
  void checkBorder(const scene::Node* label, const scene::Node* popup) {
    const scene::Rect box = label->getBoundingBoxInWorld();
    const scene::Rect frame = popup->getBoundingBoxInWorld();
    const float side = frame.size.width * sideBorder(popup),
                top = frame.size.height * kPopupBorderTop;
    const scene::Rect within(frame.getMinX() + side, frame.getMinY() + top,
                             frame.size.width - 2 * side, frame.size.height - 2 * top);
    if (inside(box, within, false)) return;
    std::ostringstream line;
    line << describe(label) << " [" << box.getMinX() << ".." << box.getMaxX() << " x "
         << box.getMinY() << ".." << box.getMaxY() << "] lies on the border of " << describe(popup)
         << " [" << frame.getMinX() << ".." << frame.getMaxX() << " x " << frame.getMinY() << ".."
         << frame.getMaxY() << "]";
    found.push_back(line.str());
  }

  void report(const scene::Label* label, const scene::Node* frame, bool fits) {
    if (fits) return;
    const scene::Rect box = label->getBoundingBoxInWorld();
    const scene::Rect outer = frame != nullptr ? frame->getBoundingBoxInWorld() : screen;
    std::ostringstream line;
    line << describe(label) << " [" << box.getMinX() << ".." << box.getMaxX() << " x "
         << box.getMinY() << ".." << box.getMaxY() << "] runs out of "
         << (frame != nullptr ? describe(frame) : std::string("the screen")) << " ["
         << outer.getMinX() << ".." << outer.getMaxX() << " x " << outer.getMinY() << ".."
         << outer.getMaxY() << "]";
    found.push_back(line.str());
  }

  // Labels against the labels, buttons and switches beside them (a menu's items count as
  // standing beside the menu's siblings).
  void checkSiblings(const scene::Node* parent) {
    std::vector<const scene::Node*> items;
    std::function<void(const scene::Node*)> collect = [&](const scene::Node* node) {
      for (const scene::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (dynamic_cast<const scene::Menu*>(child) != nullptr) {
          collect(child);
        } else if (dynamic_cast<const scene::Label*>(child) != nullptr ||
                   dynamic_cast<const scene::MenuItem*>(child) != nullptr ||
                   dynamic_cast<const scene::ControlSwitch*>(child) != nullptr) {
          items.push_back(child);
        }
      }
    };
    if (dynamic_cast<const scene::Menu*>(parent) != nullptr) return;  // seen from its parent
    collect(parent);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const auto* label = dynamic_cast<const scene::Label*>(items[i]);
      if (label == nullptr || label->getString().empty()) continue;
      for (std::size_t k = 0; k < items.size(); ++k) {
        if (k == i) continue;
        const auto* other = dynamic_cast<const scene::Label*>(items[k]);
        if (other != nullptr && (other->getString().empty() || k < i)) continue;  // each pair once
        const scene::Rect mine = label->getBoundingBoxInWorld();
        const scene::Rect theirs = items[k]->getBoundingBoxInWorld();
        if (!overlap(mine, theirs)) continue;
        // A label wholly on a button or row it stands beside is that item's caption.
        if (other == nullptr && inside(mine, theirs, false)) continue;
        found.push_back(describe(label) + " overlaps " + describe(items[k]));
      }
    }
  }

  scene::Rect screen;
  std::vector<std::string> found;
};

// The real rasteriser's pictures and text, without painting frames nobody looks at.
class MeasuringRenderer final : public scene::Renderer {
 public:
  explicit MeasuringRenderer(scene::Renderer* real) : real(real) {}
  scene::TextureId loadTexture(const std::string& path, scene::Size& pixels) override {
    return real->loadTexture(path, pixels);
  }
  scene::TextureId createTextTexture(const scene::TextRequest& request,
                                     scene::Size& pixels) override {
    return real->createTextTexture(request, pixels);
  }
  scene::TextureId createTextureFromPixels(const std::uint8_t* rgba, int width,
                                           int height) override {
    return real->createTextureFromPixels(rgba, width, height);
  }
  void releaseTexture(scene::TextureId texture) override { real->releaseTexture(texture); }
  void beginFrame(const scene::ViewTransform&, const scene::Color4B&) override {}
  void drawQuad(scene::TextureId, const scene::Vertex (&)[4]) override {}
  void pushScissor(const scene::Rect&) override {}
  void popScissor() override {}
  void beginStencil() override {}
  void beginClipped(float, bool) override {}
  void endClipped() override {}
  void endFrame() override {}

 private:
  scene::Renderer* real;
};

class TextFit : public testing::ScreensHarness,
                public ::testing::WithParamInterface<std::tuple<Resolution, Language>> {
 public:
  void SetUp() override {
    ScreensHarness::SetUp();
    // One real rasteriser for the whole run: its textures outlive single tests in the caches.
    static platform::SdlRenderer* real = platform::SdlRenderer::createOffscreen(64, 64).release();
    static MeasuringRenderer* measuring = real != nullptr ? new MeasuringRenderer(real) : nullptr;
    ASSERT_NE(measuring, nullptr) << "no offscreen renderer";
    scene::Director::getInstance()->setRenderer(measuring);
  }

  // The design of a frame as the launch sets it up.
  void useResolution(const Resolution& resolution) {
    scene::Director* director = scene::Director::getInstance();
    scene::Renderer* measuring = director->getRenderer();
    director->reset();
    director->setRenderer(measuring);
    director->setFrameSize(resolution.width, resolution.height);
    const Design design = DesignManager::getDesignForFrame(resolution.width, resolution.height);
    scene::FileUtils::getInstance()->setSearchResolutionsOrder(design.folders);
    director->setContentScaleFactor(design.resourceSize.width / design.designSize.width);
    director->setDesignResolutionSize(design.designSize.width, design.designSize.height,
                                      scene::ResolutionPolicy::FixedHeight);
    scene::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("quillfern_games_logo.plist");
    scene::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("finchwell_main_logo.plist");
  }

  // A player some way into the game: scores, stars, achievements, a clock running.
  void seedProgress() {
    keys::CoinsAtStart.set(100);
    manager().setFirstStartTime();
    for (int day : {1, 2, 3}) {
      puzzle(day).setArcadeMode();
      puzzle(day).setSolved();
      puzzle(day).setStars(day);
      puzzle(day).setScore(1500 + day);
    }
    keys::AchieveFLS.set(true);
    keys::Achieve100PS.set(true);
    keys::AchieveDG30.set(true);
    keys::ShowRulez.set(false);
  }

  void expectFits(const std::string& where) {
    scene::Scene* scene = scene::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr) << where;
    FitCheck check(ui::visibleRect());
    check.run(scene);
    for (const std::string& problem : check.problems()) ADD_FAILURE() << where << ": " << problem;
  }
};

// One screen state: how to reach it from a fresh start of its scene.
struct ScreenCase {
  const char* name;
  std::function<scene::Scene*()> make;
  std::function<void(TextFit&, scene::Scene*)> open;  // may be empty
};

void tapTab(TextFit& t, TabBar* tabs, int index) {
  t.tap(tabs->getTab(index));
}

// A solved puzzle's play scene (day 3 of seedProgress), its board layer given to `open`.
ScreenCase onBoard(const char* name, std::function<void(BoardChessLayer*)> open) {
  return {name, [] { return GameScene::createWithDay(3); },
          [open](TextFit&, scene::Scene* s) {
            BoardChessLayer* board = static_cast<GameScene*>(s)->getBoardLayer();
            ASSERT_NE(board, nullptr);
            open(board);
          }};
}

// The longest achievement text in the language on show.
std::string longestAchievement() {
  std::string longest;
  for (const AchievementRule& rule : achievementRules()) {
    const std::string text = ui::tr(rule.textKey);
    if (text.size() > longest.size()) longest = text;
  }
  return longest;
}

// One case per resolution and language, so that ctest spreads them over the cores.
TEST_P(TextFit, EveryScreenAndPopupFits) {
  const ScreenCase cases[] = {
      {"menu", [] { return MenuScene::create(); }, nullptr},
      {"menu, new puzzles", [] { return MenuScene::create(); },
       [](TextFit&, scene::Scene* s) {
         static_cast<MenuScene*>(s)->getButtonsLayer()->showNewPuzzlesAvailable();
       }},
      {"menu, rate", [] { return MenuScene::create(); },
       [](TextFit&, scene::Scene* s) {
         static_cast<MenuScene*>(s)->getButtonsLayer()->showRateThisApp();
       }},
      {"menu, no next puzzle", [] { return MenuScene::create(); },
       [](TextFit&, scene::Scene* s) {
         static_cast<MenuScene*>(s)->getButtonsLayer()->showUnavailableNextPuzzle();
       }},
      {"menu, offline", [] { return MenuScene::create(); },
       [](TextFit&, scene::Scene* s) {
         static_cast<MenuScene*>(s)->getButtonsLayer()->showConnectionInfo(
             ui::tr("STRING_SERVER_FAILD"));
       }},
      {"settings", [] { return SettingsScene::create(); }, nullptr},
      {"settings, reset", [] { return SettingsScene::create(); },
       [](TextFit&, scene::Scene* s) {
         static_cast<SettingsScene*>(s)->getLayer()->showResetPopup();
       }},
      {"settings, game in progress", [] { return SettingsScene::create(); },
       [](TextFit& t, scene::Scene* s) {
         static_cast<SettingsScene*>(s)->getLayer()->showGameInProgress(&t.puzzle(4));
       }},
      {"grid", [] { return NewLevelSelectScene::create(); }, nullptr},
      {"grid, unlock", [] { return NewLevelSelectScene::create(); },
       [](TextFit& t, scene::Scene* s) {
         static_cast<NewLevelSelectScene*>(s)->getLayer()->createUnlockPopup(&t.puzzle(6));
       }},
      {"grid, replay", [] { return NewLevelSelectScene::create(); },
       [](TextFit& t, scene::Scene* s) {
         static_cast<NewLevelSelectScene*>(s)->getLayer()->createResetPopup(&t.puzzle(3));
       }},
      {"grid, not enough coins", [] { return NewLevelSelectScene::create(); },
       [](TextFit&, scene::Scene* s) {
         static_cast<NewLevelSelectScene*>(s)->getLayer()->notEnoughCoins();
       }},
      {"list, open", [] { return LevelSelectScene::create(); }, nullptr},
      {"list, locked", [] { return LevelSelectScene::create(); },
       [](TextFit&, scene::Scene* s) {
         static_cast<LevelSelectScene*>(s)->getLayer()->centerRadioBtnCallback(nullptr);
       }},
      {"list, solved", [] { return LevelSelectScene::create(); },
       [](TextFit&, scene::Scene* s) {
         static_cast<LevelSelectScene*>(s)->getLayer()->rightRadioBtnCallback(nullptr);
       }},
      {"list, unlock", [] { return LevelSelectScene::create(); },
       [](TextFit&, scene::Scene* s) {
         LevelSelectLayer* list = static_cast<LevelSelectScene*>(s)->getLayer();
         list->centerRadioBtnCallback(nullptr);
         list->createUnlockPopup(0);
       }},
      {"list, not enough coins", [] { return LevelSelectScene::create(); },
       [](TextFit&, scene::Scene* s) {
         static_cast<LevelSelectScene*>(s)->getLayer()->notEnoughCoins();
       }},
      {"highscores", [] { return HighscoreScene::create(); }, nullptr},
      {"achievements", [] { return HighscoreScene::create(); },
       [](TextFit& t, scene::Scene* s) {
         tapTab(t, static_cast<HighscoreScene*>(s)->getLayer()->getTabs(),
                HighscoreLayer::kAchievementsTab);
       }},
      {"rules", [] { return InfoScene::create(); }, nullptr},
      {"about", [] { return InfoScene::create(); },
       [](TextFit& t, scene::Scene* s) {
         tapTab(t, static_cast<InfoScene*>(s)->getLayer()->getTabs(), InfoLayer::kAboutTab);
       }},
      // Above every scene, as the storage watcher shows it, with a cause of a usual length.
      {"menu, cannot save", [] { return MenuScene::create(); },
       [](TextFit&, scene::Scene* s) {
         scene::Node* watcher = scene::Node::create();
         s->addChild(watcher, 100);
         watcher->addChild(ui::makeStoragePopup(
             "cannot save to settings.db in the game's data folder: database or disk is full "
             "(13)",
             "storageNotice"));
       }},
      onBoard("board", [](BoardChessLayer*) {}),
      onBoard("board, rules", [](BoardChessLayer* b) { b->showBasicRulez(); }),
      onBoard("board, promotion", [](BoardChessLayer* b) { b->showPromotionlayer(); }),
      onBoard("board, success", [](BoardChessLayer* b) { b->showSuccesslayer(); }),
      onBoard("board, failure", [](BoardChessLayer* b) { b->showFailedlayer(); }),
      onBoard("board, no next puzzle", [](BoardChessLayer* b) { b->showUnavailableNextPuzzle(); }),
      onBoard("board, achievement",
              [](BoardChessLayer* b) {
                AchievementPopup::open(b->getBoardSprite(), b->getSkin(), longestAchievement(), 25,
                                       [](scene::Ref*) {});
              }),
      onBoard("board, hint offer",
              [](BoardChessLayer* b) { b->getStarField()->hintBtnCallback(nullptr); }),
      onBoard("board, hint",
              [](BoardChessLayer* b) {
                b->getStarField()->hintBtnCallback(nullptr);
                b->getStarField()->okBtnCallback(nullptr);
              }),
      onBoard("board, not enough coins",
              [](BoardChessLayer* b) { b->getStarField()->notEnoughCoins(); }),
  };
  const auto& [resolution, language] = GetParam();
  seedProgress();
  keys::Lang.set(language.lang);
  for (const ScreenCase& c : cases) {
    const std::string where = std::string(resolution.name) + " " + language.code + " " + c.name;
    useResolution(resolution);
    scene::Scene* screen = start(c.make());
    ASSERT_NE(screen, nullptr) << where;
    if (c.open) c.open(*this, screen);
    run(0.1f);
    expectFits(where);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit,
                         ::testing::Combine(::testing::ValuesIn(kResolutions),
                                            ::testing::ValuesIn(kLanguages)),
                         [](const ::testing::TestParamInfo<std::tuple<Resolution, Language>>& p) {
                           return std::string(std::get<0>(p.param).name) + "_" +
                                  std::get<1>(p.param).code;
                         });

}  // namespace
}  // namespace tarnwick
