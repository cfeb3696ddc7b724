// TextureCache.cpp: name resolution, loading through the renderer and pruning.
#include "scene/TextureCache.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "scene/Director.h"
#include "scene/FileUtils.h"
#include "scene/GameThread.h"

namespace scene {

// The worker's side: keys waiting, pictures decoded and not yet adopted. Everything below the
// mutex is shared with the worker thread.
struct TextureCache::Preloader {
  Renderer* renderer = nullptr;  // the one the decoder came from; game thread only
  ImageDecoder decode;
  std::thread worker;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> queue;
  std::map<std::string, std::unique_ptr<DecodedImage>> ready;
  bool busy = false;  // the worker is decoding `busyKey`, taken off the queue
  std::string busyKey;
  bool adoptPosted = false;  // a request to adopt is on its way to the game thread
  bool stop = false;

  // Decoded pictures wait for the game thread to make their textures; the worker stays at
  // most this many ahead, so a slow frame does not hold a pile of decoded pixels next to the
  // textures already made.
  static constexpr std::size_t kMaxReady = 2;

  void run(std::weak_ptr<Preloader> self) {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return stop || (!queue.empty() && ready.size() < kMaxReady); });
      if (stop) return;
      std::string key = std::move(queue.front());
      queue.pop_front();
      busy = true;
      busyKey = key;
      lock.unlock();
      std::unique_ptr<DecodedImage> image = decode(key);
      lock.lock();
      busy = false;
      busyKey.clear();
      if (image) ready[key] = std::move(image);
      if (!ready.empty() && !adoptPosted) {
        adoptPosted = true;
        performFunctionInGameThread([self] {
          if (self.lock()) TextureCache::getInstance()->adoptDecoded();
        });
      }
      changed.notify_all();
    }
  }
};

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
  if (preloader_) {
    std::unique_ptr<DecodedImage> image;
    {
      std::unique_lock lock(preloader_->mutex);
      // The worker is decoding this very picture: wait for it rather than decode it twice.
      preloader_->changed.wait(lock,
                               [&] { return !preloader_->busy || preloader_->busyKey != key; });
      if (auto ready = preloader_->ready.find(key); ready != preloader_->ready.end()) {
        image = std::move(ready->second);
        preloader_->ready.erase(ready);
        preloader_->changed.notify_all();
      } else {
        auto& queue = preloader_->queue;
        queue.erase(std::remove(queue.begin(), queue.end(), key), queue.end());
      }
    }
    if (image) {
      if (Texture* texture = adopt(key, std::move(image))) return texture;
    }
  }
  Renderer* renderer = Director::getInstance()->getRenderer();
  if (!renderer) return nullptr;
  Size pixelSize;
  TextureId id = renderer->loadTexture(key, pixelSize);
  if (id == 0) return nullptr;
  Texture* texture = Texture::create(renderer, id, pixelSize, key);
  textures_[key] = texture;
  return texture;
}

Texture* TextureCache::adopt(const std::string& key, std::unique_ptr<DecodedImage> image) {
  if (auto found = textures_.find(key); found != textures_.end()) return found->second.get();
  Renderer* renderer = Director::getInstance()->getRenderer();
  // A decoder's pictures fit only the renderer that gave it out.
  if (!renderer || !preloader_ || renderer != preloader_->renderer) return nullptr;
  Size pixelSize;
  TextureId id = renderer->uploadImage(std::move(image), pixelSize);
  if (id == 0) return nullptr;
  Texture* texture = Texture::create(renderer, id, pixelSize, key);
  textures_[key] = texture;
  return texture;
}

void TextureCache::preloadInBackground(const std::vector<std::string>& names) {
  Renderer* renderer = Director::getInstance()->getRenderer();
  if (!renderer) return;
  if (preloader_ && preloader_->renderer != renderer) stopPreloading();
  if (!preloader_) {
    ImageDecoder decode = renderer->imageDecoder();
    if (!decode) return;
    preloader_ = std::make_shared<Preloader>();
    preloader_->renderer = renderer;
    preloader_->decode = std::move(decode);
    preloader_->worker =
        std::thread(&Preloader::run, preloader_.get(), std::weak_ptr<Preloader>(preloader_));
  }
  std::vector<std::string> keys;
  for (const std::string& name : names) {
    std::string key = keyFor(name);
    if (!key.empty() && textures_.find(key) == textures_.end()) keys.push_back(std::move(key));
  }
  std::lock_guard lock(preloader_->mutex);
  for (std::string& key : keys) {
    if (preloader_->ready.count(key) ||
        std::find(preloader_->queue.begin(), preloader_->queue.end(), key) !=
            preloader_->queue.end()) {
      continue;
    }
    preloader_->queue.push_back(std::move(key));
  }
  preloader_->changed.notify_all();
}

void TextureCache::adoptDecoded() {
  if (!preloader_) return;
  std::map<std::string, std::unique_ptr<DecodedImage>> ready;
  {
    std::lock_guard lock(preloader_->mutex);
    ready.swap(preloader_->ready);
    preloader_->adoptPosted = false;
    preloader_->changed.notify_all();  // the worker may go on decoding
  }
  for (auto& [key, image] : ready) adopt(key, std::move(image));
}

void TextureCache::finishPreloading() {
  if (!preloader_) return;
  for (;;) {
    {
      std::unique_lock lock(preloader_->mutex);
      preloader_->changed.wait(lock, [this] {
        return (preloader_->queue.empty() && !preloader_->busy) ||
               preloader_->ready.size() >= Preloader::kMaxReady;
      });
    }
    adoptDecoded();
    std::lock_guard lock(preloader_->mutex);
    if (preloader_->queue.empty() && !preloader_->busy) return;
  }
}

void TextureCache::stopPreloading() {
  if (!preloader_) return;
  {
    std::lock_guard lock(preloader_->mutex);
    preloader_->stop = true;
    preloader_->changed.notify_all();
  }
  if (preloader_->worker.joinable()) preloader_->worker.join();
  preloader_.reset();
}

Texture* TextureCache::addImageFromPixels(const std::string& key, const std::uint8_t* rgba,
                                          int width, int height) {
  if (key.empty()) return nullptr;
  if (auto found = textures_.find(key); found != textures_.end()) return found->second.get();
  Renderer* renderer = Director::getInstance()->getRenderer();
  if (!renderer) return nullptr;
  TextureId id = renderer->createTextureFromPixels(rgba, width, height);
  if (id == 0) return nullptr;
  Texture* texture = Texture::create(
      renderer, id, Size(static_cast<float>(width), static_cast<float>(height)), key);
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

void TextureCache::removeAllTextures() {
  stopPreloading();
  textures_.clear();
}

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
