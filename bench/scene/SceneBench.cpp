// SceneBench.cpp: frames per second of the 2D layer: 500 sprites with running actions,
// drawn by the headless SDL backend, and the same tree on the recording renderer (the node
// tree's own cost without rasterising); then the game's own pictures at 1536x2048: the main
// menu's, the puzzle grid's unlock clock (stencil-clipped wedges) and the grid's rows of tiles
// while they scroll, painted every frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/SdlRenderer.h"
#include "scene/ClippingNode.h"
#include "scene/Director.h"
#include "scene/FileUtils.h"
#include "scene/InstantActions.h"
#include "scene/IntervalActions.h"
#include "scene/Layer.h"
#include "scene/RecordingRenderer.h"
#include "scene/Scene.h"
#include "scene/ScrollView.h"
#include "scene/Sprite.h"
#include "scene/TextureCache.h"
#include "scene/WedgeSprite.h"

namespace {

constexpr int kNodes = 500;
constexpr float kFrame = 1.0f / 60.0f;

// 500 nodes: a background, then sprites in a grid, each moving, turning or fading forever,
// half of them under a parent that itself rotates (nested transforms).
scene::Scene* buildScene() {
  std::vector<std::uint8_t> rgba(32 * 32 * 4, 255);
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = static_cast<std::uint8_t>(i % 255);
  scene::Texture* texture =
      scene::TextureCache::getInstance()->addImageFromPixels("bench:tile", rgba.data(), 32, 32);
  scene::Scene* root = scene::Scene::create();
  root->addChild(scene::LayerColor::create(scene::Color4B(24, 38, 54, 255)));
  scene::Node* group = scene::Node::create();
  group->setPosition(384, 512);
  group->runAction(scene::RepeatForever::create(scene::RotateBy::create(4.0f, 360)));
  root->addChild(group);
  int made = 3;  // scene, background, group
  for (int i = 0; made < kNodes; ++i, ++made) {
    scene::Sprite* sprite = scene::Sprite::createWithTexture(texture);
    float x = static_cast<float>((i % 20) * 38 + 20), y = static_cast<float>((i / 20) * 40 + 20);
    scene::Node* parent = i % 2 == 0 ? root : group;
    sprite->setPosition(i % 2 == 0 ? scene::Vec2(x, y) : scene::Vec2(x - 384, y - 512));
    switch (i % 3) {
      case 0:
        sprite->runAction(scene::RepeatForever::create(
            scene::Sequence::create(scene::MoveBy::create(0.5f, scene::Vec2(20, 0)),
                                    scene::MoveBy::create(0.5f, scene::Vec2(-20, 0)))));
        break;
      case 1:
        sprite->runAction(scene::RepeatForever::create(scene::RotateBy::create(1.0f, 90)));
        break;
      default:
        sprite->runAction(scene::RepeatForever::create(scene::Sequence::create(
            scene::FadeTo::create(0.4f, 80), scene::FadeTo::create(0.4f, 255))));
        break;
    }
    parent->addChild(sprite);
  }
  return root;
}

void runFrames(benchmark::State& state, scene::Renderer& renderer) {
  scene::Director* director = scene::Director::getInstance();
  director->reset();
  director->setRenderer(&renderer);
  director->setFrameSize(768, 1024);
  director->setDesignResolutionSize(768, 1024, scene::ResolutionPolicy::ShowAll);
  director->runWithScene(buildScene());
  director->mainLoop(kFrame);
  for (auto _ : state) director->mainLoop(kFrame);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["nodes"] = kNodes;
  director->reset();
  director->setRenderer(nullptr);
}

void BM_HeadlessSdlFrame500Nodes(benchmark::State& state) {
  std::unique_ptr<platform::SdlRenderer> renderer =
      platform::SdlRenderer::createOffscreen(768, 1024);
  if (!renderer) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  runFrames(state, *renderer);
}
BENCHMARK(BM_HeadlessSdlFrame500Nodes)->Unit(benchmark::kMillisecond);

void BM_RecordedFrame500Nodes(benchmark::State& state) {
  scene::RecordingRenderer renderer;
  runFrames(state, renderer);
}
BENCHMARK(BM_RecordedFrame500Nodes)->Unit(benchmark::kMicrosecond);

// The built picture set at 1536x2048 (the build's resources), or empty when it is not there.
std::string pictureFolder() {
#ifdef TARNWICK_BENCH_PICTURES
  std::error_code ignored;
  if (std::filesystem::is_directory(TARNWICK_BENCH_PICTURES, ignored))
    return TARNWICK_BENCH_PICTURES;
#endif
  return "";
}

// A 1536x2048 offscreen frame painting every frame, with the picture folder as resource root;
// arg 0 treats opaque pictures as SDL loads them (blended, hiding nothing: the drawing before
// opaque copies), arg 1 copies them in the frame's layout.
std::unique_ptr<platform::SdlRenderer> pictureRenderer(benchmark::State& state) {
  const std::string folder = pictureFolder();
  if (folder.empty()) {
    state.SkipWithError("no built picture set");
    return nullptr;
  }
  auto renderer = platform::SdlRenderer::createOffscreen(1536, 2048);
  if (!renderer) {
    state.SkipWithError("no offscreen renderer");
    return nullptr;
  }
  renderer->setPaintEveryFrame(true);
  renderer->setOpaqueCopies(state.range(0) != 0);
  scene::FileUtils::getInstance()->setDefaultResourceRootPath(folder);
  scene::Director* director = scene::Director::getInstance();
  director->reset();
  director->setRenderer(renderer.get());
  director->setFrameSize(1536, 2048);
  director->setDesignResolutionSize(1536, 2048, scene::ResolutionPolicy::ShowAll);
  return renderer;
}

void runPictureFrames(benchmark::State& state, scene::Scene* scene) {
  scene::Director* director = scene::Director::getInstance();
  director->runWithScene(scene);
  director->mainLoop(kFrame);
  for (auto _ : state) director->mainLoop(kFrame);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  director->reset();
  director->setRenderer(nullptr);
}

scene::Sprite* placed(scene::Node* parent, const std::string& picture, float x, float y) {
  scene::Sprite* sprite = scene::Sprite::create(picture);
  if (sprite) {
    sprite->setPosition(x, y);
    parent->addChild(sprite);
  }
  return sprite;
}

// The main menu's pictures where the menu puts them: the full-screen background, the banner,
// five menu buttons and the coin button, one button sliding so that every frame changes.
void BM_MainMenuPictures1536x2048(benchmark::State& state) {
  auto renderer = pictureRenderer(state);
  if (!renderer) return;
  scene::Scene* root = scene::Scene::create();
  placed(root, "A_bg.png", 768, 1024);
  placed(root, "banner_bg.png", 768, 48);
  for (int i = 1; i <= 5; ++i) {
    scene::Sprite* button =
        placed(root, "A_bmenu" + std::to_string(i) + "_0.png", 768, 1400 - 220 * i);
    if (button && i == 3) {
      button->runAction(scene::RepeatForever::create(
          scene::Sequence::create(scene::MoveBy::create(0.5f, scene::Vec2(40, 0)),
                                  scene::MoveBy::create(0.5f, scene::Vec2(-40, 0)))));
    }
  }
  placed(root, "A_button_coin_0.png", 1400, 1900);
  runPictureFrames(state, root);
}
BENCHMARK(BM_MainMenuPictures1536x2048)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The grid's clock: the background and a locked tile with fourteen wedges of the open tile's
// picture, as the grid draws the first locked day 14 hours into the day. Arg 0: each wedge the
// tile's picture clipped by the turned wedge mask (a stencil), over blended pictures; arg 1:
// each wedge a textured fan, over opaque copies.
void BM_GridClockPictures1536x2048(benchmark::State& state) {
  auto renderer = pictureRenderer(state);
  if (!renderer) return;
  scene::Scene* root = scene::Scene::create();
  placed(root, "A_bg.png", 768, 1024);
  scene::Sprite* tile = placed(root, "icon_level_locked.png", 768, 1024);
  if (tile) {
    const scene::Size size = tile->getContentSize();
    for (int k = 0; k < 14; ++k) {
      scene::Node* wedge = nullptr;
      if (state.range(0) == 0) {
        scene::Sprite* mask = scene::Sprite::create("icon_level_mask.png");
        scene::Sprite* face = scene::Sprite::create("icon_level.png");
        if (!mask || !face) break;
        mask->setRotation(15.0f * static_cast<float>(k));
        auto* clipped = scene::ClippingNode::create(mask);
        clipped->setAlphaThreshold(0.0f);
        clipped->addChild(face);
        wedge = clipped;
      } else {
        scene::WedgeSprite* fan = scene::WedgeSprite::create("icon_level.png");
        if (!fan) break;
        fan->setWedge(15.0f * static_cast<float>(k), 15.0f, fan->getContentSize().height / 2);
        wedge = fan;
      }
      wedge->setPosition(size.width / 2, size.height / 2);
      tile->addChild(wedge);
    }
    tile->runAction(scene::RepeatForever::create(
        scene::Sequence::create(scene::MoveBy::create(0.5f, scene::Vec2(0, 60)),
                                scene::MoveBy::create(0.5f, scene::Vec2(0, -60)))));
  }
  runPictureFrames(state, root);
}
BENCHMARK(BM_GridClockPictures1536x2048)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The grid's rows: the background and, in a scroll view's clip, six rows of four tiles (each a
// translucent touch area under the tile picture at 0.997 of its size, with the lock on it), the
// rows moving every frame as while scrolling; opaque pictures copied, as the game draws them.
void BM_GridRowsPictures1536x2048(benchmark::State& state) {
  auto renderer = pictureRenderer(state);
  if (!renderer) return;
  scene::Scene* root = scene::Scene::create();
  placed(root, "A_bg.png", 768, 1024);
  scene::ScrollView* view = scene::ScrollView::create(scene::Size(1536, 1700));
  view->setPosition(0, 100);
  root->addChild(view);
  scene::Node* rows = scene::Node::create();
  view->getContainer()->addChild(rows);
  const float side = 359.0f;
  for (int row = 0; row < 6; ++row) {
    for (int k = 0; k < 4; ++k) {
      const float x = 20.0f + static_cast<float>(k) * (side + 20.0f);
      const float y = static_cast<float>(row) * (side + 20.0f);
      auto* area = scene::LayerColor::create(scene::Color4B(0, 0, 0, 60), side, side);
      area->setPosition(x, y);
      rows->addChild(area);
      scene::Sprite* tile = scene::Sprite::create("icon_level_locked.png");
      if (!tile) continue;
      tile->setAnchorPoint(scene::Vec2(0, 0));
      tile->setPosition(x, y);
      tile->setScale(side / tile->getContentSize().width);
      rows->addChild(tile);
      placed(tile, "icon_lock.png", tile->getContentSize().width / 2,
             tile->getContentSize().height / 2);
    }
  }
  rows->runAction(scene::RepeatForever::create(
      scene::Sequence::create(scene::MoveBy::create(0.5f, scene::Vec2(0, 61.3f)),
                              scene::MoveBy::create(0.5f, scene::Vec2(0, -61.3f)))));
  runPictureFrames(state, root);
}
BENCHMARK(BM_GridRowsPictures1536x2048)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
