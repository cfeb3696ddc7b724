// SpriteFrame.h: a rectangle of a texture that a sprite shows (one image of a sheet).
#pragma once

#include "scene/Geometry.h"
#include "scene/Ref.h"
#include "scene/Texture.h"

namespace scene {

// A region of a texture, all in texture pixels: `rect` is the region in the texture (for a
// rotated frame the region in the texture is rect.size turned by 90 degrees, i.e. rect.height
// wide); `offset` moves the trimmed image from the centre of the untrimmed one (y up);
// `originalSize` is the untrimmed size. Retains its texture. Game thread only.
class SpriteFrame : public Ref {
 public:
  static SpriteFrame* create(Texture* texture, const Rect& rectInPixels);
  static SpriteFrame* create(Texture* texture, const Rect& rectInPixels, bool rotated,
                             const Vec2& offsetInPixels, const Size& originalSizeInPixels);
  // Loads the texture through the texture cache; null when the file is missing.
  static SpriteFrame* create(const std::string& filename, const Rect& rectInPixels);

  Texture* getTexture() const { return texture_.get(); }
  const Rect& getRectInPixels() const { return rect_; }
  bool isRotated() const { return rotated_; }
  const Vec2& getOffsetInPixels() const { return offset_; }
  const Size& getOriginalSizeInPixels() const { return originalSize_; }
  // The untrimmed size in points (pixels divided by the content scale factor).
  Size getOriginalSize() const;

 protected:
  SpriteFrame() = default;

 private:
  RefPtr<Texture> texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
};

}  // namespace scene
