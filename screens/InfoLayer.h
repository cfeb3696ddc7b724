// InfoLayer.h: the info screen: the rules and the about block on two tabs.
#pragma once

#include <string>

#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/ScrollView.h"
#include "screens/AboutLayer.h"
#include "screens/TabBar.h"

namespace tarnwick {

// Rules (left tab) and About (right tab) share one scroll area. Each content is built the
// first time its tab is shown and then only shown or hidden, so switching tabs changes
// visibility and scroll position and nothing else. The main menu pushes this screen over
// itself; leaving pops it, showing that same menu again. Game thread only.
class InfoLayer : public scene::Layer {
 public:
  enum Tab { kRulesTab = 0, kAboutTab = 1 };
  static constexpr float kBaseTextSize = 20.0f;

  static InfoLayer* create();
  bool init() override;
  void keyBackClicked() override;

  void createInfoLayer();
  void createRadioBtnInInfoLayer();
  void createScrollViewInfoLayer();
  void leftRadioBtnCallback(scene::Ref* sender);
  void rightRadioBtnCallback(scene::Ref* sender);
  void createContentRulesForScrollView();
  void createContentAboutForScrollView();
  void hideContent();
  void menuBtnCallback(scene::Ref* sender);

  // For tests.
  scene::ScrollView* getScrollView() const { return scrollView; }
  scene::Node* getRulesContent() const { return rulesContent; }
  AboutLayer* getAboutLayer() const { return aboutLayer; }
  TabBar* getTabs() const { return tabs; }
  scene::Label* getContentCaption() const { return contentCaption; }
  scene::MenuItem* getBackButton() const { return backButton; }
  int getSelectedTab() const { return tabs != nullptr ? tabs->getSelected() : -1; }

 public:
  InfoLayer() = default;

 private:
  void selectTab(int index);

  std::string skin;
  float headerBottom = 0.0f;
  TabBar* tabs = nullptr;
  scene::Label* contentCaption = nullptr;
  scene::MenuItem* backButton = nullptr;
  scene::ScrollView* scrollView = nullptr;
  scene::Label* rulesContent = nullptr;  // in the scroll view's container
  AboutLayer* aboutLayer = nullptr;      // in the scroll view's container
  scene::Rect scrollArea;
};

}  // namespace tarnwick
