// DemoScene.cpp: generated pictures, the demo's layout and its animations.
#include "app/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "scene/Director.h"
#include "scene/InstantActions.h"
#include "scene/IntervalActions.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "scene/TextureCache.h"

namespace tarnwick {

namespace {

// Two textures are computed in memory, placed in a scene with labels and a button, and run as an
// application's first scene. Positions and several sizes in init come from the director's visible
// area, so the design resolution has to be set before the scene is created. The link between
// layout and input is board_: init fills it when the board sprite exists, and the button's
// callback turns that node, carrying the pieces with it.
constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;

// An 8 x 8 board of 32-pixel squares in the game's dark and light wood tones.
scene::Texture* boardTexture() {
  const int side = 256;
  std::vector<std::uint8_t> rgba(side * side * 4);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Integer division turns pixels into squares: pixel (40, 10) is in square (1, 0), sum 1,
      // dark; (40, 40) is in (1, 1), sum 2, light.
      bool light = ((x / 32) + (y / 32)) % 2 == 0;
      std::uint8_t* p = &rgba[(y * side + x) * 4];
      p[0] = light ? 236 : 125;
      p[1] = light ? 214 : 86;
      p[2] = light ? 172 : 52;
      p[3] = 255;
    }
  }
  return scene::TextureCache::getInstance()->addImageFromPixels("generated:board", rgba.data(),
                                                                side, side);
}

// A soft-edged disc, white so node colours tint it.
scene::Texture* discTexture() {
  const int side = 64;
  std::vector<std::uint8_t> rgba(side * side * 4);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // The half pixel measures from pixel centres, which keeps the disc symmetric: columns 31 and
      // 32 give -0.5 and 0.5.
      float dx = x + 0.5f - side / 2.0f, dy = y + 0.5f - side / 2.0f;
      float edge = side / 2.0f - std::sqrt(dx * dx + dy * dy);
      std::uint8_t* p = &rgba[(y * side + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // Alpha climbs by 128 for each pixel inside the radius of 32: 1 pixel in gives 128, 2 or
      // more give 255, outside gives 0. The clamp must come before the cast, because converting an
      // out-of-range float to a byte is undefined.
      p[3] = static_cast<std::uint8_t>(std::clamp(edge * 128.0f, 0.0f, 255.0f));
    }
  }
  return scene::TextureCache::getInstance()->addImageFromPixels("generated:disc", rgba.data(), side,
                                                                side);
}

}  // namespace

DemoScene* DemoScene::create() {
  return scene::createAutoreleased<DemoScene>();
}

bool DemoScene::init() {
  if (!Scene::init()) return false;
  scene::Director* director = scene::Director::getInstance();
  scene::Size visible = director->getVisibleSize();
  scene::Vec2 origin = director->getVisibleOrigin();
  scene::Vec2 centre = origin + scene::Vec2(visible.width / 2, visible.height / 2);

  addChild(scene::LayerColor::create(scene::Color4B(24, 38, 54, 255)), -10);

  if (scene::Sprite* board = scene::Sprite::createWithTexture(boardTexture())) {
    board->setPosition(centre + scene::Vec2(0, -60));
    // Fits the board to 80% of the visible width: 768 wide with a 256-point texture gives 614.4 /
    // 256 = 2.4. The pieces are children, so they scale along.
    board->setScale(visible.width * 0.8f / board->getContentSize().width);
    addChild(board, 0);
    board_ = board;
    // Pieces ride on the board: their positions are in board squares (32 points each).
    const scene::Color3B colors[] = {{250, 250, 245}, {30, 30, 30}};
    for (int i = 0; i < 4; ++i) {
      scene::Sprite* piece = scene::Sprite::createWithTexture(discTexture());
      if (!piece) continue;
      piece->setScale(0.42f);
      piece->setColor(colors[i % 2]);
      // The 16 centres a piece in its square. Pieces 0 to 3 get x = 16, 80, 144, 208; even ones
      // start at y = 48, odd ones at y = 208.
      piece->setPosition(scene::Vec2(16 + 32 * (i * 2), 16 + 32 * (i % 2 == 0 ? 1 : 6)));
      board->addChild(piece, 1);
      // A knight's path: one leg, then the other, and back again, forever.
      auto* path = scene::Sequence::create(
          scene::MoveBy::create(0.4f, scene::Vec2(0, i % 2 == 0 ? 64 : -64)),
          scene::MoveBy::create(0.3f, scene::Vec2(32, 0)), scene::DelayTime::create(0.3f),
          scene::MoveBy::create(0.7f, scene::Vec2(-32, i % 2 == 0 ? -64 : 64)));
      // The moves add up to zero, so repeating them causes no drift: piece 0 goes from (16, 48) to
      // (16, 112), (48, 112) and back.
      piece->runAction(scene::RepeatForever::create(path));
    }
  }

  // A gold band at half opacity across the top of the board.
  if (scene::LayerColor* band =
          scene::LayerColor::create(scene::Color4B(214, 170, 60, 128), visible.width, 120)) {
    band->setPosition(origin + scene::Vec2(0, visible.height * 0.62f));
    addChild(band, 2);
  }

  if (scene::Label* title =
          scene::Label::createWithTTF("Tarnwick", "fonts/TrajanProBold.ttf", 84)) {
    title->setPosition(centre + scene::Vec2(0, visible.height * 0.34f));
    title->setRotation(-8);
    title->setColor(scene::Color3B(177, 225, 235));
    addChild(title, 3);
  }
  if (scene::Label* note = scene::Label::createWithTTF(
          "A mate in two every day. Tap the button to spin the board.",
          "fonts/Trajan Pro Regular.ttf", 30, scene::Size(visible.width * 0.8f, 0),
          scene::TextAlignment::Center)) {
    note->setPosition(origin + scene::Vec2(visible.width / 2, visible.height * 0.68f));
    addChild(note, 3);
  }

  if (scene::Sprite* sun = scene::Sprite::createWithTexture(discTexture())) {
    sun->setColor(scene::Color3B(240, 120, 60));
    sun->setPosition(origin + scene::Vec2(visible.width * 0.85f, visible.height * 0.9f));
    // Ending at scale 1.0 lets each 1.6 s round start where the last one stopped, without a jump.
    sun->runAction(scene::RepeatForever::create(scene::Sequence::create(
        scene::ScaleTo::create(0.8f, 1.3f), scene::ScaleTo::create(0.8f, 1.0f))));
    addChild(sun, 1);
  }

  auto* caption = scene::Label::createWithTTF("Spin", "fonts/TrajanProBold.ttf", 44);
  // Without a caption there is no button, yet init still succeeds and the rest of the scene is
  // shown.
  if (caption) {
    auto* button = scene::MenuItemLabel::create(
        caption, [this](scene::Ref* sender) { spinBtnCallback(sender); });
    button->setPosition(origin + scene::Vec2(visible.width / 2, visible.height * 0.08f));
    scene::Menu* menu = scene::Menu::create(button);
    menu->setPosition(scene::Vec2());
    addChild(menu, 4);
  }
  return true;
}

void DemoScene::spinBtnCallback(scene::Ref*) {
  // A tap during a spin is ignored, so turns never overlap. The pieces' endless actions run on
  // their own nodes and do not count here.
  if (!board_ || board_->getNumberOfRunningActions() > 0) return;
  board_->runAction(scene::EaseInOut(scene::RotateBy::create(1.0f, 360), 2.0f));
}

bool DemoApplication::applicationDidFinishLaunching() {
  scene::Director* director = scene::Director::getInstance();
  // This precedes DemoScene::create because init reads the visible size and origin while it builds
  // the layout.
  director->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                    scene::ResolutionPolicy::FixedHeight);
  director->setAnimationInterval(1.0 / 60.0);
  DemoScene* demo = DemoScene::create();
  if (!demo) return false;
  director->runWithScene(demo);
  return true;
}

void DemoApplication::applicationScreenSizeChanged(int width, int height) {
  scene::Director* director = scene::Director::getInstance();
  director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
  // Applied again after the new frame size, since the policy derives the visible width from it: a
  // 1080 x 1920 frame keeps height 1024 and shows 576 across.
  director->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                    scene::ResolutionPolicy::FixedHeight);
}

}  // namespace tarnwick
