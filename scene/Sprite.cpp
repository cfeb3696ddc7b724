// Sprite.cpp: texture regions, frames and the textured quad.
#include "scene/Sprite.h"

#include <utility>

#include "scene/Director.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"

namespace scene {

namespace {

// Shows a texture region as one quad. The init methods and the picture setters all end in
// setRegionInPixels, which keeps the region in texture pixels and derives the content size in
// points through the content scale factor. The factories return null instead of a half-built
// sprite when a texture, frame or init is lacking. drawSelf later works from the stored pixel
// values: it places the trimmed picture inside its untrimmed box and picks the texture coordinates
// for each corner.
float contentScale() {
  return Director::getInstance()->getContentScaleFactor();
}

// Callers spell out the template arguments so that the right initWithTexture overload is chosen,
// and so that a Rect travels by reference. A sprite whose init fails is deleted here, before the
// autorelease pool has heard of it.
template <typename... Args>
Sprite* make(bool (Sprite::*initFn)(Args...), Sprite* sprite, Args... args) {
  if (!(sprite->*initFn)(args...)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

}  // namespace

Sprite* Sprite::create() {
  return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& filename) {
  Texture* texture = TextureCache::getInstance()->addImage(filename);
  return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
  Texture* texture = TextureCache::getInstance()->addImage(filename);
  return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  if (!texture) return nullptr;
  return make<Texture*>(&Sprite::initWithTexture, new Sprite(), texture);
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
  if (!texture) return nullptr;
  return make<Texture*, const Rect&>(&Sprite::initWithTexture, new Sprite(), texture, rect);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) return nullptr;
  return make<SpriteFrame*>(&Sprite::initWithSpriteFrame, new Sprite(), frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  // An unknown name gives a null frame, which createWithSpriteFrame turns into a null sprite.
  return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

bool Sprite::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

bool Sprite::initWithTexture(Texture* texture) {
  if (!texture) return false;
  Size pixels = texture->getPixelSize();
  // The rect overload expects points, so the pixel size is divided here and multiplied back in
  // setTextureRect. At scale 2 a 200x100 pixel texture passes as 100x50 points and is stored as
  // 200x100 again.
  return initWithTexture(texture, Rect(Vec2(), pixels / contentScale()));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
  if (!texture || !init()) return false;
  texture_ = texture;
  setTextureRect(rect);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame || !init()) return false;
  setSpriteFrame(frame);
  return true;
}

// The one place that writes the region fields, so they change together with the content size. The
// size comes from the untrimmed original, not from rect: an original of 100x60 pixels at scale 2
// gives 50x30 points however much was trimmed away. The caller sets texture_ itself.
void Sprite::setRegionInPixels(const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& original) {
  rectInPixels_ = rect;
  rotated_ = rotated;
  offsetInPixels_ = offset;
  originalSizeInPixels_ = original;
  setContentSize(original / contentScale());
}

void Sprite::setTexture(Texture* texture) {
  texture_ = texture;
  // A null texture leaves the old region and content size in place; drawSelf then draws nothing.
  if (texture)
    setRegionInPixels(Rect(Vec2(), texture->getPixelSize()), false, Vec2(),
                      texture->getPixelSize());
}

void Sprite::setTexture(const std::string& filename) {
  // A failed load keeps the current picture.
  if (Texture* texture = TextureCache::getInstance()->addImage(filename)) setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect) {
  float f = contentScale();
  Rect pixels(rect.origin * f, rect.size * f);
  // Also clears the rotation and trim offset left by an earlier sprite frame.
  setRegionInPixels(pixels, false, Vec2(), pixels.size);
}

Rect Sprite::getTextureRect() const {
  float f = contentScale();
  return Rect(rectInPixels_.origin / f, rectInPixels_.size / f);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  // Ignoring null means that an unknown name given to the string overload leaves the sprite as it
  // was.
  if (!frame) return;
  texture_ = frame->getTexture();
  setRegionInPixels(frame->getRectInPixels(), frame->isRotated(), frame->getOffsetInPixels(),
                    frame->getOriginalSizeInPixels());
}

void Sprite::setSpriteFrame(const std::string& name) {
  setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

// Builds a new autoreleased frame on each call, so compare with isFrameDisplayed and not by
// pointer. The result is null while the sprite has no texture.
SpriteFrame* Sprite::getSpriteFrame() const {
  return SpriteFrame::create(texture_.get(), rectInPixels_, rotated_, offsetInPixels_,
                             originalSizeInPixels_);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
  return frame && frame->getTexture() == texture_.get() &&
         frame->getRectInPixels() == rectInPixels_ && frame->isRotated() == rotated_;
}

void Sprite::drawSelf(RenderContext& context) {
  if (!texture_) return;
  const Size& texSize = texture_->getPixelSize();
  // The texture coordinates below are divided by these sizes.
  if (texSize.width <= 0 || texSize.height <= 0) return;
  float f = contentScale();

  // Where the trimmed region sits inside the untrimmed content box, in points.
  // rect.size is the picture's own size also for a rotated frame.
  Size shown = rectInPixels_.size;
  // Trimming is taken as even on both sides, then shifted by the offset. An 80x40 picture in a
  // 100x60 original with offset (5, -2) starts at (10 + 5, 10 - 2) = (15, 8) pixels, which at
  // scale 2 is (7.5, 4) points.
  Vec2 corner((originalSizeInPixels_.width - shown.width) / 2 + offsetInPixels_.x,
              (originalSizeInPixels_.height - shown.height) / 2 + offsetInPixels_.y);
  Rect quad(corner / f, shown / f);

  // Texture coordinates of the lower-left, lower-right, upper-right, upper-left corners.
  float regionW = rotated_ ? rectInPixels_.size.height : rectInPixels_.size.width;
  // A rotated 80x40 picture covers 40 across and 80 down in the sheet, so width and height trade
  // places.
  float regionH = rotated_ ? rectInPixels_.size.width : rectInPixels_.size.height;
  float left = rectInPixels_.origin.x / texSize.width;
  float right = (rectInPixels_.origin.x + regionW) / texSize.width;
  // Rows count downwards from the picture's top, so top is the smaller coordinate and the quad's
  // lower corners take bottom.
  float top = rectInPixels_.origin.y / texSize.height;
  float bottom = (rectInPixels_.origin.y + regionH) / texSize.height;
  Vec2 uv[4];
  if (!rotated_) {
    if (flippedX_) std::swap(left, right);
    if (flippedY_) std::swap(top, bottom);
    uv[0] = {left, bottom};
    uv[1] = {right, bottom};
    uv[2] = {right, top};
    uv[3] = {left, top};
  } else {
    // The sheet stores the picture turned a quarter clockwise.
    if (flippedX_) std::swap(top, bottom);
    if (flippedY_) std::swap(left, right);
    // Moving right across the quad moves down the sheet here, from top to bottom. That is why a
    // horizontal flip swaps top and bottom in this branch, and a vertical one left and right.
    uv[0] = {left, top};
    uv[1] = {left, bottom};
    uv[2] = {right, bottom};
    uv[3] = {right, top};
  }
  Color3B c = getDisplayedColor();
  drawRect(context, quad, Color4B(c, getDisplayedOpacity()), texture_->getId(), &uv);
}

}  // namespace scene
