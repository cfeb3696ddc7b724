// ResourcePreloader.cpp: ResourceManager's preloading of pictures and sprite sheets, and the
// device facts it reads from the director.
#include "platform/DeviceInfo.h"
#include "platform/SettingsKeys.h"
#include "scene/Director.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"
#include "state/PictureNames.h"
#include "state/ResourceManager.h"

namespace tarnwick {
namespace {

void addImages(const std::vector<std::string>& names) {
  scene::TextureCache* cache = scene::TextureCache::getInstance();
  for (const std::string& name : names) cache->addImage(name);
}

}  // namespace

bool ResourceManager::isTablet() const {
  const scene::Size& frame = scene::Director::getInstance()->getFrameSize();
  return isTabletFrame(frame.width, frame.height, platform::dotsPerInch());
}

float ResourceManager::getScreenRatio() const {
  scene::Size visible = scene::Director::getInstance()->getVisibleSize();
  return visible.height > 0 ? visible.width / visible.height : 1.0f;
}

void ResourceManager::loadSplashScreen() {
  addImages({pictures::kSplash});
}

void ResourceManager::loadPartOfResources() {
  addImages({pictures::background(keys::OthelloIsEnabled.get())});
  addImages(pictures::skin(keys::AorBskin.get()));
}

void ResourceManager::loadResources() {
  loadPartOfResources();
  addImages(pictures::common());
  addImages(pictures::badges());
  scene::SpriteFrameCache* frames = scene::SpriteFrameCache::getInstance();
  for (const std::string& sheet : pictures::spriteFrameSheets()) {
    frames->addSpriteFramesWithFile(sheet);
  }
}

void ResourceManager::warmMainMenu() {
  scene::TextureCache::getInstance()->preloadInBackground(pictures::mainMenu(keys::AorBskin.get()));
}

void ResourceManager::warmAfterMainMenu() {
  scene::TextureCache::getInstance()->preloadInBackground(
      pictures::likelyAfterMenu(keys::AorBskin.get()));
}

void ResourceManager::loadForMainMenu() {
  loadPuzzles();
  setOpenedFirst5Puzzles();
  // Sprite sheets are looked up by frame name, so they must be in place before any screen asks;
  // the pictures only warm up, each screen loading what it draws when it is built.
  scene::SpriteFrameCache* frames = scene::SpriteFrameCache::getInstance();
  for (const std::string& sheet : pictures::spriteFrameSheets()) {
    frames->addSpriteFramesWithFile(sheet);
  }
  warmAfterMainMenu();
}

}  // namespace tarnwick
