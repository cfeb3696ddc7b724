// HighscoreTest.cpp: the highscores and achievements screen: the initial tab, the ten best
// scores in order, day numbers with three digits, earned and unearned achievements, the tabs.
#include "platform/SettingsStore.h"
#include "play/Achievements.h"
#include "scene/Label.h"
#include "screens/HighscoreScene.h"
#include "screens/MenuScene.h"
#include "tests/screens/ScreensHarness.h"

namespace tarnwick {
namespace {

// Drives the highscore screen through the scene harness and compares what its rows show with
// puzzle state seeded beforehand. A test first writes scores or achievement flags, then calls
// openHighscores, and reads the row nodes back by child name through text. Taps on the tab bar
// swap one list for the other, so a test fetches the view or rows again after a tap instead of
// trusting an earlier pointer. The coin test goes further and runs the game's own granting rule,
// so that the table on screen and the actual payout cannot drift apart.
class Highscores : public testing::ScreensHarness {
 public:
  HighscoreLayer* openHighscores() {
    HighscoreScene* screen = start(HighscoreScene::create());
    return screen != nullptr ? screen->getLayer() : nullptr;
  }
  void solveArcade(int day, int score) {
    puzzle(day).setArcadeMode();
    puzzle(day).setOpened();
    puzzle(day).setSolved();
    puzzle(day).setScore(score);
  }
  static std::string text(const scene::Node* row, const char* name) {
    const auto* label = dynamic_cast<const scene::Label*>(row->getChildByName(name));
    return label != nullptr ? label->getString() : "<none>";
  }
};

TEST_F(Highscores, WithoutScoresTheAchievementsComeFirst) {
  // Two near misses are seeded, one solved in the wrong mode and one in arcade mode with nothing
  // scored. Either one slipping through would raise the row count and change the initial tab.
  puzzle(1).setPuzzleMode();
  puzzle(1).setSolved();  // solved in puzzle mode: no highscore
  solveArcade(2, 0);      // a score of 0 does not count
  HighscoreLayer* layer = openHighscores();
  EXPECT_EQ(layer->getRowCount(), 0);
  EXPECT_EQ(layer->getSelectedTab(), HighscoreLayer::kAchievementsTab);
  EXPECT_EQ(layer->getAchievementRows().size(), 10u);
  EXPECT_EQ(layer->getContentCaption()->getString(),
            LanguageManager::Translate("STRING_ACHIEVEMENTS"));

  tap(layer->getTabs()->getTab(HighscoreLayer::kHighscoresTab));
  EXPECT_EQ(layer->getSelectedTab(), HighscoreLayer::kHighscoresTab);
  // The view has to exist even though it holds no rows, so an empty highscore list is still a list
  // and not a missing one.
  ASSERT_NE(layer->getHighscoreView(), nullptr);
  EXPECT_TRUE(layer->getHighscoreRows().empty());
  EXPECT_EQ(layer->getAchievementView(), nullptr) << "the other list is removed";
}

TEST_F(Highscores, FourteenScoresListTheTenBestHighestFirst) {
  // Scores rise with the index, so days 7, 42, 150 and 9 get 100 to 250 and fall out of the best
  // ten. The days that remain are 10 to 19, all with two digits, which is why a single "0" prefix
  // is enough in the number check below.
  const int days[] = {7, 42, 150, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  for (int i = 0; i < 14; ++i) solveArcade(days[i], 100 + 50 * i);  // day 19 is the best
  HighscoreLayer* layer = openHighscores();
  EXPECT_EQ(layer->getRowCount(), 10);
  EXPECT_EQ(layer->getSelectedTab(), HighscoreLayer::kHighscoresTab);
  const std::vector<scene::Node*>& rows = layer->getHighscoreRows();
  ASSERT_EQ(rows.size(), 10u);
  const std::string nr = LanguageManager::Translate("STRING_PUZZLE_NR");
  for (int i = 0; i < 10; ++i) {
    // Rows run against the array: row 0 is index 13, day 19 with 750 points, and row 9 is index 4,
    // day 10 with 300.
    const int day = days[13 - i];
    SCOPED_TRACE(day);
    EXPECT_EQ(text(rows[static_cast<std::size_t>(i)], "score"),
              std::to_string(100 + 50 * (13 - i)));
    EXPECT_EQ(text(rows[static_cast<std::size_t>(i)], "number"), nr + "0" + std::to_string(day));
    EXPECT_EQ(text(rows[static_cast<std::size_t>(i)], "date"), puzzle(day).getScoreDate());
    if (i > 0) {
      // The y axis points up, so an earlier row must have the larger y.
      EXPECT_GT(rows[static_cast<std::size_t>(i - 1)]->getPositionY(),
                rows[static_cast<std::size_t>(i)]->getPositionY())
          << "stacked from the top";
    }
  }
}

TEST_F(Highscores, DayNumbersHaveThreeDigits) {
  // Scores fall as the day number grows, which fixes the row order as 7, 42, 150 and lets each row
  // be checked against one amount of padding: two zeros, one, none.
  solveArcade(7, 300);
  solveArcade(42, 200);
  solveArcade(150, 100);
  HighscoreLayer* layer = openHighscores();
  const std::string nr = LanguageManager::Translate("STRING_PUZZLE_NR");
  const std::vector<scene::Node*>& rows = layer->getHighscoreRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(text(rows[0], "number"), nr + "007");
  EXPECT_EQ(text(rows[1], "number"), nr + "042");
  EXPECT_EQ(text(rows[2], "number"), nr + "150");
}

TEST_F(Highscores, EarnedAndUnearnedAchievements) {
  keys::Achieve5PS.set(true);
  HighscoreLayer* layer = openHighscores();
  const std::vector<scene::Node*>& rows = layer->getAchievementRows();
  ASSERT_EQ(rows.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(HighscoreLayer::kAchievements[i].flagKey);
    const scene::Node* row = rows[static_cast<std::size_t>(i)];
    // The flag set above belongs to entry 2 of kAchievements, so reordering that table means
    // changing this index too.
    const bool earned = i == 2;
    EXPECT_EQ(row->getChildByName("badge")->isVisible(), earned);
    EXPECT_EQ(row->getChildByName("lockedBadge")->isVisible(), !earned);
    EXPECT_EQ(row->getChildByName("reward")->isVisible(), earned);
    EXPECT_EQ(row->getChildByName("coin")->isVisible(), earned);
    EXPECT_EQ(row->getChildByName("description")->getOpacity(), earned ? 255 : 100);
    // Hidden labels keep their text: the reward string is checked on unearned rows as well, where
    // the node is invisible.
    EXPECT_EQ(text(row, "reward"), HighscoreLayer::kAchievements[i].reward);
    EXPECT_EQ(text(row, "description"),
              LanguageManager::Translate(HighscoreLayer::kAchievements[i].descriptionKey));
  }
}

// Each achievement is earned the way the game grants it, and its row shows the coins the
// wallet gained.
TEST_F(Highscores, EachRowShowsTheCoinsTheGamePays) {
  for (const AchievementRule& rule : achievementRules()) {
    SCOPED_TRACE(rule.flag->name);
    // Closes every rule except the one under test. The comparison is by address, as is the check
    // on granted below, so both rely on achievementRules() handing out the same objects on each
    // call.
    for (const AchievementRule& other : achievementRules()) other.flag->set(&other != &rule);
    // Facts that meet every criterion at one count; only `rule` is still open.
    const AchievementRule* granted = nullptr;
    // The balance is not reset between rules, so the payout is measured as a difference and not as
    // an absolute amount.
    const int before = keys::CoinsAtStart.get();
    // One count feeds both the solved total and the days in a row. The loop stops at the first
    // grant, so the wallet is read right after that payout; if no count fits, granted stays null
    // and the assertion below fails.
    for (int count : {5, 10, 50, 100, 200, 7, 30}) {
      AchievementFacts facts;
      facts.currentSolved = facts.someSolvedHasThreeStars = true;
      facts.currentDay = 3;
      facts.currentStars = 3;
      facts.solvedCount = count;
      facts.totalStars = 100;
      facts.daysInRow = count;
      granted = grantNextAchievement(facts);
      if (granted != nullptr) break;
    }
    ASSERT_EQ(granted, &rule);
    const int paid = keys::CoinsAtStart.get() - before;

    // Opened after the grant, so the row is expected to show its reward as earned.
    HighscoreLayer* layer = openHighscores();
    const AchievementRow* shown = nullptr;
    const scene::Node* row = nullptr;
    for (int i = 0; i < 10; ++i) {
      // The rule and the screen's table are separate lists joined by the flag's name. Wrapping the
      // key in std::string makes this a comparison of characters.
      if (std::string(HighscoreLayer::kAchievements[i].flagKey) == rule.flag->name) {
        shown = &HighscoreLayer::kAchievements[i];
        row = layer->getAchievementRows()[static_cast<std::size_t>(i)];
      }
    }
    // shown and row are set together, so this check also covers the use of row below.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(text(row, "reward"), std::to_string(paid));
    EXPECT_TRUE(row->getChildByName("reward")->isVisible());
  }
}

TEST_F(Highscores, TappingTheSelectedTabKeepsTheList) {
  solveArcade(3, 500);
  HighscoreLayer* layer = openHighscores();
  scene::ScrollView* list = layer->getHighscoreView();
  ASSERT_NE(list, nullptr);
  // Moves the list one unit away from its top position, so that a rebuild or a scroll reset caused
  // by the tap would show up as a changed offset.
  list->setContentOffset({0, list->getMinContainerOffset().y + 1});
  // Read back from the view instead of reusing the requested value, so the comparison holds even
  // if the view adjusts what it was given.
  const scene::Vec2 offset = list->getContentOffset();
  tap(layer->getTabs()->getTab(HighscoreLayer::kHighscoresTab));
  EXPECT_EQ(layer->getHighscoreView(), list);
  EXPECT_EQ(list->getContentOffset(), offset);

  tap(layer->getTabs()->getTab(HighscoreLayer::kAchievementsTab));
  EXPECT_EQ(layer->getHighscoreView(), nullptr);
  ASSERT_NE(layer->getAchievementView(), nullptr);
  EXPECT_EQ(layer->getContentCaption()->getString(),
            LanguageManager::Translate("STRING_ACHIEVEMENTS"));
}

TEST_F(Highscores, BackButtonAndKeyReturnToTheMenu) {
  HighscoreLayer* layer = openHighscores();
  tap(layer->getBackButton());
  run(0.5f);
  EXPECT_NE(running<MenuScene>(), nullptr);
  // The button has already left the first screen, so the key needs a new one.
  scene::Director::getInstance()->replaceScene(HighscoreScene::create());
  run(0.5f);
  back();
  run(0.5f);
  EXPECT_NE(running<MenuScene>(), nullptr);
}

}  // namespace
}  // namespace tarnwick
