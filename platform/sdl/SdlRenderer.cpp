// SdlRenderer.cpp: geometry submission, texture handles, clipping and frame capture.
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace platform {

namespace {

bool imageLibraryReady() {
  static const bool ready = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) != 0;
  return ready;
}

SDL_Vertex toSdl(const scene::Vertex& v, const scene::ViewTransform& view) {
  scene::Vec2 p = view.toPixels(v.position);
  return SDL_Vertex{SDL_FPoint{p.x, p.y}, SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a},
                    SDL_FPoint{v.texCoord.x, v.texCoord.y}};
}

// A textured quad that is a rectangle on screen (turned by any angle, mirrored or not) with an
// upright rectangle of the texture on it, expressed as what SDL_RenderCopyExF takes. SDL 2.26's
// software renderer maps the second triangle of a large textured quad with shifted texture
// coordinates, a visible diagonal seam, while its copy path is exact.
struct RectCopy {
  SDL_Rect source;
  SDL_FRect destination;
  double angle = 0.0;  // degrees, clockwise on screen
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_Color color;
};

bool asRectCopy(const SDL_Vertex (&v)[4], int textureWidth, int textureHeight, RectCopy& out) {
  auto near = [](float a, float b) { return std::fabs(a - b) < 1e-4f; };
  for (const SDL_Vertex& p : v) {
    const SDL_Color& c = v[0].color;
    if (p.color.r != c.r || p.color.g != c.g || p.color.b != c.b || p.color.a != c.a) return false;
  }
  float minU = v[0].tex_coord.x, maxU = minU, minV = v[0].tex_coord.y, maxV = minV;
  for (const SDL_Vertex& p : v) {
    minU = std::min(minU, p.tex_coord.x);
    maxU = std::max(maxU, p.tex_coord.x);
    minV = std::min(minV, p.tex_coord.y);
    maxV = std::max(maxV, p.tex_coord.y);
  }
  // The corners carrying the texture's top-left, top-right and bottom-left.
  const SDL_Vertex* topLeft = nullptr;
  const SDL_Vertex* topRight = nullptr;
  const SDL_Vertex* bottomLeft = nullptr;
  const SDL_Vertex* bottomRight = nullptr;
  for (const SDL_Vertex& p : v) {
    bool left = near(p.tex_coord.x, minU), right = near(p.tex_coord.x, maxU);
    bool top = near(p.tex_coord.y, minV), bottom = near(p.tex_coord.y, maxV);
    if (left && top) topLeft = &p;
    else if (right && top) topRight = &p;
    else if (left && bottom) bottomLeft = &p;
    else if (right && bottom) bottomRight = &p;
    else return false;
  }
  if (!topLeft || !topRight || !bottomLeft || !bottomRight) return false;
  float ux = topRight->position.x - topLeft->position.x, uy = topRight->position.y - topLeft->position.y;
  float vx = bottomLeft->position.x - topLeft->position.x, vy = bottomLeft->position.y - topLeft->position.y;
  float width = std::hypot(ux, uy), height = std::hypot(vx, vy);
  if (width < 1e-3f || height < 1e-3f) return false;
  // A rectangle: perpendicular sides, and the fourth corner where the other three put it.
  if (std::fabs(ux * vx + uy * vy) > 1e-3f * width * height) return false;
  if (std::fabs(topLeft->position.x + ux + vx - bottomRight->position.x) > 0.01f ||
      std::fabs(topLeft->position.y + uy + vy - bottomRight->position.y) > 0.01f) {
    return false;
  }
  double angle = std::atan2(uy, ux);
  // The texture's downward direction against the turned rectangle's own downward one.
  float downX = static_cast<float>(-std::sin(angle)), downY = static_cast<float>(std::cos(angle));
  out.flip = (vx * downX + vy * downY) < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
  out.angle = angle * 180.0 / M_PI;
  float centreX = topLeft->position.x + (ux + vx) / 2, centreY = topLeft->position.y + (uy + vy) / 2;
  out.destination = SDL_FRect{centreX - width / 2, centreY - height / 2, width, height};
  int x0 = static_cast<int>(std::lround(minU * textureWidth));
  int y0 = static_cast<int>(std::lround(minV * textureHeight));
  int x1 = static_cast<int>(std::lround(maxU * textureWidth));
  int y1 = static_cast<int>(std::lround(maxV * textureHeight));
  if (x1 <= x0 || y1 <= y0) return false;
  out.source = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
  out.color = v[0].color;
  return true;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
  std::unique_ptr<SdlRenderer> renderer(new SdlRenderer());
  if (!renderer->resizeOffscreen(width, height)) return nullptr;
  return renderer;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
  if (!window) return nullptr;
  std::unique_ptr<SdlRenderer> renderer(new SdlRenderer());
  renderer->renderer_ = SDL_CreateRenderer(
      window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer->renderer_) {
    renderer->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer->renderer_) return nullptr;
  renderer->windowed_ = true;
  SDL_RendererInfo info;
  renderer->software_ = SDL_GetRendererInfo(renderer->renderer_, &info) == 0 &&
                        (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_SetRenderDrawBlendMode(renderer->renderer_, SDL_BLENDMODE_BLEND);
  return renderer;
}

SdlRenderer::~SdlRenderer() {
  for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

bool SdlRenderer::resizeOffscreen(int width, int height) {
  if (windowed_ || width <= 0 || height <= 0) return false;
  // The surface is square, so a turned frame fits in it and only the part in use changes.
  if (surface_ && width <= surface_->w && height <= surface_->h) {
    usedWidth_ = width;
    usedHeight_ = height;
    return true;
  }
  // Textures belong to the renderer that made them, so the surface (and with it the
  // renderer) can only be replaced while no texture exists.
  if (renderer_ && !textures_.empty()) return false;
  const int side = std::max(width, height);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    SDL_FreeSurface(surface);
    return false;
  }
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  renderer_ = renderer;
  surface_ = surface;
  usedWidth_ = width;
  usedHeight_ = height;
  software_ = true;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return true;
}

int SdlRenderer::outputWidth() const {
  if (surface_) return usedWidth_;
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderer::outputHeight() const {
  if (surface_) return usedHeight_;
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

scene::TextureId SdlRenderer::add(SDL_Texture* texture) {
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  scene::TextureId id = nextId_++;
  textures_[id] = texture;
  return id;
}

scene::TextureId SdlRenderer::loadTexture(const std::string& fullPath, scene::Size& pixelSize) {
  if (!renderer_ || !imageLibraryReady()) return 0;
  SDL_Surface* image = IMG_Load(fullPath.c_str());
  if (!image) return 0;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, image);
  int w = image->w, h = image->h;
  SDL_FreeSurface(image);
  if (!texture) return 0;
  pixelSize = scene::Size(static_cast<float>(w), static_cast<float>(h));
  return add(texture);
}

scene::TextureId SdlRenderer::createTextTexture(const scene::TextRequest& request,
                                                scene::Size& pixelSize) {
  if (!renderer_) return 0;
  SDL_Surface* surface = text_.render(request);
  if (!surface) return 0;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  if (!texture) return 0;
  pixelSize = scene::Size(static_cast<float>(w), static_cast<float>(h));
  return add(texture);
}

scene::TextureId SdlRenderer::createTextureFromPixels(const std::uint8_t* rgba, int width,
                                                      int height) {
  if (!renderer_ || !rgba || width <= 0 || height <= 0) return 0;
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) return 0;
  SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
  return add(texture);
}

void SdlRenderer::releaseTexture(scene::TextureId texture) {
  auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  SDL_DestroyTexture(it->second);
  textures_.erase(it);
}

void SdlRenderer::beginFrame(const scene::ViewTransform& view, const scene::Color4B& clearColor) {
  view_ = view;
  scissors_.clear();
  stencils_.clear();
  if (!renderer_) return;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::drawQuad(scene::TextureId texture, const scene::Vertex (&v)[4]) {
  if (!renderer_) return;
  SDL_Texture* sdlTexture = nullptr;
  if (texture != 0) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    sdlTexture = it->second;
  }
  SDL_Vertex vertices[4] = {toSdl(v[0], view_), toSdl(v[1], view_), toSdl(v[2], view_),
                            toSdl(v[3], view_)};
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  if (software_ && sdlTexture) {
    int textureWidth = 0, textureHeight = 0;
    RectCopy copy;
    if (SDL_QueryTexture(sdlTexture, nullptr, nullptr, &textureWidth, &textureHeight) == 0 &&
        asRectCopy(vertices, textureWidth, textureHeight, copy)) {
      SDL_SetTextureColorMod(sdlTexture, copy.color.r, copy.color.g, copy.color.b);
      SDL_SetTextureAlphaMod(sdlTexture, copy.color.a);
      SDL_RenderCopyExF(renderer_, sdlTexture, &copy.source, &copy.destination, copy.angle,
                        nullptr, copy.flip);
      SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
      SDL_SetTextureAlphaMod(sdlTexture, 255);
      return;
    }
  }
  SDL_RenderGeometry(renderer_, sdlTexture, vertices, 4, kIndices, 6);
}

void SdlRenderer::applyScissor() {
  if (!renderer_) return;
  if (scissors_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const scene::Rect& r = scissors_.back();
  SDL_Rect clip{static_cast<int>(std::floor(r.getMinX())), static_cast<int>(std::floor(r.getMinY())),
                static_cast<int>(std::ceil(r.size.width)), static_cast<int>(std::ceil(r.size.height))};
  // An empty clip rectangle means "no clipping" to SDL; clip to a pixel off-screen instead.
  if (clip.w <= 0 || clip.h <= 0) clip = SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::pushScissor(const scene::Rect& worldRect) {
  scene::Vec2 a = view_.toPixels(worldRect.origin);
  scene::Vec2 b = view_.toPixels(worldRect.origin + scene::Vec2(worldRect.size.width, worldRect.size.height));
  scene::Rect pixels(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
  if (!scissors_.empty()) {
    const scene::Rect& outer = scissors_.back();
    float minX = std::max(outer.getMinX(), pixels.getMinX());
    float minY = std::max(outer.getMinY(), pixels.getMinY());
    float maxX = std::min(outer.getMaxX(), pixels.getMaxX());
    float maxY = std::min(outer.getMaxY(), pixels.getMaxY());
    pixels = scene::Rect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
  }
  scissors_.push_back(pixels);
  applyScissor();
}

void SdlRenderer::popScissor() {
  if (!scissors_.empty()) scissors_.pop_back();
  applyScissor();
}

SDL_Texture* SdlRenderer::makeTarget() {
  int w = outputWidth(), h = outputHeight();
  SDL_Texture* target =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) return nullptr;
  SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
  SDL_SetRenderTarget(renderer_, target);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderClear(renderer_);
  applyScissor();
  return target;
}

bool SdlRenderer::readTarget(SDL_Texture* target, std::vector<std::uint8_t>& rgba) {
  int w = outputWidth(), h = outputHeight();
  rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
  SDL_SetRenderTarget(renderer_, target);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
}

void SdlRenderer::beginStencil() {
  if (!renderer_) return;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  stencils_.push_back(Stencil{previous, makeTarget()});
}

void SdlRenderer::beginClipped(float alphaThreshold, bool inverted) {
  if (!renderer_ || stencils_.empty()) return;
  Stencil& stencil = stencils_.back();
  stencil.threshold = alphaThreshold;
  stencil.inverted = inverted;
  stencil.content = makeTarget();
}

void SdlRenderer::endClipped() {
  if (!renderer_ || stencils_.empty()) return;
  Stencil stencil = stencils_.back();
  stencils_.pop_back();
  std::vector<std::uint8_t> mask, content;
  bool ok = stencil.mask && stencil.content && readTarget(stencil.mask, mask) &&
            readTarget(stencil.content, content);
  SDL_SetRenderTarget(renderer_, stencil.previousTarget);
  applyScissor();
  if (ok) {
    // A stencil pixel lets content through when its alpha is above the threshold; a
    // threshold of 1 or more accepts any stencil pixel that is not fully transparent.
    int limit = stencil.threshold >= 1.0f ? 0 : static_cast<int>(stencil.threshold * 255.0f);
    for (std::size_t i = 3; i < content.size(); i += 4) {
      bool inside = mask[i] > limit;
      if (inside == stencil.inverted) content[i] = 0;
    }
    int w = outputWidth(), h = outputHeight();
    SDL_Texture* composite = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                               SDL_TEXTUREACCESS_STATIC, w, h);
    if (composite) {
      SDL_UpdateTexture(composite, nullptr, content.data(), w * 4);
      SDL_SetTextureBlendMode(composite, SDL_BLENDMODE_BLEND);
      const SDL_Rect frame{0, 0, w, h};
      SDL_RenderCopy(renderer_, composite, nullptr, &frame);
      SDL_DestroyTexture(composite);
    }
  }
  if (stencil.mask) SDL_DestroyTexture(stencil.mask);
  if (stencil.content) SDL_DestroyTexture(stencil.content);
}

void SdlRenderer::endFrame() {
  if (!renderer_) return;
  // Unbalanced stencils (a node threw away its end) must not leave us drawing off-screen.
  while (!stencils_.empty()) endClipped();
  SDL_SetRenderTarget(renderer_, nullptr);
  if (keepFrames_) {
    lastWidth_ = outputWidth();
    lastHeight_ = outputHeight();
    lastFrame_.assign(static_cast<std::size_t>(lastWidth_) * lastHeight_ * 4, 0);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Rect frame{0, 0, lastWidth_, lastHeight_};
    if (SDL_RenderReadPixels(renderer_, &frame, SDL_PIXELFORMAT_RGBA32, lastFrame_.data(),
                             lastWidth_ * 4) != 0) {
      lastFrame_.clear();
    }
  }
  if (windowed_) SDL_RenderPresent(renderer_);
}

bool SdlRenderer::saveLastFrame(const std::string& path) const {
  if (lastFrame_.empty() || !imageLibraryReady()) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(lastFrame_.data()), lastWidth_, lastHeight_, 32, lastWidth_ * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  // The picture is made in memory and written with every error checked: the image library's
  // own file writing reports success on a full disk.
  std::vector<std::uint8_t> png(lastFrame_.size() + (1u << 20));
  SDL_RWops* memory = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
  bool ok = memory && IMG_SavePNG_RW(surface, memory, 0) == 0;
  const Sint64 size = ok ? SDL_RWtell(memory) : -1;
  if (memory) SDL_RWclose(memory);
  SDL_FreeSurface(surface);
  if (!ok || size <= 0) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  ok = std::fwrite(png.data(), 1, static_cast<std::size_t>(size), file) == static_cast<std::size_t>(size);
  ok = std::fflush(file) == 0 && ok;
  return std::fclose(file) == 0 && ok;
}

scene::Color4B SdlRenderer::pixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= lastWidth_ || y >= lastHeight_ || lastFrame_.empty()) return {0, 0, 0, 0};
  const std::uint8_t* p = &lastFrame_[(static_cast<std::size_t>(y) * lastWidth_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace platform
