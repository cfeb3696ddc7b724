// TextureCache.cpp: name resolution, loading through the renderer and pruning.
#include "scene/TextureCache.h"

#include <vector>

#include "scene/Director.h"
#include "scene/FileUtils.h"

namespace scene {

TextureCache* TextureCache::getInstance() {
  // Never destroyed: textures must not be released into a renderer torn down before us.
  static TextureCache* instance = new TextureCache();
  return instance;
}

TextureCache::~TextureCache() = default;

std::string TextureCache::keyFor(const std::string& name) const {
  return FileUtils::getInstance()->fullPathForFilename(name);
}

Texture* TextureCache::addImage(const std::string& name) {
  std::string key = keyFor(name);
  if (key.empty()) return nullptr;
  if (auto found = textures_.find(key); found != textures_.end()) return found->second.get();
  Renderer* renderer = Director::getInstance()->getRenderer();
  if (!renderer) return nullptr;
  Size pixelSize;
  TextureId id = renderer->loadTexture(key, pixelSize);
  if (id == 0) return nullptr;
  Texture* texture = Texture::create(renderer, id, pixelSize, key);
  textures_[key] = texture;
  return texture;
}

Texture* TextureCache::addImageFromPixels(const std::string& key, const std::uint8_t* rgba,
                                          int width, int height) {
  if (key.empty()) return nullptr;
  if (auto found = textures_.find(key); found != textures_.end()) return found->second.get();
  Renderer* renderer = Director::getInstance()->getRenderer();
  if (!renderer) return nullptr;
  TextureId id = renderer->createTextureFromPixels(rgba, width, height);
  if (id == 0) return nullptr;
  Texture* texture = Texture::create(renderer, id,
                                     Size(static_cast<float>(width), static_cast<float>(height)), key);
  textures_[key] = texture;
  return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
  auto found = textures_.find(name);
  if (found == textures_.end()) found = textures_.find(keyFor(name));
  return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
  if (!texture) return;
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second.get() == texture) {
      textures_.erase(it);
      return;
    }
  }
}

void TextureCache::removeTextureForKey(const std::string& name) {
  if (textures_.erase(name) == 0) textures_.erase(keyFor(name));
}

void TextureCache::removeUnusedTextures() {
  // A texture whose only reference is ours is unused (autoreleased ones waiting for the
  // pool count as used until the pool drains).
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second->getReferenceCount() == 1) {
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

std::size_t TextureCache::reloadAllTextures() {
  Renderer* renderer = Director::getInstance()->getRenderer();
  if (!renderer) return 0;
  std::size_t reloaded = 0;
  for (auto& [key, texture] : textures_) {
    // A file texture's key is its full path; a pixel texture's key names no file and fails here.
    Size pixelSize;
    TextureId id = renderer->loadTexture(key, pixelSize);
    if (id == 0) continue;
    texture->replaceHandle(renderer, id, pixelSize);
    ++reloaded;
  }
  return reloaded;
}

}  // namespace scene
