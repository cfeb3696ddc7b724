// Sprite.h: a node that shows a picture, a region of one, or a sprite frame.
#pragma once

#include <string>

#include "scene/Node.h"
#include "scene/SpriteFrame.h"
#include "scene/Texture.h"

namespace scene {

// Shows a texture region tinted by the displayed colour and opacity. The content size is the
// region's (untrimmed) size in points; the anchor point is the centre. Factories return
// null when the picture cannot be found or decoded, so callers check before adding.
// Flipping mirrors the picture inside the content box and does not change the transform.
// Game thread only.
class Sprite : public Node {
 public:
  // A sprite with no texture (draws nothing until given one).
  static Sprite* create();
  static Sprite* create(const std::string& filename);
  // `rect` is in points of the texture.
  static Sprite* create(const std::string& filename, const Rect& rect);
  static Sprite* createWithTexture(Texture* texture);
  static Sprite* createWithTexture(Texture* texture, const Rect& rect);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  // A frame from the SpriteFrameCache.
  static Sprite* createWithSpriteFrameName(const std::string& name);

  bool init() override;
  bool initWithTexture(Texture* texture);
  bool initWithTexture(Texture* texture, const Rect& rect);
  bool initWithSpriteFrame(SpriteFrame* frame);

  // Replaces the texture and shows all of it.
  void setTexture(Texture* texture);
  void setTexture(const std::string& filename);
  Texture* getTexture() const { return texture_.get(); }
  // The region shown, in points of the texture; the content size becomes its size.
  void setTextureRect(const Rect& rect);
  Rect getTextureRect() const;
  void setSpriteFrame(SpriteFrame* frame);
  void setSpriteFrame(const std::string& name);
  // A new frame describing what the sprite shows now.
  SpriteFrame* getSpriteFrame() const;
  bool isFrameDisplayed(const SpriteFrame* frame) const;

  void setFlippedX(bool flipped) { flippedX_ = flipped; }
  void setFlippedY(bool flipped) { flippedY_ = flipped; }
  bool isFlippedX() const { return flippedX_; }
  bool isFlippedY() const { return flippedY_; }

  void drawSelf(RenderContext& context) override;

 public:
  Sprite() = default;

 private:
  void setRegionInPixels(const Rect& rect, bool rotated, const Vec2& offset, const Size& original);

  RefPtr<Texture> texture_;
  Rect rectInPixels_;
  bool rotated_ = false;
  Vec2 offsetInPixels_;
  Size originalSizeInPixels_;
  bool flippedX_ = false;
  bool flippedY_ = false;
};

}  // namespace scene
