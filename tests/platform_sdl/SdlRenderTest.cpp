// SdlRenderTest.cpp: headless SDL frames read back pixel by pixel, PNG round trips, text
// with fallback glyphs, and the desktop runner's options and screenshot.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/DesktopRunner.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"
#include "scene/Application.h"
#include "scene/ClippingNode.h"
#include "scene/Director.h"
#include "scene/FileUtils.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/ScrollView.h"
#include "scene/Sprite.h"
#include "scene/TextureCache.h"
#include "scene/WedgeSprite.h"

namespace fs = std::filesystem;

namespace {

using scene::Color4B;
using scene::Vec2;

// Writes a PNG of the given size, filling each rectangle with its colour in turn.
void writeFilledPng(const fs::path& path, int width, int height,
                    std::initializer_list<std::pair<SDL_Rect, Color4B>> fills) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  for (const auto& [rect, c] : fills) {
    SDL_FillRect(surface, &rect, SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a));
  }
  fs::create_directories(path.parent_path());
  EXPECT_EQ(IMG_SavePNG(surface, path.string().c_str()), 0);
  SDL_FreeSurface(surface);
}

// Writes a PNG whose left half is red and right half blue (opaque), so orientation shows.
void writeTwoColourPng(const fs::path& path, int width, int height) {
  int w = width / 2;
  writeFilledPng(path, width, height,
                 {{{0, 0, w, height}, Color4B(255, 0, 0, 255)},
                  {{w, 0, width - w, height}, Color4B(0, 0, 255, 255)}});
}

// Writes a PNG with four coloured quarters: red top left, green top right, blue bottom left,
// white bottom right, so any shift or mirroring of the texture mapping shows in a corner.
void writeQuartersPng(const fs::path& path, int width, int height) {
  int w = width / 2, h = height / 2;
  writeFilledPng(path, width, height,
                 {{{0, 0, w, h}, Color4B(255, 0, 0, 255)},
                  {{w, 0, width - w, h}, Color4B(0, 255, 0, 255)},
                  {{0, h, w, height - h}, Color4B(0, 0, 255, 255)},
                  {{w, h, width - w, height - h}, Color4B(255, 255, 255, 255)}});
}

// A PNG file read back: its size and the colour of one pixel (x from the left, y from the top).
struct PngProbe {
  bool loaded = false;
  int width = 0, height = 0;
  Color4B pixel;
};

PngProbe probePng(const fs::path& path, int x, int y) {
  PngProbe probe;
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (loaded == nullptr) return probe;
  probe.width = loaded->w;
  probe.height = loaded->h;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr || x < 0 || y < 0 || x >= rgba->w || y >= rgba->h) {
    SDL_FreeSurface(rgba);
    return probe;
  }
  const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
  probe.pixel = Color4B(p[0], p[1], p[2], p[3]);
  probe.loaded = true;
  SDL_FreeSurface(rgba);
  return probe;
}

class SdlRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    root_ = fs::temp_directory_path() / ("sdl_render_" + std::to_string(seed()));
    fs::create_directories(root_);
    savedRoot_ = scene::FileUtils::getInstance()->getDefaultResourceRootPath();
    scene::FileUtils::getInstance()->setDefaultResourceRootPath(root_.string());
    director_ = scene::Director::getInstance();
    director_->reset();
    renderer_ = platform::SdlRenderer::createOffscreen(200, 100);
    ASSERT_NE(renderer_, nullptr);
    renderer_->setKeepFrames(true);
    director_->setRenderer(renderer_.get());
    director_->setFrameSize(200, 100);
    director_->setDesignResolutionSize(200, 100, scene::ResolutionPolicy::ShowAll);
  }
  void TearDown() override {
    director_->reset();
    director_->setRenderer(nullptr);
    renderer_.reset();
    scene::FileUtils::getInstance()->setDefaultResourceRootPath(savedRoot_);
    fs::remove_all(root_);
  }
  // Runs a new empty scene for one frame and returns it; the test adds its nodes afterwards.
  scene::Scene* stage() {
    scene::Scene* s = scene::Scene::create();
    director_->runWithScene(s);
    director_->mainLoop(1.0f / 60);
    return s;
  }
  void frame() { director_->mainLoop(1.0f / 60); }
  // Pixel in frame coordinates with y counted from the bottom, like the design space here.
  Color4B at(int x, int yFromBottom) { return renderer_->pixelAt(x, 99 - yFromBottom); }

  fs::path root_;
  std::string savedRoot_;
  scene::Director* director_ = nullptr;
  std::unique_ptr<platform::SdlRenderer> renderer_;
};

void expectColor(const Color4B& actual, int r, int g, int b, int tolerance = 2) {
  EXPECT_NEAR(actual.r, r, tolerance);
  EXPECT_NEAR(actual.g, g, tolerance);
  EXPECT_NEAR(actual.b, b, tolerance);
}

TEST_F(SdlRenderTest, HalfOpaqueColourLayerBlendsOverTheClearColour) {
  scene::Scene* s = stage();
  director_->setClearColor(Color4B(0, 0, 0, 255));
  auto* white = scene::LayerColor::create(Color4B(255, 255, 255, 255), 100, 100);
  s->addChild(white);
  auto* green = scene::LayerColor::create(Color4B(0, 255, 0, 128), 50, 50);
  green->setPosition(Vec2(25, 25));
  s->addChild(green);
  frame();
  expectColor(at(10, 10), 255, 255, 255);
  expectColor(at(50, 50), 127, 255, 127, 3);  // half green over white
  expectColor(at(150, 50), 0, 0, 0);          // outside both layers
  // Exactly the 50 x 50 pixels it covers, first and last rows and columns included.
  for (int edge : {25, 74}) {
    expectColor(at(edge, 50), 127, 255, 127, 3);
    expectColor(at(50, edge), 127, 255, 127, 3);
  }
  for (int outside : {24, 75}) {
    expectColor(at(outside, 50), 255, 255, 255);
    expectColor(at(50, outside), 255, 255, 255);
  }
}

// A colour layer at a fractional place covers the whole pixels its corners fall in (the right
// and top edges left out), as SDL's triangle filler drew it, and two layers of one size but
// different colours each keep their own colour.
TEST_F(SdlRenderTest, TranslucentColourLayersCoverTheirPixelsInTheirOwnColours) {
  scene::Scene* s = stage();
  director_->setClearColor(Color4B(255, 255, 255, 255));
  auto* dark = scene::LayerColor::create(Color4B(0, 0, 0, 60), 20.5f, 20.5f);
  dark->setPosition(Vec2(10.5f, 20.25f));  // pixels x 10..30, rows 21..40 from the bottom
  s->addChild(dark);
  auto* red = scene::LayerColor::create(Color4B(255, 0, 0, 60), 20.5f, 20.5f);
  red->setPosition(Vec2(100.5f, 20.25f));
  s->addChild(red);
  for (int pass = 0; pass < 2; ++pass) {  // the second frame draws what the first one kept
    if (pass == 1) dark->setPositionX(10.75f);
    frame();
    for (int x : {10, 30}) {
      for (int y : {21, 40}) {
        expectColor(at(x, y), 195, 195, 195);
        expectColor(at(x + 90, y), 255, 195, 195);
      }
    }
    for (auto [x, y] :
         {std::pair{9, 30}, std::pair{31, 30}, std::pair{20, 20}, std::pair{20, 41}}) {
      expectColor(at(x, y), 255, 255, 255, 0);
      expectColor(at(x + 90, y), 255, 255, 255, 0);
    }
  }
}

// A translucent rectangle under a picture with a transparent rim shows through the rim only;
// the picture's opaque middle hides it, and a faded picture or one drawn before the rectangle
// hides nothing, wherever the picture is drawn (here scaled, inside a scroll view's clip).
TEST_F(SdlRenderTest, RectanglesUnderAPictureShowThroughItsTransparentPartsOnly) {
  writeFilledPng(root_ / "tile.png", 40, 40, {{{4, 4, 32, 32}, Color4B(255, 0, 0, 255)}});
  scene::Scene* s = stage();
  director_->setClearColor(Color4B(255, 255, 255, 255));
  scene::ScrollView* view = scene::ScrollView::create(scene::Size(200, 100));
  s->addChild(view);
  scene::Node* content = view->getContainer();
  auto* under = scene::LayerColor::create(Color4B(0, 0, 0, 128), 40, 40);
  under->setPosition(Vec2(20, 20));
  content->addChild(under);
  scene::Sprite* cover = scene::Sprite::create("tile.png");
  ASSERT_NE(cover, nullptr);
  cover->setPosition(Vec2(40, 40));
  cover->setScale(0.9f);  // 36 x 36, its red middle 28.8 x 28.8
  content->addChild(cover);
  scene::Sprite* before = scene::Sprite::create("tile.png");
  before->setPosition(Vec2(140, 40));
  content->addChild(before);
  auto* over = scene::LayerColor::create(Color4B(0, 0, 0, 128), 40, 40);
  over->setPosition(Vec2(120, 20));
  content->addChild(over);
  frame();
  expectColor(at(21, 21), 127, 127, 127);  // the rectangle beside the picture
  expectColor(at(23, 40), 127, 127, 127);  // under the picture's transparent rim
  expectColor(at(40, 40), 255, 0, 0);      // under its opaque middle
  expectColor(at(29, 51), 255, 0, 0);
  expectColor(at(140, 40), 127, 0, 0);  // a rectangle drawn over the picture
  expectColor(at(122, 40), 127, 127, 127);

  cover->setOpacity(128);
  frame();
  expectColor(at(40, 40), 191, 64, 64, 3);  // half red over the darkened white
  expectColor(at(23, 40), 127, 127, 127);
}

TEST_F(SdlRenderTest, RotatedSpriteLandsWhereTheTransformSays) {
  writeTwoColourPng(root_ / "pic.png", 40, 20);
  scene::Scene* s = stage();
  scene::Sprite* sprite = scene::Sprite::create("pic.png");
  ASSERT_NE(sprite, nullptr);
  sprite->setPosition(Vec2(100, 50));
  s->addChild(sprite);
  frame();
  // Unrotated: red on the left of the centre, blue on the right.
  expectColor(at(90, 50), 255, 0, 0);
  expectColor(at(110, 50), 0, 0, 255);

  sprite->setRotation(90);  // clockwise: the left half now points up
  frame();
  expectColor(at(100, 60), 255, 0, 0);
  expectColor(at(100, 40), 0, 0, 255);
  expectColor(at(86, 50), 0, 0, 0);  // the box is now 20 wide: x = 86 is outside

  sprite->setFlippedX(true);
  frame();
  expectColor(at(100, 60), 0, 0, 255);
}

// A large picture scaled over the whole frame is one quad of two triangles; each quarter must
// land in its own corner (the software rasteriser once shifted the second triangle's mapping).
TEST_F(SdlRenderTest, LargeScaledPictureKeepsEveryQuarterInItsCorner) {
  // A phone-sized frame: the fault showed only on large quads.
  const int width = 768, height = 1024;
  ASSERT_TRUE(renderer_->resizeOffscreen(width, height));
  director_->setFrameSize(width, height);
  director_->setDesignResolutionSize(width, height, scene::ResolutionPolicy::ShowAll);
  auto pixel = [&](int x, int yFromBottom) {
    return renderer_->pixelAt(x, height - 1 - yFromBottom);
  };
  writeQuartersPng(root_ / "big.png", 768, 1024);
  scene::Scene* s = stage();
  scene::Sprite* sprite = scene::Sprite::create("big.png");
  ASSERT_NE(sprite, nullptr);
  sprite->setPosition(Vec2(width / 2.0f, height / 2.0f));
  s->addChild(sprite);
  frame();
  struct Probe {
    int x, y, r, g, b;
  } probes[] = {{5, 1018, 255, 0, 0},    {762, 1018, 0, 255, 0},    {5, 5, 0, 0, 255},
                {762, 5, 255, 255, 255}, {300, 900, 255, 0, 0},     {700, 600, 0, 255, 0},
                {100, 400, 0, 0, 255},   {500, 300, 255, 255, 255}, {420, 700, 0, 255, 0},
                {600, 900, 0, 255, 0}};
  for (const Probe& p : probes) {
    SCOPED_TRACE("pixel " + std::to_string(p.x) + "," + std::to_string(p.y));
    expectColor(pixel(p.x, p.y), p.r, p.g, p.b);
  }
  // Turned by 30 degrees and mirrored, the quarters follow the transform.
  sprite->setPosition(Vec2(100, 100));
  sprite->setScale(0.1f);  // about 77 x 102 points
  sprite->setRotation(30);
  sprite->setFlippedY(true);
  frame();
  // The sprite's own axes on screen (y up): x turned 30 degrees clockwise, y perpendicular.
  auto sample = [&](float localX, float localY) {
    const float c = std::cos(30 * M_PI / 180), sn = std::sin(30 * M_PI / 180);
    return pixel(static_cast<int>(100 + localX * c + localY * sn),
                 static_cast<int>(100 - localX * sn + localY * c));
  };
  expectColor(sample(-18, 25), 0, 0, 255);  // flipped: the bottom-left quarter is on top
  expectColor(sample(18, 25), 255, 255, 255);
  expectColor(sample(-18, -25), 255, 0, 0);
  expectColor(sample(18, -25), 0, 255, 0);
}

// A framed picture (a board: a see-through margin, a half-transparent rim, an opaque inside)
// is drawn as an unblended inside and a blended border; every part must land where the whole
// picture would, at its own size, stretched, and from the copy kept at the stretched size.
TEST_F(SdlRenderTest, FramedPictureShowsItsRimOverTheBackgroundAndItsInsideWhole) {
  const int width = 768, height = 1024;
  ASSERT_TRUE(renderer_->resizeOffscreen(width, height));
  director_->setFrameSize(width, height);
  director_->setDesignResolutionSize(width, height, scene::ResolutionPolicy::ShowAll);
  auto pixel = [&](int x, int yFromTop) { return renderer_->pixelAt(x, yFromTop); };
  const int side = 600, margin = 10, rim = 30, half = side / 2;
  writeFilledPng(root_ / "framed.png", side, side,
                 {{{margin, margin, side - 2 * margin, side - 2 * margin}, Color4B(0, 0, 255, 128)},
                  {{rim, rim, half - rim, half - rim}, Color4B(255, 0, 0, 255)},
                  {{half, rim, half - rim, half - rim}, Color4B(0, 255, 0, 255)},
                  {{rim, half, half - rim, half - rim}, Color4B(255, 255, 0, 255)},
                  {{half, half, half - rim, half - rim}, Color4B(255, 255, 255, 255)}});
  scene::Scene* s = stage();
  director_->setClearColor(Color4B(0, 0, 0, 255));
  scene::Sprite* sprite = scene::Sprite::create("framed.png");
  ASSERT_NE(sprite, nullptr);
  sprite->setAnchorPoint(Vec2(0, 1));
  sprite->setPosition(Vec2(20, height - 30.0f));  // the picture's top left at pixel (20, 30)
  s->addChild(sprite);
  // Points of the picture (its own pixels from the top left) and what they show.
  struct Probe {
    int x, y, r, g, b;
  } probes[] = {{3, 3, 0, 0, 0},
                {side - 4, side - 4, 0, 0, 0},
                {margin + 5, half, 0, 0, 128},
                {half, margin + 5, 0, 0, 128},
                {side - margin - 5, half, 0, 0, 128},
                {half, side - margin - 5, 0, 0, 128},
                {rim + 3, rim + 3, 255, 0, 0},
                {side - rim - 3, rim + 3, 0, 255, 0},
                {rim + 3, side - rim - 3, 255, 255, 0},
                {side - rim - 3, side - rim - 3, 255, 255, 255},
                {half - 20, half - 20, 255, 0, 0},
                {half + 20, half + 20, 255, 255, 255}};
  renderer_->setPaintEveryFrame(true);  // as a moving frame is
  for (float scale : {1.0f, 1.2f}) {
    sprite->setScale(scale);
    // Stretched, the first frame stretches the picture, the next ones draw the kept copy.
    for (int repeat = 0; repeat < (scale == 1.0f ? 1 : 3); ++repeat) {
      frame();
      for (const Probe& p : probes) {
        SCOPED_TRACE("scale " + std::to_string(scale) + ", frame " + std::to_string(repeat) +
                     ", point " + std::to_string(p.x) + "," + std::to_string(p.y));
        expectColor(pixel(20 + static_cast<int>(p.x * scale), 30 + static_cast<int>(p.y * scale)),
                    p.r, p.g, p.b, 3);
      }
    }
  }
}

TEST_F(SdlRenderTest, FramePngRoundTrip) {
  scene::Scene* s = stage();
  auto* layer = scene::LayerColor::create(Color4B(10, 200, 30, 255), 200, 100);
  s->addChild(layer);
  frame();
  fs::path shot = root_ / "frame.png";
  ASSERT_TRUE(renderer_->saveLastFrame(shot.string()));
  PngProbe png = probePng(shot, 100, 50);
  ASSERT_TRUE(png.loaded);
  EXPECT_EQ(png.width, 200);
  EXPECT_EQ(png.height, 100);
  EXPECT_EQ(png.pixel.r, 10);
  EXPECT_EQ(png.pixel.g, 200);
  EXPECT_EQ(png.pixel.b, 30);
}

// A turn of the device: the frame takes the turned size and keeps its textures; growing past
// the first frame's longer side would need a new renderer, which live textures forbid.
TEST_F(SdlRenderTest, TurnedFrameKeepsItsTexturesAndIsDrawnWhole) {
  writeTwoColourPng(root_ / "pic.png", 20, 20);
  scene::Scene* s = stage();
  scene::Sprite* sprite = scene::Sprite::create("pic.png");
  ASSERT_NE(sprite, nullptr);
  ASSERT_TRUE(renderer_->resizeOffscreen(100, 200));
  EXPECT_FALSE(renderer_->resizeOffscreen(300, 300));
  EXPECT_EQ(renderer_->outputWidth(), 100);
  EXPECT_EQ(renderer_->outputHeight(), 200);
  director_->setFrameSize(100, 200);
  director_->setDesignResolutionSize(100, 200, scene::ResolutionPolicy::ShowAll);
  s->addChild(scene::LayerColor::create(Color4B(0, 0, 255, 255), 100, 200));
  sprite->setPosition(Vec2(50, 20));
  s->addChild(sprite);
  frame();
  fs::path shot = root_ / "turned.png";
  ASSERT_TRUE(renderer_->saveLastFrame(shot.string()));
  PngProbe png = probePng(shot, 99, 0);
  ASSERT_TRUE(png.loaded);
  EXPECT_EQ(png.width, 100);
  EXPECT_EQ(png.height, 200);
  expectColor(png.pixel, 0, 0, 255);
  // Rows from the top: the sprite's left half sits 20 points above the bottom edge.
  expectColor(renderer_->pixelAt(45, 180), 255, 0, 0);
  expectColor(renderer_->pixelAt(55, 180), 0, 0, 255);
}

TEST_F(SdlRenderTest, TexturesAreReleasedWithTheirLastUser) {
  writeTwoColourPng(root_ / "pic.png", 8, 8);
  scene::Scene* s = stage();
  scene::Sprite* sprite = scene::Sprite::create("pic.png");
  s->addChild(sprite);
  frame();
  EXPECT_EQ(renderer_->liveTextureCount(), 1u);
  sprite->removeFromParent();
  scene::TextureCache::getInstance()->removeUnusedTextures();
  EXPECT_EQ(renderer_->liveTextureCount(), 0u);
}

// Pictures warmed on the worker: every one becomes a texture with its own pixels, however far
// the worker is ahead of the game thread, and one asked for before its turn is made at once.
TEST_F(SdlRenderTest, WarmedPicturesAreAllMadeAndDrawTheirOwnPixels) {
  scene::Scene* s = stage();
  std::vector<std::string> names;
  for (int i = 0; i < 7; ++i) {
    names.push_back("warm" + std::to_string(i) + ".png");
    writeTwoColourPng(root_ / names.back(), 16 + 2 * i, 8);
  }
  scene::TextureCache* cache = scene::TextureCache::getInstance();
  cache->preloadInBackground(names);
  scene::Sprite* early = scene::Sprite::create(names.back());
  ASSERT_NE(early, nullptr);
  cache->finishPreloading();
  for (int i = 0; i < 7; ++i) {
    scene::Texture* texture = cache->getTextureForKey(names[i]);
    ASSERT_NE(texture, nullptr) << names[i];
    EXPECT_EQ(texture->getPixelSize().width, 16 + 2 * i) << names[i];
  }
  early->setPosition(Vec2(100, 50));  // 28 x 8: red from x = 86, blue from x = 100
  s->addChild(early);
  frame();
  expectColor(at(90, 50), 255, 0, 0);
  expectColor(at(110, 50), 0, 0, 255);
}

// A PNG whose left half is opaque white and right half fully transparent.
void writeHalfMaskPng(const fs::path& path, int width, int height) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
  SDL_Rect left{0, 0, width / 2, height};
  SDL_FillRect(surface, &left, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
  ASSERT_EQ(IMG_SavePNG(surface, path.string().c_str()), 0);
  SDL_FreeSurface(surface);
}

TEST_F(SdlRenderTest, StencilShowsContentOnlyWhereTheMaskIsOpaque) {
  writeHalfMaskPng(root_ / "mask.png", 100, 100);
  scene::Scene* s = stage();
  for (bool inverted : {false, true}) {
    SCOPED_TRACE(inverted);
    s->removeAllChildren();
    scene::Sprite* mask = scene::Sprite::create("mask.png");
    ASSERT_NE(mask, nullptr);
    mask->setPosition(Vec2(50, 50));
    auto* clip = scene::ClippingNode::create(mask);
    clip->setAlphaThreshold(0.0f);
    clip->setInverted(inverted);
    clip->addChild(scene::LayerColor::create(Color4B(0, 255, 0, 255), 100, 100));
    s->addChild(clip);
    frame();
    Color4B left = at(20, 50), right = at(80, 50);
    expectColor(inverted ? right : left, 0, 255, 0);
    expectColor(inverted ? left : right, 0, 0, 0);
    expectColor(at(150, 50), 0, 0, 0);  // outside the content
  }
}

TEST_F(SdlRenderTest, UnchangedFramesAreNotPaintedAndTheScreenshotStaysCurrent) {
  writeTwoColourPng(root_ / "two.png", 40, 40);
  scene::Scene* s = stage();
  scene::Sprite* sprite = scene::Sprite::create("two.png");
  ASSERT_NE(sprite, nullptr);
  sprite->setPosition(Vec2(50, 50));
  s->addChild(sprite);
  frame();
  EXPECT_TRUE(renderer_->lastFramePainted());
  EXPECT_EQ(renderer_->lastFrameDrawCount(), 1u);
  frame();
  EXPECT_FALSE(renderer_->lastFramePainted()) << "nothing changed";
  expectColor(at(40, 50), 255, 0, 0);  // the kept frame still shows the picture

  // A change is painted, and so is the next frame after the window's picture was lost.
  sprite->setPosition(Vec2(120, 50));
  frame();
  EXPECT_TRUE(renderer_->lastFramePainted());
  expectColor(at(40, 50), 0, 0, 0);
  expectColor(at(110, 50), 255, 0, 0);
  renderer_->invalidate();
  frame();
  EXPECT_TRUE(renderer_->lastFramePainted());

  // A screenshot asked for after unpainted frames still reads the current picture.
  renderer_->setKeepFrames(false);
  sprite->setPosition(Vec2(60, 50));
  frame();
  frame();
  EXPECT_FALSE(renderer_->lastFramePainted());
  renderer_->setKeepFrames(true);
  frame();
  expectColor(at(50, 50), 255, 0, 0);
  expectColor(at(70, 50), 0, 0, 255);
  expectColor(at(110, 50), 0, 0, 0);
}

TEST_F(SdlRenderTest, HiddenAndTransparentQuadsAreLeftOutWithoutChangingThePicture) {
  writeTwoColourPng(root_ / "cover.png", 100, 60);
  scene::Scene* s = stage();
  // Under the opaque cover: a quad wholly hidden, and one that shows past its edge.
  auto* hidden = scene::LayerColor::create(Color4B(0, 255, 0, 255), 20, 20);
  hidden->setPosition(Vec2(5, 25));
  s->addChild(hidden);
  auto* peeking = scene::LayerColor::create(Color4B(255, 255, 0, 255), 20, 20);
  peeking->setPosition(Vec2(90, 30));
  s->addChild(peeking);
  s->addChild(scene::LayerColor::create(Color4B(255, 255, 255, 0), 200, 100));  // transparent
  scene::Sprite* cover = scene::Sprite::create("cover.png");
  ASSERT_NE(cover, nullptr);
  cover->setPosition(Vec2(50, 50));
  s->addChild(cover);
  frame();
  EXPECT_EQ(renderer_->lastFrameDrawCount(), 2u) << "the peeking quad and the cover";
  expectColor(at(10, 30), 255, 0, 0);     // the cover over the hidden quad
  expectColor(at(105, 40), 255, 255, 0);  // the part of the peeking quad beside the cover

  // Faded, the cover lets the quads under it through and hides nothing.
  cover->setOpacity(128);
  frame();
  EXPECT_EQ(renderer_->lastFrameDrawCount(), 3u);
  expectColor(at(10, 30), 128, 128, 0, 3);
}

// A frame wholly covered by an opaque picture is not cleared first; one it no longer covers
// must be, or the last frame's picture shows through beside it.
TEST_F(SdlRenderTest, AFrameThePictureNoLongerCoversShowsTheClearColourBesideIt) {
  writeTwoColourPng(root_ / "full.png", 200, 100);
  scene::Scene* s = stage();
  director_->setClearColor(Color4B(0, 0, 0, 255));
  scene::Sprite* sprite = scene::Sprite::create("full.png");
  ASSERT_NE(sprite, nullptr);
  sprite->setAnchorPoint(Vec2(0, 0));
  s->addChild(sprite);
  frame();
  expectColor(at(5, 50), 255, 0, 0);
  expectColor(at(195, 50), 0, 0, 255);
  sprite->setPosition(Vec2(20, 10));
  frame();
  expectColor(at(5, 50), 0, 0, 0);   // left of the picture
  expectColor(at(100, 5), 0, 0, 0);  // under it
  expectColor(at(25, 50), 255, 0, 0);
  expectColor(at(150, 50), 0, 0, 255);
}

// A tinted picture with transparency (a label) is kept in its tint after its first frame; the
// kept copy must show the same colours, and a new tint must not reuse it.
TEST_F(SdlRenderTest, TintedPictureShowsItsTintEveryFrameAndANewTintAtOnce) {
  writeFilledPng(root_ / "white.png", 60, 20,
                 {{{0, 0, 30, 20}, Color4B(255, 255, 255, 255)},
                  {{30, 0, 30, 20}, Color4B(255, 255, 255, 128)}});
  scene::Scene* s = stage();
  director_->setClearColor(Color4B(0, 0, 0, 255));
  scene::Sprite* sprite = scene::Sprite::create("white.png");
  ASSERT_NE(sprite, nullptr);
  sprite->setPosition(Vec2(100, 50));
  s->addChild(sprite);
  sprite->setColor(scene::Color3B(255, 100, 0));
  renderer_->setPaintEveryFrame(true);  // as a moving frame is
  for (int repeat = 0; repeat < 3; ++repeat) {
    frame();
    SCOPED_TRACE("frame " + std::to_string(repeat));
    expectColor(at(85, 50), 255, 100, 0);
    expectColor(at(115, 50), 128, 50, 0, 3);  // half over black
  }
  sprite->setColor(scene::Color3B(0, 200, 255));
  frame();
  expectColor(at(85, 50), 0, 200, 255);
  expectColor(at(115, 50), 0, 100, 128, 3);
}

TEST_F(SdlRenderTest, WedgeSpriteShowsOnlyItsWedgeOfThePicture) {
  writeFilledPng(root_ / "face.png", 80, 80, {{{0, 0, 80, 80}, Color4B(0, 255, 0, 255)}});
  scene::Scene* s = stage();
  scene::WedgeSprite* wedge = scene::WedgeSprite::create("face.png");
  ASSERT_NE(wedge, nullptr);
  wedge->setPosition(Vec2(100, 50));
  s->addChild(wedge);
  frame();
  expectColor(at(100, 80), 0, 0, 0);  // no wedge set: nothing

  // From three o'clock, 45 degrees clockwise, reaching 30 points: the wedge lies right of the
  // centre and below its horizontal line.
  wedge->setWedge(90.0f, 45.0f, 30.0f);
  frame();
  expectColor(at(120, 45), 0, 255, 0);  // inside, 20 right and 5 down
  expectColor(at(120, 55), 0, 0, 0);    // above the start edge
  expectColor(at(110, 35), 0, 0, 0);    // past the far edge, 10 right and 15 down
  expectColor(at(135, 45), 0, 0, 0);    // beyond the reach
  expectColor(at(80, 45), 0, 0, 0);     // the other side of the centre
}

TEST_F(SdlRenderTest, ScrollViewClipsItsContainer) {
  scene::Scene* s = stage();
  scene::ScrollView* view = scene::ScrollView::create(scene::Size(50, 50));
  view->setPosition(Vec2(10, 10));
  view->getContainer()->addChild(scene::LayerColor::create(Color4B(255, 255, 0, 255), 150, 80));
  s->addChild(view);
  frame();
  expectColor(at(30, 30), 255, 255, 0);
  expectColor(at(80, 30), 0, 0, 0);  // inside the container, outside the view
  expectColor(at(30, 70), 0, 0, 0);
}

TEST(SdlTextTest, FallbackFontDrawsGlyphsThePrimaryLacks) {
  std::string sans = platform::SdlText::systemSansFont();
  if (sans.empty()) GTEST_SKIP() << "no system font";
  platform::SdlText text;
  scene::TextRequest request;
  request.text = "Mate";
  request.fontPath = "";  // no primary font: the system font stands in
  request.pixelSize = 24;
  SDL_Surface* latin = text.render(request);
  ASSERT_NE(latin, nullptr);
  EXPECT_GT(latin->w, 20);
  EXPECT_GT(latin->h, 10);
  SDL_FreeSurface(latin);

  // Wrapping keeps lines inside the width and adds lines.
  request.text = "one two three four five six seven";
  request.wrapWidth = 80;
  SDL_Surface* wrapped = text.render(request);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_LE(wrapped->w, 80 + 1);
  EXPECT_GT(wrapped->h, 3 * 24);
  SDL_FreeSurface(wrapped);

  // Malformed UTF-8 still renders instead of failing.
  request.text = std::string("ok\xff\xfe", 4);
  request.wrapWidth = 0;
  SDL_Surface* broken = text.render(request);
  EXPECT_NE(broken, nullptr);
  SDL_FreeSurface(broken);
}

TEST(SdlTextTest, CjkTextFallsBackToTheFallbackFontAndWrapsWithoutSpaces) {
  std::string sans = platform::SdlText::systemSansFont();
  std::string cjk = platform::SdlText::systemFont("sans-serif:lang=ja");
  if (sans.empty() || cjk.empty() || cjk == sans) GTEST_SKIP() << "no separate CJK font";
  fs::path root =
      fs::temp_directory_path() / ("sdl_text_" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "fonts");
  std::string savedRoot = scene::FileUtils::getInstance()->getDefaultResourceRootPath();
  scene::FileUtils::getInstance()->setDefaultResourceRootPath(root.string());

  scene::TextRequest request;
  request.text = "\u738b\u738b\u738b\u738b";  // four times the character for "king"
  request.pixelSize = 24;
  auto widthWith = [&](const std::string& primary) {
    platform::SdlText text;  // fresh font cache: the fallback file may have changed
    request.fontPath = primary;
    SDL_Surface* surface = text.render(request);
    int w = surface ? surface->w : -1;
    SDL_FreeSurface(surface);
    return w;
  };
  int alone = widthWith(sans);  // DejaVu draws four missing-glyph boxes
  fs::create_symlink(cjk, root / "fonts" / "fallback.ttc");
  int withFallback = widthWith(sans);
  int direct = widthWith(cjk);
  EXPECT_EQ(withFallback, direct);
  EXPECT_NE(withFallback, alone);

  // No spaces, yet the line breaks between the characters to fit.
  request.wrapWidth = static_cast<float>(direct) / 2 + 1;
  platform::SdlText text;
  request.fontPath = sans;
  SDL_Surface* wrapped = text.render(request);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_LE(wrapped->w, direct / 2 + 1);
  EXPECT_GE(wrapped->h, 2 * 24);
  SDL_FreeSurface(wrapped);

  scene::FileUtils::getInstance()->setDefaultResourceRootPath(savedRoot);
  fs::remove_all(root);
}

TEST(DesktopRunnerTest, ParsesCommonAndCallerOptions) {
  platform::DesktopRunner runner("t");
  std::string seen;
  runner.addOption("script", true, "a script", [&](const std::string& v) {
    seen = v;
    return true;
  });
  const char* argv[] = {"t",        "--headless", "--frames",   "3", "--size=320x480",
                        "--script", "a.txt",      "--data-dir", "x"};
  std::string error;
  ASSERT_TRUE(runner.parse(9, argv, &error)) << error;
  EXPECT_TRUE(runner.options().headless);
  EXPECT_EQ(runner.options().frames, 3);
  EXPECT_EQ(runner.options().width, 320);
  EXPECT_EQ(runner.options().height, 480);
  EXPECT_EQ(seen, "a.txt");
  EXPECT_EQ(runner.unrecognized(), (std::vector<std::string>{"--data-dir", "x"}));

  const char* bad[][3] = {
      {"t", "--frames", "many"}, {"t", "--size", "12"}, {"t", "--screenshot", ""}};
  for (auto& args : bad) {
    platform::DesktopRunner other("t");
    EXPECT_FALSE(other.parse(3, args, &error)) << args[1];
  }
}

// Counts launches and draws one colour layer.
class ColourApp : public scene::Application {
 public:
  bool applicationDidFinishLaunching() override {
    ++launches;
    scene::Director* director = scene::Director::getInstance();
    director->setDesignResolutionSize(100, 100, scene::ResolutionPolicy::ExactFit);
    scene::Scene* s = scene::Scene::create();
    s->addChild(scene::LayerColor::create(Color4B(200, 100, 50, 255)));
    director->runWithScene(s);
    return true;
  }
  int launches = 0;
};

TEST(DesktopRunnerTest, HeadlessRunSavesTheLastFrame) {
  fs::path shot = fs::temp_directory_path() /
                  ("runner_shot_" + std::to_string(std::random_device{}()) + ".png");
  platform::DesktopRunner runner("t");
  std::string arg = "--screenshot=" + shot.string();
  const char* argv[] = {"t", "--headless", "--frames", "5", "--size", "64x48", arg.c_str()};
  std::string error;
  ASSERT_TRUE(runner.parse(7, argv, &error)) << error;
  ColourApp app;
  EXPECT_EQ(runner.run(app), 0);
  EXPECT_EQ(app.launches, 1);
  PngProbe png = probePng(shot, 32, 24);
  ASSERT_TRUE(png.loaded);
  EXPECT_EQ(png.width, 64);
  EXPECT_EQ(png.height, 48);
  EXPECT_EQ(png.pixel.r, 200);
  EXPECT_EQ(png.pixel.g, 100);
  EXPECT_EQ(png.pixel.b, 50);
  fs::remove(shot);
  EXPECT_EQ(scene::Director::getInstance()->getRunningScene(), nullptr);
}

}  // namespace
