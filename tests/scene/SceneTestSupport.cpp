// SceneTestSupport.cpp: set-up and tear-down of the shared scene fixture.
#include "SceneTestSupport.h"

#include <fstream>
#include <random>

#include "scene/AutoreleasePool.h"
#include "scene/FileUtils.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"

namespace scenetest {

// Resets the shared director, caches and file settings around each test and supplies the helpers
// for frames and pictures. SetUp attaches the fixture's renderer and directs file lookups to a
// temporary folder, where picture() writes header-only images through writePngHeader. Tests then
// advance time with step(), which calls the director's main loop. TearDown resets the director
// first, then empties the caches and the pool while the renderer is still attached.
void writePngHeader(const std::filesystem::path& path, int width, int height) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  out.write(reinterpret_cast<const char*>(signature), 8);
  // PNG fixes the length of an IHDR chunk at 13 bytes; writing stops after its first eight, the
  // width and height.
  const unsigned char ihdrLength[4] = {0, 0, 0, 13};
  out.write(reinterpret_cast<const char*>(ihdrLength), 4);
  out.write("IHDR", 4);
  // PNG stores numbers with the high byte first: 768 is 0x300 and goes out as 00 00 03 00.
  auto be = [&out](unsigned v) {
    unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                          static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    out.write(reinterpret_cast<const char*>(b), 4);
  };
  be(static_cast<unsigned>(width));
  be(static_cast<unsigned>(height));
}

void SceneTest::SetUp() {
  director_ = scene::Director::getInstance();
  director_->reset();
  director_->setRenderer(&renderer_);
  director_->setFrameSize(768, 1024);
  // Frame and design size are equal, so one design point is one pixel unless a test changes them.
  director_->setDesignResolutionSize(768, 1024, scene::ResolutionPolicy::ShowAll);
  std::random_device seed;
  root_ = std::filesystem::temp_directory_path() / ("scene_test_" + std::to_string(seed()));
  std::filesystem::create_directories(root_);
  savedRoot_ = scene::FileUtils::getInstance()->getDefaultResourceRootPath();
  scene::FileUtils::getInstance()->setDefaultResourceRootPath(root_.string());
  scene::FileUtils::getInstance()->setSearchResolutionsOrder({});
}

void SceneTest::TearDown() {
  director_->reset();
  scene::SpriteFrameCache::getInstance()->removeSpriteFrames();
  scene::TextureCache::getInstance()->removeAllTextures();
  scene::AutoreleasePool::getInstance()->clear();
  // The renderer is a member of the fixture and dies with it, while the director lives on and must
  // not keep the pointer.
  director_->setRenderer(nullptr);
  scene::FileUtils::getInstance()->setDefaultResourceRootPath(savedRoot_);
  std::filesystem::remove_all(root_);
}

void SceneTest::step(int frames) {
  for (int i = 0; i < frames; ++i) director_->mainLoop(1.0f / 60.0f);
}

scene::Scene* SceneTest::runEmptyScene() {
  scene::Scene* running = scene::Scene::create();
  director_->runWithScene(running);
  // The first frame makes the scene the running one, so children added by the caller enter at
  // once.
  step();
  return running;
}

std::string SceneTest::picture(const std::string& name, int width, int height) {
  writePngHeader(root_ / name, width, height);
  return name;
}

}  // namespace scenetest
