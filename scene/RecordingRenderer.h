// RecordingRenderer.h: a renderer that draws nothing and records every call, for tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "scene/Renderer.h"

namespace scene {

// Keeps the draw calls of the last frame so headless tests can check what would be on
// screen: which texture, where (world design points) and in what colour.
//
// Textures: loadTexture reads the real width and height from a PNG or JPEG header (no
// pixels are decoded) and fails for anything else or a missing file. Text is measured with a
// fixed-pitch model: every character (UTF-8 code point) is 0.5 x pixelSize wide, a line is
// 1.25 x pixelSize high, lines wrap at spaces to wrapWidth; a box, when given, is the size.
// Game thread only.
class RecordingRenderer : public Renderer {
 public:
  struct Draw {
    TextureId texture;
    Vertex v[4];
    // Nesting depth of scissors and stencils around the draw (0 = none).
    int clipDepth;
    bool intoStencil;

    Rect bounds() const;
    Vec2 center() const;
  };
  struct TextureInfo {
    std::string source;  // file path, or "text:" + the text
    Size pixelSize;
  };

  TextureId loadTexture(const std::string& fullPath, Size& pixelSize) override;
  TextureId createTextTexture(const TextRequest& request, Size& pixelSize) override;
  TextureId createTextureFromPixels(const std::uint8_t* rgba, int width, int height) override;
  void releaseTexture(TextureId texture) override;

  void beginFrame(const ViewTransform& view, const Color4B& clearColor) override;
  void drawQuad(TextureId texture, const Vertex (&v)[4]) override;
  void pushScissor(const Rect& worldRect) override;
  void popScissor() override;
  void beginStencil() override;
  void beginClipped(float alphaThreshold, bool inverted) override;
  void endClipped() override;
  void endFrame() override;

  // The frame being drawn or, after endFrame, the last one drawn.
  const std::vector<Draw>& draws() const { return draws_; }
  // Draws of the last frame that used the texture loaded from a path ending in `suffix`
  // (or of a text texture whose text equals `suffix` after "text:").
  std::vector<Draw> drawsOf(const std::string& suffix) const;
  const TextureInfo* textureInfo(TextureId texture) const;
  std::size_t liveTextureCount() const { return textures_.size(); }
  int framesDrawn() const { return frames_; }
  const std::vector<TextRequest>& textRequests() const { return textRequests_; }
  const ViewTransform& lastView() const { return view_; }

 private:
  TextureId add(TextureInfo info);

  std::map<TextureId, TextureInfo> textures_;
  TextureId nextId_ = 1;
  std::vector<Draw> draws_;
  std::vector<TextRequest> textRequests_;
  ViewTransform view_;
  int clipDepth_ = 0;
  std::vector<bool> stencilPhase_;
  int frames_ = 0;
};

}  // namespace scene
