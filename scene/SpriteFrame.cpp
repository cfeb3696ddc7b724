// SpriteFrame.cpp: construction of texture regions.
#include "scene/SpriteFrame.h"

#include "scene/Director.h"
#include "scene/TextureCache.h"

namespace scene {

// Builds autoreleased frames; the shorter forms describe an unrotated, untrimmed region and end in
// the five-argument create, which stores the pixel values as given.
SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels) {
  return create(texture, rectInPixels, false, Vec2(), rectInPixels.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels, bool rotated,
                                 const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
  // This also covers a failed load in the filename overload, which passes the cache's result
  // straight on.
  if (!texture) return nullptr;
  auto* frame = new SpriteFrame();
  frame->texture_ = texture;
  frame->rect_ = rectInPixels;
  frame->rotated_ = rotated;
  frame->offset_ = offsetInPixels;
  frame->originalSize_ = originalSizeInPixels;
  frame->autorelease();
  return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rectInPixels) {
  return create(TextureCache::getInstance()->addImage(filename), rectInPixels);
}

Size SpriteFrame::getOriginalSize() const {
  float factor = Director::getInstance()->getContentScaleFactor();
  // The factor is read on each call: 100x60 pixels at factor 2 are 50x30 points.
  return originalSize_ / factor;
}

}  // namespace scene
