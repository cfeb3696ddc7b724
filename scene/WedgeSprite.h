// WedgeSprite.h: a sprite that shows one wedge of its picture, drawn as a textured fan.
#pragma once

#include <string>

#include "scene/Sprite.h"

namespace scene {

// Shows the part of its picture inside a wedge whose apex is the centre of the content box:
// from `startDegrees` clockwise (0 is twelve o'clock) over `spanDegrees` (0 to 89), cut off by
// the line `reach` points from the centre square to the start edge, and by the content box.
// The wedge is drawn as triangles carrying the picture's own texture coordinates, so it costs
// what its area costs, unlike clipping a whole picture with a stencil. Until setWedge is called
// it shows nothing. Pictures from files or whole textures (not rotated sheet frames).
// Game thread only.
class WedgeSprite : public Sprite {
 public:
  static WedgeSprite* create(const std::string& filename);

  void setWedge(float startDegrees, float spanDegrees, float reach);
  float getWedgeStart() const { return start_; }
  float getWedgeSpan() const { return span_; }

  void drawSelf(RenderContext& context) override;

 private:
  float start_ = 0.0f;
  float span_ = 0.0f;
  float reach_ = 0.0f;
};

}  // namespace scene
