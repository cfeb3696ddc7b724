// TouchTest.cpp: priorities, claiming, swallowing, menus, pop-ups and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/Scene.h"

namespace {

using scene::Touch;
using scene::Vec2;

// A receiver that logs every call and claims touches inside a box.
class ProbeLayer : public scene::Layer {
 public:
  // Priority and swallowing are set while touch is still off, and touch is enabled last. The layer
  // only borrows the log, so the vector has to outlive it. The two bools are independent: swallows
  // with claims false gives a receiver that turns down every touch.
  static ProbeLayer* create(std::vector<std::string>* log, const std::string& name, int priority,
                            bool swallows, bool claims = true) {
    auto* layer = scene::createAutoreleased<ProbeLayer>();
    layer->log_ = log;
    layer->name_ = name;
    layer->claims_ = claims;
    layer->setTouchPriority(priority);
    layer->setSwallowsTouches(swallows);
    layer->setTouchEnabled(true);
    return layer;
  }
  // The call is logged before the answer is given, so a receiver that declines still leaves a
  // "began" entry. The answer is claims_ wherever the touch lands; no position is tested.
  bool onTouchBegan(Touch* touch) override {
    lastTouch = touch;
    log_->push_back(name_ + ".began");
    return claims_;
  }
  void onTouchMoved(Touch*) override { log_->push_back(name_ + ".moved"); }
  void onTouchEnded(Touch*) override { log_->push_back(name_ + ".ended"); }
  void onTouchCancelled(Touch*) override { log_->push_back(name_ + ".cancelled"); }
  void onTouchesBegan(const std::vector<Touch*>&) override {
    log_->push_back(name_ + ".all.began");
  }
  void onTouchesEnded(const std::vector<Touch*>&) override {
    log_->push_back(name_ + ".all.ended");
  }
  void keyBackClicked() override { log_->push_back(name_ + ".back"); }

  Touch* lastTouch = nullptr;

 private:
  std::vector<std::string>* log_ = nullptr;
  std::string name_;
  bool claims_ = true;
};

// The probes of a test write to the one log_, so the expected vectors check the order between
// receivers as well as which calls each one got.
class TouchTest : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    scene_ = runEmptyScene();
    touches_ = director_->getTouchDispatcher();
  }
  void tap(const Vec2& at) {
    touches_->touchBegan(0, at);
    touches_->touchEnded(0, at);
  }
  scene::Scene* scene_ = nullptr;
  scene::TouchDispatcher* touches_ = nullptr;
  std::vector<std::string> log_;
};

// The layers are added in the opposite order to their priorities, so only sorting by priority can
// put "early" first. It claims and swallows, hence "late" sees neither the began nor the end.
TEST_F(TouchTest, LowerPriorityAsksFirstAndSwallowingStopsTheRest) {
  scene_->addChild(ProbeLayer::create(&log_, "late", 5, true));
  scene_->addChild(ProbeLayer::create(&log_, "early", -5, true));
  tap(Vec2(10, 10));
  EXPECT_EQ(log_, (std::vector<std::string>{"early.began", "early.ended"}));
}

TEST_F(TouchTest, DecliningPassesOnAndClaimantAloneGetsTheRest) {
  // The board layer's shape: a priority-0 receiver that declines, squares at priority 1.
  scene_->addChild(ProbeLayer::create(&log_, "board", 0, true, false));
  // "board" swallows but declines, and swallowing counts only for a receiver that claims, so the
  // touch goes on to "square". That one claims and swallows, so "other" at priority 2 is not
  // asked, and the move and the end go to "square" alone.
  scene_->addChild(ProbeLayer::create(&log_, "square", 1, true));
  scene_->addChild(ProbeLayer::create(&log_, "other", 2, true));
  touches_->touchBegan(0, Vec2(10, 10));
  touches_->touchMoved(0, Vec2(20, 10));
  touches_->touchEnded(0, Vec2(20, 10));
  EXPECT_EQ(log_, (std::vector<std::string>{"board.began", "square.began", "square.moved",
                                            "square.ended"}));
}

TEST_F(TouchTest, SharedTouchesAndStandardReceivers) {
  scene_->addChild(ProbeLayer::create(&log_, "sharing", 0, false));
  ProbeLayer* standard = ProbeLayer::create(&log_, "std", 0, false);
  standard->setTouchEnabled(false);
  standard->setTouchMode(scene::Layer::TouchMode::AllAtOnce);
  standard->setTouchEnabled(true);
  scene_->addChild(standard);
  tap(Vec2(1, 1));
  EXPECT_EQ(log_, (std::vector<std::string>{"sharing.began", "std.all.began", "sharing.ended",
                                            "std.all.ended"}));

  log_.clear();
  // "swallower" has priority 1, after "std" at 0, and still takes the touch from it: the
  // single-touch receivers are served before the all-at-once one. "sharing" claimed earlier
  // without swallowing, so it keeps its share.
  scene_->addChild(ProbeLayer::create(&log_, "swallower", 1, true));
  tap(Vec2(1, 1));
  EXPECT_EQ(log_, (std::vector<std::string>{"sharing.began", "swallower.began", "sharing.ended",
                                            "swallower.ended"}));
}

TEST_F(TouchTest, ClaimExclusivelyCancelsTheOthers) {
  // A scroll view over buttons: both hold the touch until the drag starts.
  ProbeLayer* scroller = ProbeLayer::create(&log_, "scroll", -200, false);
  scene_->addChild(scroller);
  scene_->addChild(ProbeLayer::create(&log_, "button", 0, true));
  touches_->touchBegan(0, Vec2(5, 5));
  touches_->touchMoved(0, Vec2(5, 40));
  ASSERT_NE(scroller->lastTouch, nullptr);
  // The touch kept from began names the one still in progress. After this call "button" gets a
  // cancelled instead of an end, so it can let go without acting, and the later move and end reach
  // only "scroll".
  touches_->claimExclusively(scroller->lastTouch, scroller);
  touches_->touchMoved(0, Vec2(5, 80));
  touches_->touchEnded(0, Vec2(5, 80));
  EXPECT_EQ(log_, (std::vector<std::string>{"scroll.began", "button.began", "scroll.moved",
                                            "button.moved", "button.cancelled", "scroll.moved",
                                            "scroll.ended"}));
}

TEST_F(TouchTest, RemovedReceiverGetsNoEnd) {
  ProbeLayer* first = ProbeLayer::create(&log_, "first", 0, false);
  scene_->addChild(first);
  scene_->addChild(ProbeLayer::create(&log_, "second", 1, false));
  touches_->touchBegan(0, Vec2());
  // Removal in mid-touch drops the claim silently: "first" gets neither an end nor a cancelled.
  // Neither probe swallows, so "second" holds the same touch and still gets its end.
  first->removeFromParent();
  touches_->touchEnded(0, Vec2());
  EXPECT_EQ(log_, (std::vector<std::string>{"first.began", "second.began", "second.ended"}));
}

class MenuTest : public TouchTest {
 protected:
  scene::MenuItem* button(const std::string& name, const Vec2& at, int tag) {
    scene::Sprite* normal = scene::Sprite::create(picture(name + "_0.png", 100, 40));
    scene::Sprite* pressed = scene::Sprite::create(picture(name + "_1.png", 100, 40));
    auto* item = scene::MenuItemSprite::create(normal, pressed, [this](scene::Ref* sender) {
      log_.push_back("pressed " + std::to_string(static_cast<scene::Node*>(sender)->getTag()));
    });
    item->setTag(tag);
    item->setPosition(at);
    return item;
  }
};

TEST_F(MenuTest, TapPressesSlideOffCancelsDisabledIgnores) {
  scene::MenuItem* play = button("play", Vec2(384, 600), 0);
  scene::MenuItem* info = button("info", Vec2(384, 400), 6);
  scene::Menu* menu = scene::Menu::create(play, info);
  menu->setPosition(Vec2());
  scene_->addChild(menu);

  tap(Vec2(384 + 49, 600 - 19));  // inside the 100 x 40 box around the centre
  EXPECT_EQ(log_, (std::vector<std::string>{"pressed 0"}));

  log_.clear();
  touches_->touchBegan(0, Vec2(384, 600));
  EXPECT_TRUE(play->isSelected());
  EXPECT_TRUE(static_cast<scene::MenuItemSprite*>(play)->getSelectedImage()->isVisible());
  touches_->touchMoved(0, Vec2(384, 400));  // slides onto the other button
  EXPECT_FALSE(play->isSelected());
  EXPECT_TRUE(info->isSelected());
  touches_->touchMoved(0, Vec2(10, 10));  // and off every button
  touches_->touchEnded(0, Vec2(10, 10));
  EXPECT_TRUE(log_.empty());

  // First one item is off, then the whole menu while "play" itself is still enabled, so both
  // switches are tried; the one assertion below covers both taps.
  info->setEnabled(false);
  tap(Vec2(384, 400));
  menu->setEnabled(false);
  tap(Vec2(384, 600));
  EXPECT_TRUE(log_.empty());
}

// Lower numbers are asked first: the pop-up's menu at kMenuPriority - 2, then the pop-up layer at
// - 1, then the screen's menu. A tap at y 600 misses the "ok" button, so the pop-up's menu
// declines and the layer swallows it. A tap at y 300 is claimed by that menu before the layer
// hears of it.
TEST_F(MenuTest, PopupSwallowsTouchesButItsOwnMenuWorks) {
  scene::Menu* screenMenu = scene::Menu::create(button("play", Vec2(384, 600), 0));
  screenMenu->setPosition(Vec2());
  scene_->addChild(screenMenu);
  // A pop-up: a layer below the menu priority that claims everything, and its own menu
  // asked before it.
  ProbeLayer* popup =
      ProbeLayer::create(&log_, "popup", scene::TouchDispatcher::kMenuPriority - 1, true);
  scene::Menu* popupMenu = scene::Menu::create(button("ok", Vec2(384, 300), 42));
  popupMenu->setPosition(Vec2());
  popupMenu->setTouchPriority(scene::TouchDispatcher::kMenuPriority - 2);
  popup->addChild(popupMenu);
  scene_->addChild(popup, 10);

  tap(Vec2(384, 600));  // the screen's button under the pop-up
  tap(Vec2(384, 300));  // the pop-up's button
  EXPECT_EQ(log_, (std::vector<std::string>{"popup.began", "popup.ended", "pressed 42"}));

  log_.clear();
  popup->removeFromParent();
  tap(Vec2(384, 600));
  EXPECT_EQ(log_, (std::vector<std::string>{"pressed 0"}));
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
  // Declared before the item because the callback captures it by reference; it is assigned before
  // the tap can run the callback.
  scene::Menu* menu = nullptr;
  auto* item = scene::MenuItemSprite::create(scene::Sprite::create(picture("x.png", 50, 50)),
                                             nullptr, [&](scene::Ref*) {
                                               // The lambda uses its captures again on the next
                                               // line, so the item and its callback must stay alive
                                               // until the call returns, even though the menu has
                                               // already left the scene.
                                               menu->removeFromParent();
                                               log_.push_back("gone");
                                             });
  item->setPosition(Vec2(100, 100));
  menu = scene::Menu::create(item);
  menu->setPosition(Vec2());
  scene_->addChild(menu);
  tap(Vec2(100, 100));
  EXPECT_EQ(log_, (std::vector<std::string>{"gone"}));
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(TouchTest, BackKeyGoesToRunningLayersNewestFirst) {
  ProbeLayer* screen = ProbeLayer::create(&log_, "screen", 0, true);
  screen->setBackKeyEnabled(true);
  scene_->addChild(screen);
  ProbeLayer* popup = ProbeLayer::create(&log_, "popup", 0, true);
  popup->setBackKeyEnabled(true);
  scene_->addChild(popup);
  // Both layers get the call: the newest is asked first but does not keep the key from "screen".
  director_->getBackKeyDispatcher()->dispatchBackKey();
  EXPECT_EQ(log_, (std::vector<std::string>{"popup.back", "screen.back"}));
  log_.clear();
  popup->removeFromParent();
  director_->getBackKeyDispatcher()->dispatchBackKey();
  EXPECT_EQ(log_, (std::vector<std::string>{"screen.back"}));
}

TEST_F(TouchTest, BackKeysFirstHandlerTakesItFromEveryLayer) {
  ProbeLayer* screen = ProbeLayer::create(&log_, "screen", 0, true);
  screen->setBackKeyEnabled(true);
  scene_->addChild(screen);
  scene::BackKeyDispatcher* keys = director_->getBackKeyDispatcher();
  bool take = true;
  // Returning true keeps the key from the layers; returning false lets it through. take is
  // captured by reference so that the one handler can be tried both ways.
  keys->setFirstHandler([this, &take] {
    log_.push_back("first");
    return take;
  });
  EXPECT_TRUE(keys->dispatchBackKey());
  EXPECT_EQ(log_, (std::vector<std::string>{"first"}));
  log_.clear();
  take = false;
  EXPECT_TRUE(keys->dispatchBackKey());
  EXPECT_EQ(log_, (std::vector<std::string>{"first", "screen.back"}));
  log_.clear();
  screen->removeFromParent();
  EXPECT_FALSE(keys->dispatchBackKey()) << "nobody took it: the host's back is the player's";
  // The dispatcher must not keep a handler that refers to the local take once this function
  // returns.
  keys->setFirstHandler(nullptr);
}

}  // namespace
