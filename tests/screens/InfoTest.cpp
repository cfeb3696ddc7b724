// InfoTest.cpp: the info screen: tabs that keep their contents, the about block's host requests
// and version line.
#include "scene/Label.h"
#include "screens/InfoScene.h"
#include "screens/MenuScene.h"
#include "tests/screens/ScreensHarness.h"

namespace tarnwick {
namespace {

// Opens the info screen and checks how its two tabs share one scroll view, and what the about
// block asks of the host. The about layer does not exist until its tab is first tapped, so a test
// taps that tab before using getAboutLayer. From then on both contents are kept and only their
// visibility changes, which the tests prove by comparing node pointers. The host of the harness
// records requested pages and mails as codes in separate lists, and its services flag decides
// whether such requests are offered at all.
class Info : public testing::ScreensHarness {
 public:
  InfoLayer* openInfo() {
    InfoScene* screen = start(InfoScene::create());
    return screen != nullptr ? screen->getLayer() : nullptr;
  }
};

TEST_F(Info, OpensOnTheRulesAndSwitchingTabsKeepsBothContents) {
  InfoLayer* layer = openInfo();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getSelectedTab(), InfoLayer::kRulesTab);
  // Kept for later: the same pointer must come back after a round trip through the other tab.
  scene::Node* rules = layer->getRulesContent();
  ASSERT_NE(rules, nullptr);
  const auto* text = dynamic_cast<const scene::Label*>(rules);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), LanguageManager::Translate("RULES_FIRST_MSG") + "\n\n" +
                                   LanguageManager::Translate("RULES_FIRST_MSG_P2"));
  EXPECT_EQ(layer->getAboutLayer(), nullptr) << "built the first time its tab is shown";

  tap(layer->getTabs()->getTab(InfoLayer::kAboutTab));
  AboutLayer* about = layer->getAboutLayer();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  EXPECT_FALSE(rules->isVisible());
  EXPECT_EQ(layer->getContentCaption()->getString(), LanguageManager::Translate("STRING_ABOUT"));

  // Scrolls 40 units away from the top first; without this the offset check after the switch would
  // pass even if nothing reset the scroll position.
  layer->getScrollView()->setContentOffset(
      {0, layer->getScrollView()->getMinContainerOffset().y + 40});
  tap(layer->getTabs()->getTab(InfoLayer::kRulesTab));
  EXPECT_EQ(layer->getRulesContent(), rules);
  EXPECT_TRUE(rules->isVisible());
  EXPECT_FALSE(about->isVisible());
  EXPECT_EQ(layer->getScrollView()->getContentOffset(),
            layer->getScrollView()->getMinContainerOffset())
      << "scrolled back to the top";
  tap(layer->getTabs()->getTab(InfoLayer::kAboutTab));
  // The second visit must show the layer built on the first one, not a new one.
  EXPECT_EQ(layer->getAboutLayer(), about);
}

TEST_F(Info, VersionLineAndHostRequests) {
  InfoLayer* layer = openInfo();
  tap(layer->getTabs()->getTab(InfoLayer::kAboutTab));
  AboutLayer* about = layer->getAboutLayer();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->getVersionLabel()->getString(), "Tarnwick 4.2.1");
  EXPECT_EQ(AboutLayer::getAppVersion(), "Tarnwick 4.2.1");

  // The links and buttons in their order on screen: maker's site, social page, rate, feedback,
  // studio's site. Scroll each into view before tapping it.
  scene::ScrollView* view = layer->getScrollView();
  for (scene::Node* item : about->getMenu()->getChildren()) {
    // Measured anew for each item, because the scroll for the previous one has moved them all.
    const float itemY = item->getBoundingBoxInWorld().getMidY();
    const scene::Rect area = view->getBoundingBoxInWorld();
    const float shift = itemY - (area.origin.y + area.size.height / 2);
    // Brings the item to the middle of the view. With the item at 500 and the view's centre at
    // 300, shift is 200, so the content moves down by 200 and the item lands on 300.
    view->setContentOffset({0, view->getContentOffset().y - shift});
    run(0.05f);
    tap(item);
  }
  // Whole vectors are compared, so order and number count: a double request or a swapped link
  // fails. Feedback sits between the rate link and the studio's site in the menu but goes to the
  // mail list, hence four pages and one mail.
  EXPECT_EQ(host.pages,
            (std::vector<int>{platform::hostcode::makerSite, platform::hostcode::socialPage,
                              platform::hostcode::ratePage, platform::hostcode::studioSite}));
  EXPECT_EQ(host.mails, (std::vector<int>{platform::hostcode::feedbackMail}));
}

// Without a page, mail or social button on the host, nothing on the about block or the main
// menu offers one; the version line and the credits stay.
TEST_F(Info, ServicesTheHostLacksAreNotOffered) {
  // Must come before the screen is opened, so that the about block is built with the services
  // already absent.
  host.services = false;
  InfoLayer* layer = openInfo();
  tap(layer->getTabs()->getTab(InfoLayer::kAboutTab));
  AboutLayer* about = layer->getAboutLayer();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->getMenu()->getChildren().empty());
  EXPECT_EQ(about->getVersionLabel()->getString(), "Tarnwick 4.2.1");

  // The flag is still off here, so the main menu is built under the same condition.
  scene::Director::getInstance()->replaceScene(MenuScene::create());
  run(0.2f);
  auto* menu = running<MenuScene>();
  ASSERT_NE(menu, nullptr);
  MenuButtonsLayer* buttons = menu->getButtonsLayer();
  EXPECT_FALSE(buttons->getItem(MenuButtonsLayer::kMoreGamesTag)->isVisible());
  EXPECT_FALSE(buttons->getItem(MenuButtonsLayer::kSocialTag)->isVisible());
  // The counterpart to the two checks above: a button that needs no host service stays, so hiding
  // is not applied to the whole menu.
  EXPECT_TRUE(buttons->getItem(MenuButtonsLayer::kInfoTag)->isVisible());
  tap(buttons->getItem(MenuButtonsLayer::kMoreGamesTag));
  EXPECT_TRUE(host.pages.empty()) << "a hidden button cannot be tapped";
}

}  // namespace
}  // namespace tarnwick
