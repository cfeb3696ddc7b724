// HighscoreLayer.cpp: the two lists and their tabs.
#include "screens/HighscoreLayer.h"

#include <algorithm>

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "puzzle/Puzzle.h"
#include "screens/MenuScene.h"
#include "state/ResourceManager.h"
#include "widgets/UiKit.h"

namespace tarnwick {

// The rewards are the coins the game pays for each achievement (play/Achievements.cpp);
// the highscore tests hold the two tables together.
const AchievementRow HighscoreLayer::kAchievements[10] = {
    {"Achieve_FLS", "badge_01_firstlevel.png", "STRING_ACHIEVE_FLS", "10"},
    {"Achieve_FLFS", "badge_02_firstlevelfull.png", "STRING_ACHIEVE_FLFS", "10"},
    {"Achieve_5PS", "badge_03_5p.png", "STRING_ACHIEVE_5PS", "10"},
    {"Achieve_10PS", "badge_04_10p.png", "STRING_ACHIEVE_10PS", "50"},
    {"Achieve_50PS", "badge_05_50p.png", "STRING_ACHIEVE_50PS", "50"},
    {"Achieve_100PS", "badge_06_100p.png", "STRING_ACHIEVE_100PS", "100"},
    {"Achieve_200PS", "badge_07_250p.png", "STRING_ACHIEVE_200PS", "100"},
    {"Achieve_100ST", "badge_08_stars.png", "STRING_ACHIEVE_100ST", "50"},
    {"Achieve_DG7", "badge_09_week.png", "STRING_ACHIEVE_DG7", "50"},
    {"Achieve_DG30", "badge_09_month.png", "STRING_ACHIEVE_DG30", "100"},
};

namespace {

// Serves twice: as the picture of an unearned achievement and, in init, as the measure for the row
// height of both lists.
constexpr const char* kLockedBadge = "badge_00_locked.png";
// The share of the visible width taken by the list, which is centred on the screen.
constexpr float kRowWidthShare = 0.95f;

}  // namespace

HighscoreLayer* HighscoreLayer::create() {
  return scene::createAutoreleased<HighscoreLayer>();
}

// Lays the screen out from top to bottom, then opens the first list. rowCount, rowHeight and
// listArea must be set before selectTab, because it builds rows from them at once. A missing back
// button or tab bar makes init fail; a missing background, caption, separator or banner is
// tolerated.
bool HighscoreLayer::init() {
  if (!Layer::init()) return false;
  // The background and the row measures.
  skin = ui::skinLetter();
  if (scene::Sprite* background = ui::makeScreenBackground()) addChild(background, 0);
  ResourceManager* manager = ResourceManager::getInstance();
  rowCount = std::min(kMaxRows, manager->getPuzzlesWithScoreCount());
  // This sprite is only measured and never added. A badge 80 high gives rows of 88; without the
  // picture the height falls back to 110.
  scene::Sprite* badge = scene::Sprite::create(kLockedBadge);
  rowHeight = 1.1f * (badge != nullptr ? badge->getContentSize().height : 100.0f);

  // The header with the back button.
  const ui::Header header = ui::addHeader(this, ui::tr("STRING_HIGHSCORES"),
                                          [this](scene::Ref* sender) { menuBtnCallback(sender); });
  backButton = header.back;
  if (backButton == nullptr) return false;

  // The tab bar, the content caption with its separator, the list area.
  const scene::Rect area = ui::visibleRect();
  const float scale = keys::LargeFont.get();
  tabs = TabBar::create(
      {{"A_bdouble_left_0.png", "A_bdouble_left_1.png", ui::tr("STRING_HIGHSCORES_1")},
       {"A_bdouble_right_0.png", "A_bdouble_right_1.png", ui::tr("STRING_ACHIEVEMENTS")}},
      26.0f, [this](int index) {
        // An index other than the highscores tab counts as achievements. The callbacks ignore
        // their sender, so null will do.
        if (index == kHighscoresTab) {
          leftRadioBtnCallback(nullptr);
        } else {
          rightRadioBtnCallback(nullptr);
        }
      });
  if (tabs == nullptr) return false;
  const float centreX = area.origin.x + area.size.width / 2;
  // With the header ending at 900 and tabs 60 high, the tabs centre at 850, the caption at 786 and
  // the list top at 760, or 752 below a separator.
  const float tabY = header.bottom - 20 - tabs->getHeight() / 2;
  tabs->setPosition(centreX, tabY);
  addChild(tabs, 3);

  const float captionY = tabY - tabs->getHeight() / 2 - 34;
  contentCaption = ui::makeLabel("", ui::kBoldFont, 30.0f * scale, ui::darkColour());
  if (contentCaption != nullptr) {
    contentCaption->setPosition(centreX, captionY);
    addChild(contentCaption, 3);
  }
  float listTop = captionY - 26;
  if (scene::Sprite* separator = scene::Sprite::create("separator.png")) {
    // The picture is an upright rule; turned a quarter it runs across the screen.
    separator->setRotation(90.0f);
    // After the quarter turn the picture's height runs across the screen, so the vertical scale
    // sets the width: a picture 200 high in an area 600 wide is scaled by 2.7.
    separator->setScale(1.0f, 0.9f * area.size.width / separator->getContentSize().height);
    separator->setPosition(centreX, listTop);
    addChild(separator, 3);
    listTop -= 8;
  }
  // Measured only, to keep the list above a strip of the banner's height; without the picture the
  // list reaches the lower edge of the visible area.
  scene::Sprite* banner = scene::Sprite::create("banner_bg.png");
  const float listBottom =
      area.origin.y + (banner != nullptr ? banner->getContentSize().height : 0);
  const float listWidth = kRowWidthShare * area.size.width;
  listArea = scene::Rect(centreX - listWidth / 2, listBottom, listWidth, listTop - listBottom);

  // Highscores when there are any, else the achievements.
  selectTab(rowCount > 0 ? kHighscoresTab : kAchievementsTab);
  // The back key ends in keyBackClicked, which leaves the same way as the header button.
  setBackKeyEnabled(true);
  return true;
}

// Keeps at most one list alive: the other tab's view is removed before the chosen one is built.
// The create methods also delete their own old view, so selecting the same tab again rebuilds its
// rows.
void HighscoreLayer::selectTab(int index) {
  tabs->select(index);
  if (contentCaption != nullptr) {
    contentCaption->setString(index == kHighscoresTab ? ui::tr("STRING_HIGHSCORES_1")
                                                      : ui::tr("STRING_ACHIEVEMENTS"));
  }
  if (index == kHighscoresTab) {
    deleteScrollViewForAchievements();
    createScrollViewForHighscore();
  } else {
    deleteScrollViewForHighscore();
    createScrollViewForAchievements();
  }
}

void HighscoreLayer::leftRadioBtnCallback(scene::Ref*) {
  // The view is tested as well as the tab, so a tab that is marked selected but has no list yet
  // still gets one.
  if (tabs->getSelected() == kHighscoresTab && highscoreView != nullptr) return;
  ui::playClick();
  selectTab(kHighscoresTab);
}

void HighscoreLayer::rightRadioBtnCallback(scene::Ref*) {
  if (tabs->getSelected() == kAchievementsTab && achievementView != nullptr) return;
  ui::playClick();
  selectTab(kAchievementsTab);
}

// Adds an empty scroll view over the list area. On null the calling create method stops, leaving
// the tab without rows.
scene::ScrollView* HighscoreLayer::newListView(float contentHeight) {
  scene::ScrollView* view = ui::makeVerticalScrollView(listArea.size, contentHeight);
  if (view == nullptr) return nullptr;
  view->setPosition(listArea.origin);
  addChild(view, 2);
  return view;
}

void HighscoreLayer::createScrollViewForHighscore() {
  deleteScrollViewForHighscore();
  highscoreView = newListView(static_cast<float>(rowCount) * rowHeight);
  if (highscoreView == nullptr) return;
  contentHighscore();
}

void HighscoreLayer::createScrollViewForAchievements() {
  deleteScrollViewForAchievements();
  // The 10 matches the size of kAchievements and the loop in contentAchievements; the three must
  // change together.
  achievementView = newListView(10.0f * rowHeight);
  if (achievementView == nullptr) return;
  contentAchievements();
}

void HighscoreLayer::deleteScrollViewForHighscore() {
  if (highscoreView == nullptr) return;
  // The rows are children of the view's container and leave with it, so the row list is cleared
  // too and keeps no pointers to them.
  highscoreView->removeFromParent();
  highscoreView = nullptr;
  highscoreRows.clear();
}

void HighscoreLayer::deleteScrollViewForAchievements() {
  if (achievementView == nullptr) return;
  achievementView->removeFromParent();
  achievementView = nullptr;
  achievementRows.clear();
}

void HighscoreLayer::contentHighscore() {
  const std::vector<Puzzle*> sorted = ResourceManager::getInstance()->getPuzzlesSortedByScore();
  const float width = listArea.size.width;
  // Read back from the container rather than worked out from rowCount, so the rows hang from its
  // real top even if its height differs from the one requested.
  const float content = highscoreView->getContainerSize().height;
  const float fontSize = 0.45f * rowHeight * keys::LargeFont.get();
  const scene::Color3B dark = ui::darkColour();
  // rowCount was taken in init while the puzzles are fetched now, so both limits are needed to
  // stay inside the vector.
  for (int i = 0; i < rowCount && i < static_cast<int>(sorted.size()); ++i) {
    Puzzle* puzzle = sorted[static_cast<std::size_t>(i)];
    scene::Node* row = scene::Node::create();
    row->setContentSize({width, rowHeight});
    row->setAnchorPoint({0, 0});
    // The y axis points up, so the first row sits highest: with content 440 and rows of 88, row 0
    // starts at 352 and row 4 at 0.
    row->setPosition(0, content - static_cast<float>(i + 1) * rowHeight);
    if (scene::Sprite* stripe = scene::Sprite::create("blank.png")) {
      const scene::Size size = stripe->getContentSize();
      stripe->setAnchorPoint({0, 0});
      // Four points shorter than the row and raised by two, so neighbouring stripes have a gap of
      // four between them.
      stripe->setScale(width / size.width, (rowHeight - 4) / size.height);
      stripe->setPosition(0, 2);
      stripe->setColor(scene::Color3B::kBlack);
      stripe->setOpacity(i % 2 == 0 ? 28 : 14);
      row->addChild(stripe, 0);
    }
    const int score = puzzle->storedScore(0);
    // anchorX sets the alignment at x: 0 starts the text there, 0.5 centres it, and 1 ends it
    // there.
    struct Cell {
      std::string text;
      float anchorX;
      float x;
      const char* name;
    };
    const Cell cells[] = {
        {ui::tr("STRING_PUZZLE_NR") + ui::paddedDay(puzzle->getDay()), 0.0f, 0.03f * width,
         "number"},
        {std::to_string(score), 0.5f, 0.56f * width, "score"},
        {puzzle->getScoreDate(), 1.0f, 0.97f * width, "date"},
    };
    for (const Cell& cell : cells) {
      // The centred anchor also selects the full font size, so the score is larger than the number
      // and date; another cell anchored at 0.5 would be large too.
      scene::Label* label = ui::makeLabel(cell.text, ui::kBoldFont,
                                          cell.anchorX == 0.5f ? fontSize : fontSize * 0.8f, dark);
      if (label == nullptr) continue;
      label->setAnchorPoint({cell.anchorX, 0.5f});
      label->setPosition(cell.x, rowHeight / 2);
      label->setName(cell.name);
      row->addChild(label, 1);
    }
    highscoreView->getContainer()->addChild(row);
    highscoreRows.push_back(row);
  }
}

void HighscoreLayer::contentAchievements() {
  const float width = listArea.size.width;
  const float content = achievementView->getContainerSize().height;
  const float scale = keys::LargeFont.get();
  const float textSize = 0.4f * 0.7f * rowHeight * scale;
  const float rewardSize = 0.5f * 0.7f * rowHeight * scale;
  const scene::Color3B textColour = skin == "A" ? ui::darkColour() : ui::lightColour();
  for (int i = 0; i < 10; ++i) {
    const AchievementRow& achievement = kAchievements[i];
    // A flag that was never stored reads as false, so its row shows the locked badge.
    const bool earned = platform::settings().getBool(achievement.flagKey, false);
    scene::Node* row = scene::Node::create();
    row->setContentSize({width, rowHeight});
    row->setAnchorPoint({0, 0});
    row->setPosition(0, content - static_cast<float>(i + 1) * rowHeight);

    // Both badges are placed on the same spot, and the earned flag decides which is visible.
    scene::Sprite* locked = scene::Sprite::create(kLockedBadge);
    scene::Sprite* own = scene::Sprite::create(achievement.badge);
    float badgeWidth = 0.0f;
    for (scene::Sprite* badge : {locked, own}) {
      if (badge == nullptr) continue;
      // The wider badge counts even when hidden, so the description starts at the same place in
      // either state.
      badgeWidth = std::max(badgeWidth, badge->getContentSize().width);
      badge->setAnchorPoint({0.0f, 0.5f});
      badge->setPosition(0, rowHeight / 2);
      row->addChild(badge, 1);
    }
    if (locked != nullptr) {
      locked->setName("lockedBadge");
      locked->setVisible(!earned);
    }
    if (own != nullptr) {
      own->setName("badge");
      own->setVisible(earned);
    }

    scene::Label* reward = ui::makeLabel(achievement.reward, ui::kBoldFont, rewardSize, textColour);
    // The left edge of the space used so far, moved from right to left. In a row 600 wide it
    // starts at 594, falls to 554 after a reward 40 wide, and to 512 after a coin 30 wide with 6
    // points on both sides.
    float rewardLeft = 0.99f * width;
    if (reward != nullptr) {
      reward->setAnchorPoint({1.0f, 0.5f});
      reward->setPosition(0.99f * width, rowHeight / 2);
      reward->setName("reward");
      // A hidden reward still takes its width, as does the coin below, so earning the achievement
      // does not shift the description.
      reward->setVisible(earned);
      row->addChild(reward, 1);
      rewardLeft -= reward->getContentSize().width;
    }
    scene::Sprite* coin = scene::Sprite::create("A_button_coin_0.png");
    if (coin != nullptr) {
      coin->setScale(0.6f);
      const float coinWidth = coin->getContentSize().width * 0.6f;
      coin->setPosition(rewardLeft - 6 - coinWidth / 2, rowHeight / 2);
      coin->setName("coin");
      coin->setVisible(earned);
      row->addChild(coin, 1);
      rewardLeft -= coinWidth + 12;
    }
    // Ten points stay free on both sides of the text: 512 with a badge 80 wide leaves 412, centred
    // at 296. The floor of 40 keeps the width positive when the row is too narrow, at the price of
    // overlap.
    const float room = std::max(40.0f, rewardLeft - badgeWidth - 20);
    if (scene::Label* text = ui::makeLabel(ui::tr(achievement.descriptionKey), ui::kBoldFont,
                                           textSize, textColour, room)) {
      text->setPosition(badgeWidth + 10 + room / 2, rowHeight / 2);
      // The description stays readable but dimmed until the achievement is earned.
      text->setOpacity(earned ? 255 : 100);
      text->setName("description");
      row->addChild(text, 1);
    }
    achievementView->getContainer()->addChild(row);
    achievementRows.push_back(row);
  }
}

// Shared by the header button and the back key, so both play the click and fade to a new menu
// scene.
void HighscoreLayer::menuBtnCallback(scene::Ref*) {
  ui::playClick();
  ui::replaceWithFade(MenuScene::create(), ui::kFadeBack);
}

void HighscoreLayer::keyBackClicked() {
  menuBtnCallback(nullptr);
}

}  // namespace tarnwick
