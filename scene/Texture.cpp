// Texture.cpp: the texture handle's lifetime.
#include "scene/Texture.h"

#include "scene/Director.h"

namespace scene {

Texture* Texture::create(Renderer* renderer, TextureId id, const Size& pixelSize,
                         const std::string& key) {
  auto* texture = new Texture();
  texture->renderer_ = renderer;
  texture->id_ = id;
  texture->pixelSize_ = pixelSize;
  texture->key_ = key;
  texture->autorelease();
  return texture;
}

Texture::~Texture() {
  releaseHandle();
}

void Texture::releaseHandle() {
  // A renderer that was replaced has freed its textures itself; never call into it.
  if (renderer_ && id_ != 0 && renderer_ == Director::getInstance()->getRenderer()) {
    renderer_->releaseTexture(id_);
  }
}

void Texture::replaceHandle(Renderer* renderer, TextureId id, const Size& pixelSize) {
  if (renderer == renderer_ && id == id_) return;
  releaseHandle();
  renderer_ = renderer;
  id_ = id;
  pixelSize_ = pixelSize;
}

Size Texture::getContentSize() const {
  float factor = Director::getInstance()->getContentScaleFactor();
  return factor > 0 ? pixelSize_ / factor : pixelSize_;
}

}  // namespace scene
