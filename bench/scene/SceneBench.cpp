// SceneBench.cpp: frames per second of the 2D layer: 500 sprites with running actions,
// drawn by the headless SDL backend, and the same tree on the recording renderer (the node
// tree's own cost without rasterising).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sdl/SdlRenderer.h"
#include "scene/Director.h"
#include "scene/InstantActions.h"
#include "scene/IntervalActions.h"
#include "scene/Layer.h"
#include "scene/RecordingRenderer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/TextureCache.h"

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
        sprite->runAction(scene::RepeatForever::create(scene::Sequence::create(
            scene::MoveBy::create(0.5f, scene::Vec2(20, 0)), scene::MoveBy::create(0.5f, scene::Vec2(-20, 0)))));
        break;
      case 1:
        sprite->runAction(scene::RepeatForever::create(scene::RotateBy::create(1.0f, 90)));
        break;
      default:
        sprite->runAction(scene::RepeatForever::create(
            scene::Sequence::create(scene::FadeTo::create(0.4f, 80), scene::FadeTo::create(0.4f, 255))));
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
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
  state.counters["nodes"] = kNodes;
  director->reset();
  director->setRenderer(nullptr);
}

void BM_HeadlessSdlFrame500Nodes(benchmark::State& state) {
  std::unique_ptr<platform::SdlRenderer> renderer = platform::SdlRenderer::createOffscreen(768, 1024);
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

}  // namespace

BENCHMARK_MAIN();
