// NodeTest.cpp: transforms and space conversion, child order, cascading, lifetimes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "scene/AutoreleasePool.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/TextureCache.h"

namespace {

using scene::Node;
using scene::Rect;
using scene::Size;
using scene::Vec2;

void expectNear(const Vec2& actual, const Vec2& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Records lifecycle hooks and its own destruction into a shared log.
class LoggingNode : public Node {
 public:
  static LoggingNode* create(std::vector<std::string>* log, const std::string& name) {
    auto* node = scene::createAutoreleased<LoggingNode>();
    node->log_ = log;
    node->setName(name);
    return node;
  }
  ~LoggingNode() override {
    if (log_) log_->push_back(getName() + ".deleted");
  }
  void onEnter() override {
    Node::onEnter();
    log_->push_back(getName() + ".enter");
  }
  void onExit() override {
    log_->push_back(getName() + ".exit");
    Node::onExit();
  }
  void drawSelf(scene::RenderContext&) override { log_->push_back(getName() + ".draw"); }

 private:
  std::vector<std::string>* log_ = nullptr;
};

class NodeTest : public scenetest::SceneTest {
 protected:
  // A member, not a local: nodes still in the autorelease pool log into it at tear-down.
  std::vector<std::string> log;
};

TEST_F(NodeTest, TransformHonoursAnchorScaleAndClockwiseRotation) {
  Node* parent = Node::create();
  parent->setPosition(100, 200);
  parent->setScale(2.0f);
  Node* child = Node::create();
  child->setContentSize(Size(40, 20));
  child->setAnchorPoint(Vec2(0.5f, 0.5f));
  child->setPosition(10, 0);
  child->setRotation(90);  // clockwise: the child's +x axis points down on screen
  parent->addChild(child);

  // The child's anchor (its centre) sits at its position.
  expectNear(child->convertToWorldSpace(Vec2(20, 10)), Vec2(120, 200));
  // One point right of the centre in the child goes one point down, doubled by the parent.
  expectNear(child->convertToWorldSpace(Vec2(21, 10)), Vec2(120, 198));
  expectNear(child->convertToNodeSpace(Vec2(120, 198)), Vec2(21, 10));
  expectNear(child->convertToNodeSpaceAR(Vec2(120, 200)), Vec2(0, 0));

  // Rotated a quarter, the 40 x 20 box is 20 x 40 in the parent's space.
  Rect box = child->getBoundingBox();
  EXPECT_NEAR(box.size.width, 20, 1e-3f);
  EXPECT_NEAR(box.size.height, 40, 1e-3f);
  EXPECT_NEAR(box.getMidX(), 10, 1e-3f);
}

TEST_F(NodeTest, LayersIgnoreAnchorForPosition) {
  scene::Layer* layer = scene::Layer::create();
  layer->setPosition(50, 60);
  EXPECT_EQ(layer->getContentSize(), Size(768, 1024));
  expectNear(layer->convertToWorldSpace(Vec2()), Vec2(50, 60));
  // Scaling a layer still happens around its anchor (the centre).
  layer->setPosition(0, 0);
  layer->setScale(0.5f);
  expectNear(layer->convertToWorldSpace(Vec2()), Vec2(192, 256));
}

TEST_F(NodeTest, ChildrenSortByZOrderThenArrival) {
  Node* root = Node::create();
  root->addChild(LoggingNode::create(&log, "b"), 1);
  root->addChild(LoggingNode::create(&log, "back"), -1);
  root->addChild(LoggingNode::create(&log, "a"), 0);
  root->addChild(LoggingNode::create(&log, "c"), 1);
  root->visit(renderer_, scene::AffineTransform::identity(), 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"back.draw", "a.draw", "b.draw", "c.draw"}));

  log.clear();
  root->reorderChild(root->getChildByName("b"), 1);  // re-entering z 1 puts it after c
  root->visit(renderer_, scene::AffineTransform::identity(), 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"back.draw", "a.draw", "c.draw", "b.draw"}));
}

TEST_F(NodeTest, InvisibleSubtreeIsNotDrawn) {
  Node* root = Node::create();
  Node* hidden = LoggingNode::create(&log, "hidden");
  hidden->addChild(LoggingNode::create(&log, "inner"));
  hidden->setVisible(false);
  root->addChild(hidden);
  root->visit(renderer_, scene::AffineTransform::identity(), 1.0f);
  EXPECT_TRUE(log.empty());
}

TEST_F(NodeTest, OpacityCascadesOnlyWhereEnabled) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  parent->setOpacity(128);
  child->setOpacity(128);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  parent->setCascadeOpacityEnabled(true);
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  parent->setCascadeColorEnabled(true);
  parent->setColor(scene::Color3B(255, 0, 0));
  child->setColor(scene::Color3B(128, 255, 255));
  EXPECT_EQ(child->getDisplayedColor(), scene::Color3B(128, 0, 0));
}

TEST_F(NodeTest, ParentKeepsChildrenAliveAndReleasesThem) {
  Node* parent = LoggingNode::create(&log, "parent");
  parent->retain();
  Node* child = LoggingNode::create(&log, "child");
  parent->addChild(child);
  scene::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(child->getReferenceCount(), 1u);
  EXPECT_TRUE(log.empty());

  parent->removeChild(child);
  EXPECT_EQ(log, (std::vector<std::string>{"child.deleted"}));
  parent->addChild(LoggingNode::create(&log, "second"));
  scene::AutoreleasePool::getInstance()->clear();
  parent->release();
  EXPECT_EQ(log, (std::vector<std::string>{"child.deleted", "parent.deleted", "second.deleted"}));
}

TEST_F(NodeTest, AddingToRunningParentEntersAndRemovalExits) {
  scene::Scene* running = runEmptyScene();
  Node* child = LoggingNode::create(&log, "child");
  child->addChild(LoggingNode::create(&log, "grandchild"));
  running->addChild(child);
  EXPECT_TRUE(child->isRunning());
  EXPECT_EQ(log, (std::vector<std::string>{"grandchild.enter", "child.enter"}));
  log.clear();
  child->removeFromParent();
  EXPECT_EQ(log, (std::vector<std::string>{"child.exit", "grandchild.exit"}));
}

TEST_F(NodeTest, SpriteFromMissingFileIsNullAndSizeFollowsScaleFactor) {
  EXPECT_EQ(scene::Sprite::create("missing.png"), nullptr);
  std::string name = picture("board.png", 200, 100);
  scene::Sprite* sprite = scene::Sprite::create(name);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(200, 100));
  director_->setContentScaleFactor(2.0f);
  scene::Sprite* retina = scene::Sprite::create(name);
  ASSERT_NE(retina, nullptr);
  EXPECT_EQ(retina->getContentSize(), Size(100, 50));
}

TEST_F(NodeTest, LabelSizeFollowsTextWrappingAndBox) {
  // The recording renderer's model: 0.5 x size per character, 1.25 x size per line.
  scene::Label* label = scene::Label::createWithTTF("Mate in two", "fonts/TrajanProBold.ttf", 20);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getContentSize(), Size(110, 25));
  label->setWidth(60);  // "Mate in" and "two" no longer fit one line of 60
  EXPECT_EQ(label->getContentSize().width, 60);
  EXPECT_EQ(label->getContentSize().height, 50);
  ASSERT_FALSE(renderer_.textRequests().empty());
  EXPECT_EQ(renderer_.textRequests().back().wrapWidth, 60);
  label->setString("");
  EXPECT_EQ(label->getContentSize(), Size(60, 0));

  // On a frame of two pixels to the design point the text is rasterised at twice the size,
  // same points, whatever picture set is in use.
  director_->setFrameSize(1536, 2048);
  director_->setDesignResolutionSize(768, 1024, scene::ResolutionPolicy::FixedHeight);
  scene::Label* sharp = scene::Label::createWithTTF("ab", "fonts/TrajanProBold.ttf", 20);
  EXPECT_EQ(renderer_.textRequests().back().pixelSize, 40);
  EXPECT_EQ(sharp->getContentSize(), Size(20, 25));
  // A window made smaller rasterises it again at the pixels it now covers.
  director_->setFrameSize(384, 512);
  sharp->onDesignSizeChanged(Size(768, 1024));
  EXPECT_EQ(renderer_.textRequests().back().pixelSize, 10);
  EXPECT_EQ(sharp->getRasterDensity(), 0.5f);
  EXPECT_EQ(sharp->getContentSize(), Size(20, 25));
}

// The pieces a wrapping renderer may not split, as the lines of a label break: between words,
// between two CJK characters, but never before closing punctuation or after an opening one.
TEST(LabelLineBreaking, PiecesKeepPunctuationWithItsCharacter) {
  struct Case {
    std::u32string text;
    std::vector<std::u32string> pieces;
  };
  const Case cases[] = {
      {U"Mate in two", {U"Mate", U" ", U"in", U" ", U"two"}},
      {U"变更しますか？", {U"变", U"更", U"し", U"ま", U"す", U"か？"}},
      {U"開けますか？少し", {U"開", U"け", U"ま", U"す", U"か？", U"少", U"し"}},
      {U"はい。「星」です！", {U"は", U"い。", U"「星」", U"で", U"す！"}},
      {U"ちょっと", {U"ちょっ", U"と"}},
      {U"コイン：10個", {U"コ", U"イ", U"ン：", U"10", U"個"}},
      {U"1800から、", {U"1800", U"か", U"ら、"}},
      {U"게임 평가?", {U"게", U"임", U" ", U"평", U"가?"}},
      {U"(b3)", {U"(b3)"}},
      {U"？", {U"？"}},
  };
  for (const Case& c : cases) {
    std::vector<std::u32string> pieces;
    for (std::size_t i = 0; i < c.text.size();) {
      const std::size_t end = scene::Label::unbreakableEnd(c.text, i);
      ASSERT_GT(end, i);
      pieces.push_back(c.text.substr(i, end - i));
      i = end;
    }
    EXPECT_EQ(pieces, c.pieces) << pieces.size();
  }
}

TEST_F(NodeTest, TextureCacheSharesAndPrunes) {
  auto* cache = scene::TextureCache::getInstance();
  std::string name = picture("bg.png", 64, 32);
  scene::Texture* first = cache->addImage(name);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache->addImage(root_.string() + "/bg.png"), first);  // same file, same texture
  EXPECT_EQ(cache->addImage("missing.png"), nullptr);
  EXPECT_EQ(cache->getTextureCount(), 1u);

  scene::Sprite* user = scene::Sprite::create(name);
  user->retain();
  scene::AutoreleasePool::getInstance()->clear();
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->getTextureCount(), 1u);  // the sprite still shows it
  user->release();
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->getTextureCount(), 0u);
  EXPECT_EQ(renderer_.liveTextureCount(), 0u);  // and the renderer let it go
}

}  // namespace
