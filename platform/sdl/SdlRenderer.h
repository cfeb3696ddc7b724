// SdlRenderer.h: the scene Renderer on SDL_Renderer, for a window or an offscreen surface.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/SdlText.h"
#include "scene/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace platform {

// Draws the node tree with SDL: quads go through SDL_RenderGeometry in frame pixels (so
// rotation, scale and nesting are exact), pictures are decoded with SDL_image, text comes
// from SdlText. Scissors map to SDL clip rectangles; stencils are emulated with two render
// targets composited on the CPU (exact alpha threshold, fine for a few clipped nodes a frame).
//
// Offscreen: draws into a memory surface with SDL's software renderer; needs no display and
// no video subsystem. With a window: draws into the window and presents at endFrame.
// setKeepFrames(true) copies each finished frame (before presenting) so saveLastFrame and
// pixelAt can read it. Game thread only.
class SdlRenderer : public scene::Renderer {
 public:
  static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
  // Uses an accelerated renderer when there is one, else software; null on failure.
  static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
  ~SdlRenderer() override;

  scene::TextureId loadTexture(const std::string& fullPath, scene::Size& pixelSize) override;
  scene::TextureId createTextTexture(const scene::TextRequest& request,
                                     scene::Size& pixelSize) override;
  scene::TextureId createTextureFromPixels(const std::uint8_t* rgba, int width,
                                           int height) override;
  void releaseTexture(scene::TextureId texture) override;

  void beginFrame(const scene::ViewTransform& view, const scene::Color4B& clearColor) override;
  void drawQuad(scene::TextureId texture, const scene::Vertex (&v)[4]) override;
  void pushScissor(const scene::Rect& worldRect) override;
  void popScissor() override;
  void beginStencil() override;
  void beginClipped(float alphaThreshold, bool inverted) override;
  void endClipped() override;
  void endFrame() override;

  bool isOffscreen() const { return !windowed_; }
  // The size of what is drawn into, in pixels.
  int outputWidth() const;
  int outputHeight() const;
  // Offscreen only: frames of this size from now on (a turn of the device keeps every texture;
  // growing past the first frame's longer side works only before any texture exists).
  bool resizeOffscreen(int width, int height);

  void setKeepFrames(bool keep) { keepFrames_ = keep; }
  // The last kept frame as a PNG file; false when there is none or writing failed.
  bool saveLastFrame(const std::string& path) const;
  // A pixel of the last kept frame, straight RGBA; transparent black outside it.
  scene::Color4B pixelAt(int x, int y) const;
  std::size_t liveTextureCount() const { return textures_.size(); }

 private:
  SdlRenderer() = default;
  scene::TextureId add(SDL_Texture* texture);
  void applyScissor();
  SDL_Texture* makeTarget();
  bool readTarget(SDL_Texture* target, std::vector<std::uint8_t>& rgba);

  struct Stencil {
    SDL_Texture* previousTarget;
    SDL_Texture* mask;
    SDL_Texture* content = nullptr;
    float threshold = 0.0f;
    bool inverted = false;
  };

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen only, square; the frame is its top left part
  int usedWidth_ = 0;
  int usedHeight_ = 0;
  bool windowed_ = false;
  bool software_ = false;
  std::map<scene::TextureId, SDL_Texture*> textures_;
  scene::TextureId nextId_ = 1;
  SdlText text_;
  scene::ViewTransform view_;
  std::vector<scene::Rect> scissors_;  // in pixels, already intersected
  std::vector<Stencil> stencils_;
  bool keepFrames_ = false;
  std::vector<std::uint8_t> lastFrame_;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
};

}  // namespace platform
