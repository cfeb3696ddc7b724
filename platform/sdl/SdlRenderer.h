// SdlRenderer.h: the scene Renderer on SDL_Renderer, for a window or an offscreen surface.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL_pixels.h>
#include <SDL_rect.h>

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
// targets composited on the CPU (exact alpha threshold), limited to the part of the frame the
// stencil covers.
//
// A frame's draws are collected between beginFrame and endFrame and painted at endFrame, so
// that: a frame whose draws equal the previous frame's (same textures, vertices, clips, view
// and clear colour) is not painted at all, the frame buffer still holding that picture; a
// draw at an opacity of 1/255 or less, or hidden under a later opaque picture, is left out.
// Pictures without transparency are kept in the frame's own pixel layout and copied without
// blending while drawn at full opacity.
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
  scene::ImageDecoder imageDecoder() const override;
  scene::TextureId uploadImage(std::unique_ptr<scene::DecodedImage> image,
                               scene::Size& pixelSize) override;

  void beginFrame(const scene::ViewTransform& view, const scene::Color4B& clearColor) override;
  void drawQuad(scene::TextureId texture, const scene::Vertex (&v)[4]) override;
  void pushScissor(const scene::Rect& worldRect) override;
  void popScissor() override;
  void beginStencil() override;
  void beginClipped(float alphaThreshold, bool inverted) override;
  void endClipped() override;
  void endFrame() override;

  bool isOffscreen() const { return !windowed_; }
  // Whether the last endFrame painted (false: its draws equalled the frame before).
  bool lastFramePainted() const { return lastFramePainted_; }
  // Quads the last painted frame sent to SDL (after leaving out hidden and transparent ones).
  std::size_t lastFrameDrawCount() const { return lastDrawCount_; }
  // Paint the next frame even if it equals the last one (the window's picture was lost).
  void invalidate() { havePainted_ = false; }
  // Paint every frame, changed or not (for measuring what a moving frame costs).
  void setPaintEveryFrame(bool on) { paintEveryFrame_ = on; }
  // Off: pictures loaded from now on are treated as SDL loads them, blended and never hiding
  // what lies under them (for measuring against the plain copy of opaque pictures).
  void setOpaqueCopies(bool on) { opaqueCopies_ = on; }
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
  void freeSurface();
  scene::TextureId add(SDL_Texture* texture, bool opaque);
  void applyScissor();
  SDL_Texture* makeTarget(const SDL_Rect& area);
  // The layout pictures with transparency are kept in for the software renderer: the one its
  // blending and tinting have fast paths for (the others fall to its per-pixel generic blit).
  std::uint32_t translucentFormat() const;
  bool readTarget(SDL_Texture* target, const SDL_Rect& area, std::vector<std::uint8_t>& rgba);
  struct TextureEntry;
  const TextureEntry* entry(scene::TextureId texture) const;
  void paint();
  void paintQuad(scene::TextureId id, const TextureEntry* texture, const scene::Vertex (&pixels)[4],
                 const SDL_Rect& hole);
  // For every one-colour rectangle painted straight into the frame, the largest part of it a
  // later picture paints over with fully opaque pixels (empty when none does): left out when
  // it is painted, as a tile hides all but the rim of the touch area under it.
  void findHoles(std::vector<SDL_Rect>& holes) const;
  void paintBeginStencil(const SDL_Rect& area);
  void paintBeginClipped(float alphaThreshold, bool inverted);
  void paintEndClipped();

  struct TextureEntry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;  // every pixel fully opaque: drawn without blending at full opacity
    SDL_Rect interior{0, 0, 0, 0};  // else an opaque part, copied without blending likewise
  };
  // A picture (or part of one) kept at the size it is drawn at, and in the colour it is tinted
  // with, so drawing it is a plain copy or blend.
  struct ScaledCopy {
    scene::TextureId source = 0;
    SDL_Rect region{0, 0, 0, 0};
    int width = 0;
    int height = 0;
    SDL_Texture* texture = nullptr;
    unsigned lastUsed = 0;  // the paint that last drew it
    SDL_Color tint{255, 255, 255, 255};
    bool matches(scene::TextureId source, const SDL_Rect& region, int width, int height,
                 const SDL_Color& tint) const;
  };
  SDL_Texture* scaledCopy(scene::TextureId source, const TextureEntry& entry,
                          const SDL_Rect& region, int width, int height, const SDL_Color& tint);
  void dropScaledCopies(scene::TextureId source);
  bool haveLargeCopy() const;
  // A translucent rectangle of one colour, kept as a picture of its size: blended as a
  // picture it takes SDL's fast blit, the same pixels as its triangles gave.
  struct SolidFill {
    std::uint32_t colour = 0;  // RGBA
    int width = 0;
    int height = 0;
    SDL_Texture* texture = nullptr;
    unsigned lastUsed = 0;
  };
  SDL_Texture* solidFill(const SDL_Color& colour, int width, int height);
  // Copies `source` of the texture to `destination`, the part `interior` (texture pixels) of it
  // without blending.
  void copyAround(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& destination,
                  const SDL_Rect& interior);

  // One recorded drawing call, in frame pixels.
  enum class CommandKind { Quad, PushScissor, PopScissor, BeginStencil, BeginClipped, EndClipped };
  struct Command {
    CommandKind kind = CommandKind::Quad;
    scene::TextureId texture = 0;
    scene::Vertex vertices[4] = {};  // positions in frame pixels
    scene::Rect rect;                // a scissor in pixels
    float threshold = 0.0f;
    bool inverted = false;
    bool operator==(const Command& other) const;
  };

  struct Stencil {
    SDL_Texture* previousTarget;
    SDL_Texture* mask;
    SDL_Rect area;  // the part of the frame the stencil's drawing reaches
    float previousOriginX = 0.0f;
    float previousOriginY = 0.0f;
    SDL_Texture* content = nullptr;
    float threshold = 0.0f;
    bool inverted = false;
  };

  SDL_Renderer* renderer_ = nullptr;
  // Offscreen only: the frame's surface over `pixels_`, a buffer with room for a square of
  // `side_` (the first frame's longer side), so that the frame can turn.
  SDL_Surface* surface_ = nullptr;
  void* pixels_ = nullptr;
  int side_ = 0;
  int usedWidth_ = 0;
  int usedHeight_ = 0;
  bool windowed_ = false;
  bool software_ = false;
  std::uint32_t frameFormat_ = 0;  // the pixel layout opaque pictures are kept in (0: SDL's pick)
  std::map<scene::TextureId, TextureEntry> textures_;
  scene::TextureId nextId_ = 1;
  SdlText text_;
  scene::ViewTransform view_;
  std::vector<scene::Rect> scissors_;  // in pixels, already intersected
  float originX_ = 0.0f;  // where the current render target's top left sits in the frame
  float originY_ = 0.0f;
  std::vector<Stencil> stencils_;
  std::vector<ScaledCopy> scaledCopies_;
  std::vector<SolidFill> solidFills_;
  std::vector<ScaledCopy> requests_;  // copies asked for but not made yet (no texture)
  unsigned paints_ = 0;
  std::vector<Command> commands_;      // this frame's, in call order
  std::vector<Command> lastCommands_;  // the last painted frame's
  scene::ViewTransform lastView_;
  scene::Color4B clearColor_;
  scene::Color4B lastClearColor_;
  int lastOutputWidth_ = 0;
  int lastOutputHeight_ = 0;
  bool havePainted_ = false;
  bool paintEveryFrame_ = false;
  bool opaqueCopies_ = true;
  bool lastFramePainted_ = false;
  std::size_t lastDrawCount_ = 0;
  bool keepFrames_ = false;
  bool lastFrameCurrent_ = false;  // lastFrame_ holds what the frame buffer shows
  std::vector<std::uint8_t> lastFrame_;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
};

}  // namespace platform
