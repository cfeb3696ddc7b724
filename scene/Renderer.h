// Renderer.h: the drawing interface the node tree talks to; backends implement it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "scene/Color.h"
#include "scene/Geometry.h"

namespace scene {

// A texture owned by the renderer; 0 means none. Handles are opaque: only the renderer that
// made one may use or release it.
using TextureId = std::uint32_t;

// One corner of a drawn quad: world position in design points, texture coordinate in 0..1
// (ignored for untextured quads) and a straight (not premultiplied) RGBA colour that
// multiplies the texel.
struct Vertex {
  Vec2 position;
  Vec2 texCoord;
  Color4B color;
};

enum class TextAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Center, Bottom };

// What a label asks the renderer to rasterise. Text is UTF-8 and drawn in white (the node tints
// it through the vertex colour). `pixelSize` is the font size in output pixels. With
// `wrapWidth` > 0 (pixels) lines are broken at spaces to fit; '\n' always breaks. `boxWidth`
// and `boxHeight` (pixels, 0 = fit the text) give a fixed box the text is aligned in.
struct TextRequest {
  std::string text;
  std::string fontPath;  // full path, already resolved by FileUtils
  float pixelSize = 12.0f;
  float wrapWidth = 0.0f;
  float boxWidth = 0.0f;
  float boxHeight = 0.0f;
  TextAlignment alignment = TextAlignment::Left;
  VerticalAlignment verticalAlignment = VerticalAlignment::Top;
};

// A picture decoded into memory but not yet a texture: what an ImageDecoder makes on a worker
// thread and Renderer::uploadImage turns into a texture on the game thread.
class DecodedImage {
 public:
  virtual ~DecodedImage() = default;
};

// Decodes an image file (a full path); null when it cannot be read. Safe on any thread, and
// independent of the renderer that handed it out (it may outlive it).
using ImageDecoder = std::function<std::unique_ptr<DecodedImage>(const std::string& fullPath)>;

// How design points map to output pixels for a frame. pixel.x = offsetX + x * scaleX and
// pixel.y = frameHeight - (offsetY + y * scaleY): the design origin is bottom-left, pixels
// count from the top-left.
struct ViewTransform {
  int frameWidth = 0;
  int frameHeight = 0;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float offsetX = 0.0f;
  float offsetY = 0.0f;

  Vec2 toPixels(const Vec2& p) const {
    return {offsetX + p.x * scaleX, static_cast<float>(frameHeight) - (offsetY + p.y * scaleY)};
  }
  Vec2 toDesign(float pixelX, float pixelY) const {
    return {(pixelX - offsetX) / scaleX,
            (static_cast<float>(frameHeight) - pixelY - offsetY) / scaleY};
  }
};

// The drawing side of a backend. The node tree calls it on the game thread only, inside
// beginFrame/endFrame for the draw calls; textures may be made and released at any time on
// the game thread. Draws are painted in call order with normal alpha blending.
class Renderer {
 public:
  virtual ~Renderer() = default;

  // Decodes an image file; returns 0 (and leaves pixelSize alone) when it cannot be read.
  virtual TextureId loadTexture(const std::string& fullPath, Size& pixelSize) = 0;
  // Rasterises a label; returns 0 for empty text or an unusable font.
  virtual TextureId createTextTexture(const TextRequest& request, Size& pixelSize) = 0;
  // Makes an RGBA texture from 8-bit straight-alpha pixels, row by row from the top.
  virtual TextureId createTextureFromPixels(const std::uint8_t* rgba, int width, int height) = 0;
  virtual void releaseTexture(TextureId texture) = 0;
  // Decoding off the game thread: a renderer that supports it returns a decoder whose results
  // its uploadImage accepts; an empty function means pictures are only loaded by loadTexture.
  virtual ImageDecoder imageDecoder() const { return {}; }
  // Makes the texture of a picture its decoder made; 0 (pixelSize left alone) on failure.
  virtual TextureId uploadImage(std::unique_ptr<DecodedImage> /*image*/, Size& /*pixelSize*/) {
    return 0;
  }

  virtual void beginFrame(const ViewTransform& view, const Color4B& clearColor) = 0;
  // Draws the quad v[0] v[1] v[2] v[3] (two triangles 0-1-2 and 0-2-3), textured when
  // `texture` is not 0.
  virtual void drawQuad(TextureId texture, const Vertex (&v)[4]) = 0;

  // Restricts later draws to a world-space rectangle, intersected with the current one.
  virtual void pushScissor(const Rect& worldRect) = 0;
  virtual void popScissor() = 0;

  // Stencil clipping, in three phases that nest:
  //   beginStencil();     draws go to the stencil only
  //   beginClipped(t, i); draws go to the clipped content
  //   endClipped();       content is painted where the stencil's alpha > t (or <= t when i)
  virtual void beginStencil() = 0;
  virtual void beginClipped(float alphaThreshold, bool inverted) = 0;
  virtual void endClipped() = 0;

  virtual void endFrame() = 0;
};

}  // namespace scene
