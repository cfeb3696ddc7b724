// WedgeSprite.cpp: the wedge clipped to the content box and drawn as a fan of triangles.
#include "scene/WedgeSprite.h"

#include <cmath>
#include <vector>

#include "scene/Director.h"
#include "scene/TextureCache.h"

namespace scene {

namespace {

// Draws a wedge of the sprite's picture by cutting the geometry itself. setWedge stores the
// limited angles and reach; drawSelf builds a right triangle from them at the box centre, clips it
// against the four box edges with clipByHalfPlane, and maps the remaining corners to texture
// coordinates. The resulting polygon goes to the renderer as a fan packed into quads.
constexpr float kPi = 3.14159265358979f;

// The part of a convex polygon on the side of the line through `a` with inward normal `n`.
std::vector<Vec2> clipByHalfPlane(const std::vector<Vec2>& polygon, Vec2 a, Vec2 n) {
  std::vector<Vec2> out;
  const std::size_t count = polygon.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Vec2& p = polygon[i];
    const Vec2& q = polygon[(i + 1) % count];
    // Signed distances from the line, scaled by the length of n; zero or more is inside, so
    // corners on the line are kept.
    float dp = (p.x - a.x) * n.x + (p.y - a.y) * n.y;
    float dq = (q.x - a.x) * n.x + (q.y - a.y) * n.y;
    if (dp >= 0) out.push_back(p);
    if ((dp >= 0) != (dq >= 0)) {
      // The crossing point as a share of the edge: dp 3 and dq -1 give t 0.75. The two signs
      // differ here, so the divisor is not zero.
      float t = dp / (dp - dq);
      out.push_back(Vec2(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t));
    }
  }
  return out;
}

}  // namespace

WedgeSprite* WedgeSprite::create(const std::string& filename) {
  Texture* texture = TextureCache::getInstance()->addImage(filename);
  if (!texture) return nullptr;
  auto* sprite = new WedgeSprite();
  if (!sprite->initWithTexture(texture)) {
    // Deleted directly, as the sprite has not been given to the autorelease pool yet.
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

void WedgeSprite::setWedge(float startDegrees, float spanDegrees, float reach) {
  start_ = startDegrees;
  // The far side grows with the tangent of the span, which has no finite value at 90 degrees, so
  // the span stops at 89.
  span_ = std::fmax(0.0f, std::fmin(spanDegrees, 89.0f));
  reach_ = std::fmax(0.0f, reach);
}

void WedgeSprite::drawSelf(RenderContext& context) {
  Texture* texture = getTexture();
  if (!texture || span_ <= 0.0f || reach_ <= 0.0f) return;
  const Size& pixels = texture->getPixelSize();
  const Size& box = getContentSize();
  if (pixels.width <= 0 || pixels.height <= 0 || box.width <= 0 || box.height <= 0) return;

  // Clockwise from twelve o'clock in a space whose y grows upwards.
  auto direction = [](float degrees) {
    float radians = degrees * kPi / 180.0f;
    return Vec2(std::sin(radians), std::cos(radians));
  };
  const Vec2 centre(box.width / 2, box.height / 2);
  const Vec2 along = direction(start_);
  const Vec2 side = direction(start_ + 90.0f);
  // The far edge stands at a right angle to the start edge: reach 100 and span 45 degrees give a
  // width of 100.
  const float width = reach_ * std::tan(span_ * kPi / 180.0f);
  std::vector<Vec2> polygon{centre, centre + along * reach_,
                            centre + along * reach_ + side * width};
  // The cuts go left, bottom, right, top. A cut adds at most one corner to a convex polygon, so
  // the triangle can grow to seven.
  polygon = clipByHalfPlane(polygon, Vec2(0, 0), Vec2(1, 0));
  polygon = clipByHalfPlane(polygon, Vec2(0, 0), Vec2(0, 1));
  polygon = clipByHalfPlane(polygon, Vec2(box.width, box.height), Vec2(-1, 0));
  polygon = clipByHalfPlane(polygon, Vec2(box.width, box.height), Vec2(0, -1));
  if (polygon.size() < 3) return;

  const Rect region = getTextureRect();
  const float f = Director::getInstance()->getContentScaleFactor();
  // The region times the scale factor gives pixels: an origin of 10 at factor 2 in a texture 100
  // pixels wide starts at 0.2.
  const float left = region.origin.x * f / pixels.width;
  const float right = (region.origin.x + region.size.width) * f / pixels.width;
  const float top = region.origin.y * f / pixels.height;
  const float bottom = (region.origin.y + region.size.height) * f / pixels.height;
  Color3B c = getDisplayedColor();
  Color4B colour(c, getDisplayedOpacity());
  colour.a = static_cast<std::uint8_t>(colour.a * context.alpha);
  auto vertex = [&](const Vec2& p) {
    // The vertical coordinate is flipped: p.y 0 maps to bottom and the full box height to top.
    Vec2 uv(left + (right - left) * p.x / box.width, bottom + (top - bottom) * p.y / box.height);
    return Vertex{context.transform.apply(p), uv, colour};
  };
  // A fan of triangles from the first corner, two to a quad (the last one repeated when odd).
  const Vertex first = vertex(polygon[0]);
  // Five corners give the quads 0,1,2,3 and 0,3,4,4; the step of two makes the next quad start at
  // the last one's final corner.
  for (std::size_t i = 1; i + 1 < polygon.size(); i += 2) {
    const Vertex b = vertex(polygon[i]);
    const Vertex c2 = vertex(polygon[i + 1]);
    const Vertex d = i + 2 < polygon.size() ? vertex(polygon[i + 2]) : c2;
    const Vertex quad[4] = {first, b, c2, d};
    context.renderer.drawQuad(texture->getId(), quad);
  }
}

}  // namespace scene
