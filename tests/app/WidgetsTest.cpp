// WidgetsTest.cpp: the busy indicator, captioned button, link item and background layer,
// headless on the recording renderer and the built pictures.
#include <gtest/gtest.h>

#include "platform/SettingsKeys.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "state/DesignManager.h"
#include "tests/app/AppFixture.h"
#include "widgets/ActivityIndicator.h"
#include "widgets/BackgroundLayer.h"
#include "widgets/MenuButton.h"
#include "widgets/UnderlinedLinkItem.h"

namespace tarnwick {
namespace {

using scene::Director;

// Builds single widgets on a known frame and checks their state, and for some their drawing. SetUp
// gives each test a portrait frame; useFrame switches it, and this must happen before a widget is
// created for that frame. Widgets that need a running scene go through show, after which a test
// can step time with the Director's mainLoop. The skin and the font factor come from the settings,
// so tests store them before they create the widget.
class Widgets : public testing::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    useFrame(720, 1280);
  }
  void useFrame(float width, float height) {
    Director* director = Director::getInstance();
    director->setFrameSize(width, height);
    Design design = DesignManager::getDesignForFrame(width, height);
    scene::FileUtils::getInstance()->setSearchResolutionsOrder(design.folders);
    // The policy is fixed here and not taken from the design. A 720x1280 frame thus shows the full
    // 1024 units of height and 1024 * 720 / 1280 = 576 units of width.
    director->setDesignResolutionSize(design.designSize.width, design.designSize.height,
                                      scene::ResolutionPolicy::FixedHeight);
  }
  // Puts `node` into a running scene.
  void show(scene::Node* node) {
    scene::Scene* stage = scene::Scene::create();
    stage->addChild(node);
    Director::getInstance()->runWithScene(stage);
    // A frame of zero length brings the scene up and draws it without moving any animation on.
    Director::getInstance()->mainLoop(0.0f);
  }
};

TEST_F(Widgets, IndicatorStartsOnceAndStopsQuietly) {
  ActivityIndicator* indicator = ActivityIndicator::create();
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(indicator->frameCount(), 12u) << "the frames of ccactivityindicator.plist";
  EXPECT_EQ(indicator->getSpinner()->getScale(), 2.0f);
  show(indicator);
  EXPECT_FALSE(indicator->getSpinner()->isVisible()) << "hidden until it animates";

  indicator->stopAnimating();  // idle: nothing changes
  EXPECT_FALSE(indicator->isAnimating());
  indicator->startAnimating();
  // The second call is deliberate: it must not put another animation on the spinner, which would
  // show as two running actions.
  indicator->startAnimating();
  EXPECT_TRUE(indicator->getSpinner()->isVisible());
  EXPECT_EQ(indicator->getSpinner()->getNumberOfRunningActions(), 1u) << "one animation only";

  // Three frames later the spinner shows the fourth picture.
  Director* director = Director::getInstance();
  for (int step = 0; step < 3; ++step) director->mainLoop(ActivityIndicator::kFrameSeconds);
  scene::SpriteFrame* fourth =
      scene::SpriteFrameCache::getInstance()->getSpriteFrameByName("ccactivityindicator_4.gif");
  ASSERT_NE(fourth, nullptr);
  EXPECT_TRUE(indicator->getSpinner()->isFrameDisplayed(fourth));

  // Unlike the idle call above, this one has an animation to end: the action is removed and the
  // spinner hidden again.
  indicator->stopAnimating();
  EXPECT_EQ(indicator->getSpinner()->getNumberOfRunningActions(), 0u);
  EXPECT_FALSE(indicator->getSpinner()->isVisible());
}

TEST_F(Widgets, IndicatorThatDoesNotHideStaysOnItsFrame) {
  ActivityIndicator* indicator = ActivityIndicator::create();
  ASSERT_NE(indicator, nullptr);
  indicator->setHidesWhenStopped(false);
  show(indicator);
  indicator->startAnimating();
  // One frame time moves the spinner from the first picture to the second, and stopping must leave
  // it there.
  Director::getInstance()->mainLoop(ActivityIndicator::kFrameSeconds);
  indicator->stopAnimating();
  EXPECT_TRUE(indicator->getSpinner()->isVisible());
  scene::SpriteFrame* second =
      scene::SpriteFrameCache::getInstance()->getSpriteFrameByName("ccactivityindicator_2.gif");
  EXPECT_TRUE(indicator->getSpinner()->isFrameDisplayed(second));
  // The position is set on the indicator but read from its spinner, which has to follow.
  indicator->setPosition(10, 20);
  EXPECT_EQ(indicator->getSpinner()->getPositionX(), 10);
}

TEST_F(Widgets, ButtonCaptionColourAndFit) {
  int taps = 0;
  auto tap = [&taps](scene::Ref*) { ++taps; };
  keys::AorBskin.set("A");
  MenuButton* button =
      MenuButton::create("button_default_0.png", "button_default_1.png", tap, "Play", 30);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getCaption()->getColor(), (scene::Color3B{177, 225, 235}));
  EXPECT_EQ(button->getCaption()->getLocalZOrder(), 1);
  EXPECT_EQ(button->getFontSize(), 30.0f);
  // Calls the callback directly, with no touch involved, so exactly one tap is counted.
  button->activate();
  EXPECT_EQ(taps, 1);

  keys::AorBskin.set("B");
  // The factor makes 30 into 45, and sixty wide letters do not fit the button at that size, so the
  // caption must end up smaller.
  keys::LargeFont.set(1.5f);
  const std::string longCaption(60, 'W');
  MenuButton* crowded =
      MenuButton::create("button_default_0.png", "button_default_1.png", tap, longCaption, 30);
  ASSERT_NE(crowded, nullptr);
  EXPECT_EQ(crowded->getCaption()->getColor(), (scene::Color3B{255, 255, 255}));
  EXPECT_LT(crowded->getFontSize(), 45.0f) << "shrunk from 30 x 1.5";
  // The extra unit allows for text widths that do not scale evenly with the font size.
  EXPECT_LE(crowded->getCaption()->getContentSize().width,
            crowded->getContentSize().width * MenuButton::kCaptionWidthShare + 1.0f);

  // A missing picture gives null and not a button without a face, so callers have to check the
  // result.
  EXPECT_EQ(MenuButton::create("no_such_picture.png", "", tap, "x", 10), nullptr);
}

TEST_F(Widgets, LinkItemIsUnderlined) {
  bool tapped = false;
  scene::Label* label =
      scene::Label::createWithTTF("quillfern.example", "fonts/Trajan Pro Regular.ttf", 20);
  ASSERT_NE(label, nullptr);
  // Coloured before the link is made, because the underline is expected to have the label's
  // colour.
  label->setColor({24, 38, 54});  // the dark text colour of the skin
  UnderlinedLinkItem* link =
      UnderlinedLinkItem::create(label, [&tapped](scene::Ref*) { tapped = true; });
  ASSERT_NE(link, nullptr);
  scene::LayerColor* bar = link->getUnderline();
  EXPECT_EQ(bar->getContentSize().height, 1.0f);
  EXPECT_EQ(bar->getContentSize().width, link->getContentSize().width);
  EXPECT_EQ(bar->getColor(), (scene::Color3B{24, 38, 54})) << "the text's own colour";
  EXPECT_EQ(bar->getOpacity(), 250);
  EXPECT_EQ(bar->getPositionX(), 0.0f);
  link->activate();
  EXPECT_TRUE(tapped);
  // Without a label there is nothing to underline, and create answers with null.
  EXPECT_EQ(UnderlinedLinkItem::create(nullptr, nullptr), nullptr);
}

TEST_F(Widgets, BackgroundTurnsOnlyOnLandscapeFrames) {
  keys::AorBskin.set("A");
  BackgroundLayer* portrait = BackgroundLayer::create();
  ASSERT_NE(portrait, nullptr);
  EXPECT_EQ(portrait->getTag(), 100);
  EXPECT_EQ(portrait->getBackground()->getRotation(), 0.0f);
  show(portrait);
  // The renderer's record shows that both pictures were really drawn, not merely loaded.
  EXPECT_FALSE(renderer.drawsOf("A_bg.png").empty());
  EXPECT_FALSE(renderer.drawsOf("banner_bg.png").empty());

  // Changed before the second layer is created, which then comes up turned by a quarter.
  useFrame(1280, 720);
  BackgroundLayer* landscape = BackgroundLayer::create();
  ASSERT_NE(landscape, nullptr);
  EXPECT_EQ(landscape->getBackground()->getRotation(), -90.0f);
  scene::Size visible = Director::getInstance()->getVisibleSize();
  // The bounding box takes the rotation into account, so its width is the picture's scaled height.
  // The half unit below absorbs rounding.
  scene::Rect box = landscape->getBackground()->getBoundingBox();
  EXPECT_GE(box.size.width + 0.5f, visible.width) << "covers the visible area";
  EXPECT_GE(box.size.height + 0.5f, visible.height);
}

// The scale is the larger of the two side ratios, so no gap is left. With the last argument true
// the picture's sides are swapped first.
TEST(BackgroundFit, CoverScale) {
  EXPECT_EQ(BackgroundLayer::coverScale({768, 1024}, {768, 1024}, false), 1.0f);
  // 768 / 384 and 1024 / 512 are both 2.
  EXPECT_EQ(BackgroundLayer::coverScale({384, 512}, {768, 1024}, false), 2.0f);
  EXPECT_EQ(BackgroundLayer::coverScale({768, 1024}, {1024, 768}, true), 1.0f);
  // Turned, the picture is 1024x768. The width needs 1365 / 1024, about 1.33, the height only 1,
  // and the larger one wins.
  EXPECT_EQ(BackgroundLayer::coverScale({768, 1024}, {1365, 768}, true), 1365.0f / 1024.0f);
}

}  // namespace
}  // namespace tarnwick
