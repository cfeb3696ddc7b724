// HighscoreLayer.h: the best arcade scores and the ten achievements, on two tabs.
#pragma once

#include <string>
#include <vector>

#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/ScrollView.h"
#include "scene/Sprite.h"
#include "screens/TabBar.h"

namespace tarnwick {

// One achievement as the screen shows it.
struct AchievementRow {
  const char* flagKey;
  const char* badge;
  const char* descriptionKey;
  const char* reward;
};

// Left tab: up to ten solved arcade puzzles with a score above 0, highest first (day number
// with three digits, score, date). Right tab: the ten achievements, each with the locked badge
// and a faint description until its flag is set, then its own badge, its coin reward and a
// fully opaque description. The screen opens on the highscores when there is at least one,
// else on the achievements. It only reads the store. Game thread only.
class HighscoreLayer : public scene::Layer {
 public:
  static constexpr int kMaxRows = 10;
  static const AchievementRow kAchievements[10];
  enum Tab { kHighscoresTab = 0, kAchievementsTab = 1 };

  static HighscoreLayer* create();
  bool init() override;
  void keyBackClicked() override;

  void leftRadioBtnCallback(scene::Ref* sender);
  void rightRadioBtnCallback(scene::Ref* sender);
  void menuBtnCallback(scene::Ref* sender);

  void createScrollViewForHighscore();
  void createScrollViewForAchievements();
  void deleteScrollViewForHighscore();
  void deleteScrollViewForAchievements();

  // For tests.
  int getRowCount() const { return rowCount; }
  int getSelectedTab() const { return tabs != nullptr ? tabs->getSelected() : -1; }
  scene::ScrollView* getHighscoreView() const { return highscoreView; }
  scene::ScrollView* getAchievementView() const { return achievementView; }
  const std::vector<scene::Node*>& getHighscoreRows() const { return highscoreRows; }
  const std::vector<scene::Node*>& getAchievementRows() const { return achievementRows; }
  scene::Label* getContentCaption() const { return contentCaption; }
  TabBar* getTabs() const { return tabs; }
  scene::MenuItem* getBackButton() const { return backButton; }

 public:
  HighscoreLayer() = default;

 private:
  void contentHighscore();
  void contentAchievements();
  void selectTab(int index);
  scene::ScrollView* newListView(float contentHeight);

  std::string skin;
  int rowCount = 0;
  float rowHeight = 0.0f;
  TabBar* tabs = nullptr;
  scene::Label* contentCaption = nullptr;
  scene::MenuItem* backButton = nullptr;
  scene::Rect listArea;
  scene::ScrollView* highscoreView = nullptr;
  scene::ScrollView* achievementView = nullptr;
  std::vector<scene::Node*> highscoreRows;
  std::vector<scene::Node*> achievementRows;
};

}  // namespace tarnwick
