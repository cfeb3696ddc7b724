// WidgetTest.cpp: sprite sheets and frame animation, clipping, scroll and table views, the
// on/off switch.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "scene/Animate.h"
#include "scene/ClippingNode.h"
#include "scene/ControlSwitch.h"
#include "scene/IntervalActions.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/Scene.h"
#include "scene/SpriteBatchNode.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TableView.h"

namespace {

using scene::Size;
using scene::Vec2;

class WidgetTest : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    scene_ = runEmptyScene();
    touches_ = director_->getTouchDispatcher();
  }
  void writeFile(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next call reads the file.
    std::ofstream(root_ / name) << text;
  }
  scene::Scene* scene_ = nullptr;
  scene::TouchDispatcher* touches_ = nullptr;
};

// The sheet holds a plain frame, a rotated and trimmed one (32 x 16 packed, 40 x 20 in the source)
// and one whose rectangle cannot be read.
const char* const kSheet = R"(<plist><dict>
<key>frames</key><dict>
  <key>spin_1.gif</key><dict><key>frame</key><string>{{0,0},{32,16}}</string>
    <key>offset</key><string>{0,0}</string><key>rotated</key><false/>
    <key>sourceSize</key><string>{32,16}</string></dict>
  <key>spin_2.gif</key><dict><key>frame</key><string>{{32,0},{32,16}}</string>
    <key>offset</key><string>{2,-1}</string><key>rotated</key><true/>
    <key>sourceSize</key><string>{40,20}</string></dict>
  <key>broken.gif</key><dict><key>frame</key><string>nonsense</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
  <key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";

TEST_F(WidgetTest, SpriteSheetFramesAndFrameAnimation) {
  picture("sheet.png", 64, 64);
  writeFile("sheet.plist", kSheet);
  auto* frames = scene::SpriteFrameCache::getInstance();
  // Two of the three entries count: the one with the unreadable rectangle is skipped without
  // spoiling the others. A missing file adds 0.
  EXPECT_EQ(frames->addSpriteFramesWithFile("sheet.plist"), 2);
  EXPECT_EQ(frames->addSpriteFramesWithFile("missing.plist"), 0);
  scene::SpriteFrame* second = frames->getSpriteFrameByName("spin_2.gif");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->isRotated());
  EXPECT_EQ(second->getOriginalSizeInPixels(), Size(40, 20));
  EXPECT_EQ(frames->getSpriteFrameByName("broken.gif"), nullptr);

  scene::SpriteBatchNode* batch = scene::SpriteBatchNode::create("sheet.png");
  ASSERT_NE(batch, nullptr);
  scene::Sprite* spinner = scene::Sprite::createWithSpriteFrameName("spin_1.gif");
  ASSERT_NE(spinner, nullptr);
  batch->addChild(spinner);
  scene_->addChild(batch);

  auto* animation = scene::Animation::createWithSpriteFrames(
      {frames->getSpriteFrameByName("spin_1.gif"), second}, 0.1f);
  // Two frames of 0.1 s make a loop of 0.2 s. At 60 steps a second, step 6 switches to the second
  // frame and step 12 goes back to the first.
  spinner->runAction(scene::RepeatForever::create(scene::Animate::create(animation)));
  step(5);  // 0.083 s: still the first frame
  EXPECT_FALSE(spinner->isFrameDisplayed(second));
  step(1);  // 0.1 s: the second
  EXPECT_TRUE(spinner->isFrameDisplayed(second));
  EXPECT_EQ(spinner->getContentSize(), Size(40, 20));  // the untrimmed size
  step(6);                                             // 0.2 s: round again
  EXPECT_FALSE(spinner->isFrameDisplayed(second));
}

TEST_F(WidgetTest, ClippingNodeDrawsStencilThenClippedChildren) {
  scene::Sprite* mask = scene::Sprite::create(picture("mask.png", 10, 10));
  auto* clip = scene::ClippingNode::create(mask);
  clip->setAlphaThreshold(0.0f);
  clip->addChild(scene::Sprite::create(picture("content.png", 20, 20)));
  scene_->addChild(clip);
  // The stencil runs with the clipping node: its actions advance.
  mask->runAction(scene::RotateBy::create(1.0f, 15));
  // Sixty steps are one second, the full duration of the turn, so the angle should have reached
  // 15.
  step(60);
  EXPECT_NEAR(mask->getRotation(), 15, 1e-3f);
  const auto& draws = renderer_.draws();
  // The count is for one frame: one draw for the mask and one for the content. The order matters,
  // since the stencil has to be filled before the content can be tested against it.
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_TRUE(draws[0].intoStencil);
  EXPECT_EQ(renderer_.textureInfo(draws[0].texture)->source.find("mask.png") != std::string::npos,
            true);
  EXPECT_FALSE(draws[1].intoStencil);
  EXPECT_EQ(draws[1].clipDepth, 1);
}

// A list of `count` rows of 50 points.
class Rows : public scene::TableViewDataSource, public scene::TableViewDelegate {
 public:
  // count is read afresh at each call, so a test can change it and then call reloadData.
  std::ptrdiff_t numberOfCellsInTableView(scene::TableView*) override { return count; }
  Size cellSizeForTable(scene::TableView*) override { return Size(300, 50); }
  scene::TableViewCell* tableCellAtIndex(scene::TableView* table, std::ptrdiff_t idx) override {
    // A used cell is preferred; null means that none is free and a new one has to be made. The
    // cell goes back without content or index, so the table is what gives it the index that
    // tableCellTouched reads.
    scene::TableViewCell* cell = table->dequeueCell();
    if (cell) {
      ++reused;
    } else {
      cell = scene::TableViewCell::create();
      ++made;
    }
    return cell;
  }
  void scrollViewDidScroll(scene::ScrollView*) override { ++scrolls; }
  void tableCellTouched(scene::TableView*, scene::TableViewCell* cell) override {
    touched = cell->getIdx();
  }
  std::ptrdiff_t count = 100;
  int made = 0, reused = 0, scrolls = 0;
  std::ptrdiff_t touched = -1;
};

TEST_F(WidgetTest, TableViewShowsTheTopFirstAndReusesCells) {
  Rows rows;
  scene::TableView* table = scene::TableView::create(&rows, Size(300, 200));
  table->setTableDelegate(&rows);
  table->setPosition(Vec2(0, 100));
  scene_->addChild(table);
  table->reloadData();
  // 100 rows of 50 make 5000 points. The offset places the container's bottom, so showing its top
  // in a view of 200 takes 200 - 5000 = -4800. Four rows, 0 to 3, fill the view.
  EXPECT_EQ(table->getContainerSize(), Size(300, 5000));
  EXPECT_EQ(table->getContentOffset(), Vec2(0, -4800));  // the top in view
  EXPECT_NE(table->cellAtIndex(0), nullptr);
  EXPECT_NE(table->cellAtIndex(3), nullptr);
  EXPECT_EQ(table->cellAtIndex(4), nullptr);
  EXPECT_EQ(rows.made, 4);

  // Raising the offset by 500 moves on ten rows, so rows 10 to 13 are in view. The old four cells
  // must be given back before new ones are asked for, or made would go past 4.
  table->setContentOffset(Vec2(0, -4800 + 500), false);  // ten rows further down
  EXPECT_EQ(table->cellAtIndex(0), nullptr);
  EXPECT_NE(table->cellAtIndex(10), nullptr);
  EXPECT_EQ(rows.made, 4);
  EXPECT_EQ(rows.reused, 4);
  EXPECT_GE(rows.scrolls, 2);

  // Row 10 is the top row now: a tap at the view's top edge region hits it.
  touches_->touchBegan(0, Vec2(150, 290));
  touches_->touchEnded(0, Vec2(150, 290));
  EXPECT_EQ(rows.touched, 10);

  // Two rows make 100 points in a view of 200, so there is nothing to scroll and the smallest
  // offset is 0, not 200 - 100 = 100.
  rows.count = 2;
  table->reloadData();
  EXPECT_EQ(table->getVisibleCellCount(), 2u);
  EXPECT_EQ(table->getMinContainerOffset(), Vec2(0, 0));  // shorter than the view
  // The two rows stand at the view's top, not at its bottom.
  const scene::Rect first = table->cellAtIndex(0)->getBoundingBoxInWorld();
  const scene::Rect view = table->getBoundingBoxInWorld();
  EXPECT_EQ(first.getMaxY(), view.origin.y + 200);
  EXPECT_GT(first.getMinY(), table->cellAtIndex(1)->getBoundingBoxInWorld().getMinY());
}

TEST_F(WidgetTest, DragInScrollViewCancelsTheButtonUnderTheFinger) {
  Rows rows;
  scene::TableView* table = scene::TableView::create(&rows, Size(300, 200));
  table->setTableDelegate(&rows);
  scene_->addChild(table);
  table->reloadData();
  int presses = 0;
  auto* item = scene::MenuItemSprite::create(scene::Sprite::create(picture("tile.png", 100, 100)),
                                             nullptr, [&](scene::Ref*) { ++presses; });
  // The button spans x 100 to 200 and y 50 to 150, over a table that fills 300 x 200 from the
  // origin, so both are under the same finger.
  item->setPosition(Vec2(150, 100));
  scene::Menu* menu = scene::Menu::create(item);
  menu->setPosition(Vec2());
  scene_->addChild(menu);

  // A tap presses the button.
  touches_->touchBegan(0, Vec2(150, 100));
  touches_->touchEnded(0, Vec2(150, 100));
  EXPECT_EQ(presses, 1);

  // A drag scrolls and the button is released without a press.
  Vec2 before = table->getContentOffset();
  touches_->touchBegan(0, Vec2(150, 100));
  // The list starts at its lowest offset, -4800, so a finger moving up raises the offset and
  // scrolls within the limits. Once the scroll has started, the button lets go while the finger is
  // still down.
  touches_->touchMoved(0, Vec2(150, 130));
  touches_->touchMoved(0, Vec2(150, 160));
  EXPECT_FALSE(item->isSelected());
  touches_->touchEnded(0, Vec2(150, 160));
  EXPECT_EQ(presses, 1);
  EXPECT_GT(table->getContentOffset().y, before.y);
  // 120 steps are two seconds. Only the range from -4800 to 0 is checked, because where the glide
  // stops depends on its speed.
  step(120);  // glides, then settles inside the limits
  EXPECT_LE(table->getContentOffset().y, 0.0f);
  EXPECT_GE(table->getContentOffset().y, table->getMinContainerOffset().y);
}

TEST_F(WidgetTest, ScrollViewSpringsBackFromBeyondItsLimits) {
  scene::ScrollView* view = scene::ScrollView::create(Size(100, 100));
  // A container of 400 points in a view of 100 may sit between 100 - 400 = -300 and 0.
  view->setContainerSize(Size(100, 400));
  scene_->addChild(view);
  view->setContentOffset(Vec2(0, 50), false);  // bounceable: allowed past the top for now
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 50));
  // The drag goes further past the limit; after letting go, the view returns, and one second is
  // enough to land exactly on 0.
  touches_->touchBegan(0, Vec2(50, 50));
  touches_->touchMoved(0, Vec2(50, 70));
  touches_->touchEnded(0, Vec2(50, 70));
  step(60);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
  view->setBounceable(false);
  // Without bouncing the offset is held to the limits at once, so -1000 becomes -300 with no step
  // in between.
  view->setContentOffset(Vec2(0, -1000), false);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
}

class SwitchTest : public WidgetTest {
 protected:
  scene::ControlSwitch* makeSwitch() {
    auto* control =
        scene::ControlSwitch::create(scene::Sprite::create(picture("slider_bg.png", 100, 40)),
                                     scene::Sprite::create(picture("slider_bg_left.png", 100, 40)),
                                     scene::Sprite::create(picture("slider_bg_right.png", 100, 40)),
                                     scene::Sprite::create(picture("slider_handle.png", 40, 40)));
    control->setPosition(Vec2(200, 200));
    control->setValueChangedCallback(
        [this](scene::ControlSwitch* s) { changes.push_back(s->isOn()); });
    scene_->addChild(control);
    return control;
  }
  std::vector<bool> changes;
};

TEST_F(SwitchTest, TapTogglesDragSnapsDisabledIgnores) {
  scene::ControlSwitch* control = makeSwitch();
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(control->isOn());
  touches_->touchBegan(0, Vec2(200, 200));
  touches_->touchEnded(0, Vec2(200, 200));
  EXPECT_FALSE(control->isOn());
  // The thumb slides to its new place after a tap, and a quarter of a second is enough for it to
  // arrive at 0, the off end.
  step(15);
  EXPECT_FLOAT_EQ(control->getThumbPosition(), 0.0f);

  // Dragging 30 points right from off leaves the thumb short of the middle: it snaps back.
  touches_->touchBegan(0, Vec2(190, 200));
  touches_->touchMoved(0, Vec2(220, 200));
  // 30 points of drag move the thumb by 0.3, so 100 points span the whole way from 0, off, to 1,
  // on. Let go short of the middle, the switch stays off and reports nothing: changes gets entries
  // from the first tap and the next drag only.
  EXPECT_NEAR(control->getThumbPosition(), 0.3f, 1e-3f);
  touches_->touchEnded(0, Vec2(220, 200));
  EXPECT_FALSE(control->isOn());
  // Dragging 70 points takes it over: on.
  touches_->touchBegan(0, Vec2(160, 200));
  // 70 points give 0.7, past the middle, so letting go settles on.
  touches_->touchMoved(0, Vec2(230, 200));
  touches_->touchEnded(0, Vec2(230, 200));
  EXPECT_TRUE(control->isOn());
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));

  // Disabling blocks the finger only: the tap changes nothing, while setOn below still works.
  control->setEnabled(false);
  touches_->touchBegan(0, Vec2(200, 200));
  touches_->touchEnded(0, Vec2(200, 200));
  EXPECT_TRUE(control->isOn());
  control->setOn(false);  // a program change still reports
  EXPECT_EQ(changes, (std::vector<bool>{false, true, false}));
  control->setOn(false);  // no change, no report
  EXPECT_EQ(changes.size(), 3u);
}

// The caption showing is on the free side: inside the mask and clear of the thumb, both ways.
TEST_F(SwitchTest, CaptionsSitBesideTheThumb) {
  auto caption = [](const char* text) {
    return scene::Label::createWithTTF(text, "fonts/TrajanProBold.ttf", 12);
  };
  scene::Label* on = caption("Arcade");  // 36 points wide in the recording renderer's model
  scene::Label* off = caption("Puzzle");
  scene::Sprite* thumb = scene::Sprite::create(picture("slider_handle.png", 40, 40));
  auto* control = scene::ControlSwitch::create(
      scene::Sprite::create(picture("slider_bg.png", 100, 40)),
      scene::Sprite::create(picture("slider_bg_left.png", 100, 40)),
      scene::Sprite::create(picture("slider_bg_right.png", 100, 40)), thumb, on, off);
  ASSERT_NE(control, nullptr);
  control->setPosition(Vec2(200, 200));
  scene_->addChild(control);
  // The mask is 100 points wide and the thumb 40, which leaves 60, enough for a caption of 36.
  // When on, the thumb is at the right and the caption to its left; off is the mirror image. No
  // step follows setOn, so both have to be in place when it returns.
  for (bool state : {true, false}) {
    SCOPED_TRACE(state);
    control->setOn(state);
    const scene::Rect mask = control->getBoundingBoxInWorld();
    const scene::Rect knob = thumb->getBoundingBoxInWorld();
    const scene::Rect text = (state ? on : off)->getBoundingBoxInWorld();
    EXPECT_GE(text.getMinX(), mask.getMinX());
    EXPECT_LE(text.getMaxX(), mask.getMaxX());
    if (state) {
      EXPECT_LE(text.getMaxX(), knob.getMinX());
    } else {
      EXPECT_GE(text.getMinX(), knob.getMaxX());
    }
  }
}

// One missing picture is enough for create to return null, so a caller has to check before use.
TEST_F(SwitchTest, MissingPictureGivesNoSwitch) {
  EXPECT_EQ(scene::ControlSwitch::create(scene::Sprite::create("none.png"),
                                         scene::Sprite::create(picture("a.png", 4, 4)),
                                         scene::Sprite::create(picture("b.png", 4, 4)),
                                         scene::Sprite::create(picture("c.png", 4, 4))),
            nullptr);
}

}  // namespace
