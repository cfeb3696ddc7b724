// SdlRenderer.cpp: geometry submission, texture handles, clipping and frame capture.
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

bool imageLibraryReady() {
  static const bool ready = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) != 0;
  return ready;
}

SDL_Vertex toSdl(const scene::Vertex& pixel, float originX, float originY) {
  return SDL_Vertex{SDL_FPoint{pixel.position.x - originX, pixel.position.y - originY},
                    SDL_Color{pixel.color.r, pixel.color.g, pixel.color.b, pixel.color.a},
                    SDL_FPoint{pixel.texCoord.x, pixel.texCoord.y}};
}

// True when no pixel of the picture lets anything through: no alpha channel and no colour key,
// or an alpha channel that is 255 everywhere.
bool isOpaque(SDL_Surface* image) {
  const SDL_PixelFormat* format = image->format;
  if (SDL_HasColorKey(image) || format->palette) return false;
  if (format->Amask == 0) return true;
  if (format->BytesPerPixel != 4) return false;
  if (SDL_MUSTLOCK(image) && SDL_LockSurface(image) != 0) return false;
  bool opaque = true;
  const Uint32 mask = format->Amask;
  for (int y = 0; y < image->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) +
                                                      static_cast<std::size_t>(y) * image->pitch);
    for (int x = 0; x < image->w; ++x) {
      if ((row[x] & mask) != mask) {
        opaque = false;
        break;
      }
    }
  }
  if (SDL_MUSTLOCK(image)) SDL_UnlockSurface(image);
  return opaque;
}

// The largest rectangle of fully opaque pixels grown row by row from the picture's centre (a
// framed or rounded picture: all of it but the border); empty when the centre lets light through
// or the picture is too small for the split to pay. Drawn at full opacity, that part needs no
// blending.
SDL_Rect opaqueInterior(SDL_Surface* image) {
  constexpr int kMinSide = 64;
  const SDL_PixelFormat* format = image->format;
  const int w = image->w, h = image->h;
  if (format->BytesPerPixel != 4 || format->Amask == 0 || w < kMinSide || h < kMinSide) return {};
  if (SDL_MUSTLOCK(image) && SDL_LockSurface(image) != 0) return {};
  const Uint32 mask = format->Amask;
  const int middle = w / 2;
  // The opaque run through the middle column of a row, [left, right); false when there is none.
  auto span = [&](int y, int& left, int& right) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) +
                                                      static_cast<std::size_t>(y) * image->pitch);
    if ((row[middle] & mask) != mask) return false;
    left = middle;
    while (left > 0 && (row[left - 1] & mask) == mask) --left;
    right = middle + 1;
    while (right < w && (row[right] & mask) == mask) ++right;
    return true;
  };
  SDL_Rect best{0, 0, 0, 0};
  int top = h / 2, bottom = h / 2, left = 0, right = 0;
  if (span(top, left, right)) {
    ++bottom;
    // One row at a time, above and below in turn, keeping the largest rectangle seen.
    bool up = true, down = true, grewUp = false;
    for (;;) {
      if (static_cast<long>(right - left) * (bottom - top) > static_cast<long>(best.w) * best.h)
        best = SDL_Rect{left, top, right - left, bottom - top};
      int l = 0, r = 0;
      bool grown = false;
      for (int attempt = 0; attempt < 2 && !grown; ++attempt) {
        if ((attempt == 0) != grewUp) {
          if (up && top > 0 && span(top - 1, l, r)) {
            --top;
            grown = grewUp = true;
          } else {
            up = false;
          }
        } else if (down && bottom < h && span(bottom, l, r)) {
          ++bottom;
          grown = true;
          grewUp = false;
        } else {
          down = false;
        }
      }
      if (!grown) break;
      left = std::max(left, l);
      right = std::min(right, r);
      if (right <= left) break;
    }
  }
  if (SDL_MUSTLOCK(image)) SDL_UnlockSurface(image);
  if (best.w < kMinSide || best.h < kMinSide) return {};
  return best;
}

bool sameVertex(const scene::Vertex& a, const scene::Vertex& b) {
  return a.position == b.position && a.texCoord == b.texCoord && a.color == b.color;
}

bool sameView(const scene::ViewTransform& a, const scene::ViewTransform& b) {
  return a.frameWidth == b.frameWidth && a.frameHeight == b.frameHeight && a.scaleX == b.scaleX &&
         a.scaleY == b.scaleY && a.offsetX == b.offsetX && a.offsetY == b.offsetY;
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
    if (left && top)
      topLeft = &p;
    else if (right && top)
      topRight = &p;
    else if (left && bottom)
      bottomLeft = &p;
    else if (right && bottom)
      bottomRight = &p;
    else
      return false;
  }
  if (!topLeft || !topRight || !bottomLeft || !bottomRight) return false;
  float ux = topRight->position.x - topLeft->position.x,
        uy = topRight->position.y - topLeft->position.y;
  float vx = bottomLeft->position.x - topLeft->position.x,
        vy = bottomLeft->position.y - topLeft->position.y;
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
  float centreX = topLeft->position.x + (ux + vx) / 2,
        centreY = topLeft->position.y + (uy + vy) / 2;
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
      window, -1,
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer->renderer_) {
    renderer->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer->renderer_) return nullptr;
  renderer->windowed_ = true;
  SDL_RendererInfo info;
  renderer->software_ = SDL_GetRendererInfo(renderer->renderer_, &info) == 0 &&
                        (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (renderer->software_) renderer->frameFormat_ = SDL_GetWindowPixelFormat(window);
  SDL_SetRenderDrawBlendMode(renderer->renderer_, SDL_BLENDMODE_BLEND);
  return renderer;
}

SdlRenderer::~SdlRenderer() {
  for (ScaledCopy& copy : scaledCopies_) SDL_DestroyTexture(copy.texture);
  for (SolidFill& fill : solidFills_) SDL_DestroyTexture(fill.texture);
  for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture.texture);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  freeSurface();
}

void SdlRenderer::freeSurface() {
  if (!surface_) return;
  SDL_FreeSurface(surface_);
  surface_ = nullptr;
  std::free(pixels_);
  pixels_ = nullptr;
  side_ = 0;
}

bool SdlRenderer::resizeOffscreen(int width, int height) {
  if (windowed_ || width <= 0 || height <= 0) return false;
  // A turned frame, or any frame within the first one's longer side, keeps the surface (and
  // with it the renderer and every texture): only the surface's shape over the buffer changes.
  if (surface_ && width <= side_ && height <= side_) {
    // The frame's rows lie at the start of the buffer, one after the other; the rest of the
    // square is never drawn on, and never takes memory. SDL reads the shape from the surface
    // at every draw; the viewport it derives from it is set again.
    surface_->w = width;
    surface_->h = height;
    surface_->pitch = width * 4;
    SDL_SetClipRect(surface_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    usedWidth_ = width;
    usedHeight_ = height;
    invalidate();
    return true;
  }
  // Textures belong to the renderer that made them, so the surface (and with it the
  // renderer) can only be replaced while no texture exists.
  if (renderer_ && !textures_.empty()) return false;
  const int side = std::max(width, height);
  // Room for the frame turned either way. The buffer comes zeroed and untouched from the
  // system (an SDL surface of its own would be cleared byte by byte), so only the frame's part
  // of it is ever resident.
  void* pixels = std::calloc(static_cast<std::size_t>(side) * side, 4);
  if (!pixels) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    if (surface) SDL_FreeSurface(surface);
    std::free(pixels);
    return false;
  }
  if (renderer_) SDL_DestroyRenderer(renderer_);
  freeSurface();
  renderer_ = renderer;
  surface_ = surface;
  pixels_ = pixels;
  side_ = side;
  usedWidth_ = width;
  usedHeight_ = height;
  software_ = true;
  frameFormat_ = SDL_PIXELFORMAT_ARGB8888;
  invalidate();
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

scene::TextureId SdlRenderer::add(SDL_Texture* texture, bool opaque) {
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  TextureEntry entry;
  entry.texture = texture;
  SDL_QueryTexture(texture, nullptr, nullptr, &entry.width, &entry.height);
  entry.opaque = opaque;
  scene::TextureId id = nextId_++;
  textures_[id] = entry;
  return id;
}

std::uint32_t SdlRenderer::translucentFormat() const {
  return software_ ? SDL_PIXELFORMAT_ARGB8888 : 0;
}

const SdlRenderer::TextureEntry* SdlRenderer::entry(scene::TextureId texture) const {
  auto it = textures_.find(texture);
  return it == textures_.end() ? nullptr : &it->second;
}

namespace {

// A decoded picture: opaque ones already in the frame's layout when the renderer has one.
class SdlDecodedImage : public scene::DecodedImage {
 public:
  SdlDecodedImage(SDL_Surface* surface, bool opaque)
      : surface(surface), opaque(opaque), interior(opaque ? SDL_Rect{} : opaqueInterior(surface)) {}
  ~SdlDecodedImage() override { SDL_FreeSurface(surface); }
  SDL_Surface* surface;
  bool opaque;
  SDL_Rect interior;  // of a picture with transparency: see opaqueInterior
};

std::unique_ptr<SdlDecodedImage> decodePicture(const std::string& fullPath,
                                               std::uint32_t frameFormat,
                                               std::uint32_t translucentFormat) {
  if (!imageLibraryReady()) return nullptr;
  SDL_Surface* image = IMG_Load(fullPath.c_str());
  if (!image) return nullptr;
  const bool opaque = isOpaque(image);
  // An opaque picture in the frame's own layout is a plain copy for the software renderer;
  // any other layout sends every pixel through SDL's generic converting blend.
  const std::uint32_t format = opaque ? frameFormat : translucentFormat;
  if (format != 0 && image->format->format != format) {
    if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(image, format, 0)) {
      SDL_FreeSurface(image);
      image = converted;
    }
  }
  return std::make_unique<SdlDecodedImage>(image, opaque);
}

}  // namespace

scene::ImageDecoder SdlRenderer::imageDecoder() const {
  const std::uint32_t format = opaqueCopies_ ? frameFormat_ : 0;
  const std::uint32_t translucent = translucentFormat();
  return
      [format, translucent](const std::string& fullPath) -> std::unique_ptr<scene::DecodedImage> {
        return decodePicture(fullPath, format, translucent);
      };
}

scene::TextureId SdlRenderer::uploadImage(std::unique_ptr<scene::DecodedImage> image,
                                          scene::Size& pixelSize) {
  auto* decoded = dynamic_cast<SdlDecodedImage*>(image.get());
  if (!renderer_ || !decoded) return 0;
  SDL_Surface* surface = decoded->surface;
  SDL_Texture* texture = nullptr;
  if (decoded->opaque && frameFormat_ != 0 && surface->format->format == frameFormat_) {
    texture = SDL_CreateTexture(renderer_, frameFormat_, SDL_TEXTUREACCESS_STATIC, surface->w,
                                surface->h);
    if (texture && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
      SDL_DestroyTexture(texture);
      texture = nullptr;
    }
  }
  if (!texture) texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!texture) return 0;
  pixelSize = scene::Size(static_cast<float>(surface->w), static_cast<float>(surface->h));
  const scene::TextureId id = add(texture, decoded->opaque && opaqueCopies_);
  if (opaqueCopies_) textures_[id].interior = decoded->interior;
  return id;
}

scene::TextureId SdlRenderer::loadTexture(const std::string& fullPath, scene::Size& pixelSize) {
  if (!renderer_) return 0;
  return uploadImage(decodePicture(fullPath, opaqueCopies_ ? frameFormat_ : 0, translucentFormat()),
                     pixelSize);
}

scene::TextureId SdlRenderer::createTextTexture(const scene::TextRequest& request,
                                                scene::Size& pixelSize) {
  if (!renderer_) return 0;
  SDL_Surface* surface = text_.render(request);
  if (!surface) return 0;
  if (const std::uint32_t format = translucentFormat();
      format != 0 && surface->format->format != format) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
    SDL_FreeSurface(surface);
    if (!converted) return 0;
    surface = converted;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  if (!texture) return 0;
  pixelSize = scene::Size(static_cast<float>(w), static_cast<float>(h));
  return add(texture, false);
}

scene::TextureId SdlRenderer::createTextureFromPixels(const std::uint8_t* rgba, int width,
                                                      int height) {
  if (!renderer_ || !rgba || width <= 0 || height <= 0) return 0;
  const std::uint32_t format = translucentFormat() != 0
                                   ? translucentFormat()
                                   : static_cast<std::uint32_t>(SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) return 0;
  if (format == SDL_PIXELFORMAT_RGBA32) {
    SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
  } else {
    std::vector<std::uint8_t> converted(static_cast<std::size_t>(width) * height * 4);
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, format,
                      converted.data(), width * 4);
    SDL_UpdateTexture(texture, nullptr, converted.data(), width * 4);
  }
  return add(texture, false);
}

void SdlRenderer::releaseTexture(scene::TextureId texture) {
  auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  dropScaledCopies(texture);
  SDL_DestroyTexture(it->second.texture);
  textures_.erase(it);
}

bool SdlRenderer::Command::operator==(const Command& other) const {
  if (kind != other.kind || texture != other.texture) return false;
  switch (kind) {
    case CommandKind::Quad:
      for (int i = 0; i < 4; ++i) {
        if (!sameVertex(vertices[i], other.vertices[i])) return false;
      }
      return true;
    case CommandKind::PushScissor:
      return rect == other.rect;
    case CommandKind::BeginClipped:
      return threshold == other.threshold && inverted == other.inverted;
    default:
      return true;
  }
}

void SdlRenderer::beginFrame(const scene::ViewTransform& view, const scene::Color4B& clearColor) {
  view_ = view;
  clearColor_ = clearColor;
  scissors_.clear();
  commands_.clear();
}

void SdlRenderer::drawQuad(scene::TextureId texture, const scene::Vertex (&v)[4]) {
  Command command;
  command.kind = CommandKind::Quad;
  command.texture = texture;
  for (int i = 0; i < 4; ++i) {
    command.vertices[i] = v[i];
    command.vertices[i].position = view_.toPixels(v[i].position);
  }
  commands_.push_back(command);
}

void SdlRenderer::pushScissor(const scene::Rect& worldRect) {
  scene::Vec2 a = view_.toPixels(worldRect.origin);
  scene::Vec2 b =
      view_.toPixels(worldRect.origin + scene::Vec2(worldRect.size.width, worldRect.size.height));
  scene::Rect pixels(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                     std::fabs(b.y - a.y));
  if (!scissors_.empty()) {
    const scene::Rect& outer = scissors_.back();
    float minX = std::max(outer.getMinX(), pixels.getMinX());
    float minY = std::max(outer.getMinY(), pixels.getMinY());
    float maxX = std::min(outer.getMaxX(), pixels.getMaxX());
    float maxY = std::min(outer.getMaxY(), pixels.getMaxY());
    pixels = scene::Rect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
  }
  scissors_.push_back(pixels);
  Command command;
  command.kind = CommandKind::PushScissor;
  command.rect = pixels;
  commands_.push_back(command);
}

void SdlRenderer::popScissor() {
  if (!scissors_.empty()) scissors_.pop_back();
  Command command;
  command.kind = CommandKind::PopScissor;
  commands_.push_back(command);
}

void SdlRenderer::beginStencil() {
  Command command;
  command.kind = CommandKind::BeginStencil;
  commands_.push_back(command);
}

void SdlRenderer::beginClipped(float alphaThreshold, bool inverted) {
  Command command;
  command.kind = CommandKind::BeginClipped;
  command.threshold = alphaThreshold;
  command.inverted = inverted;
  commands_.push_back(command);
}

void SdlRenderer::endClipped() {
  Command command;
  command.kind = CommandKind::EndClipped;
  commands_.push_back(command);
}

void SdlRenderer::endFrame() {
  if (!renderer_) return;
  const int width = outputWidth(), height = outputHeight();
  const bool unchanged = havePainted_ && !paintEveryFrame_ && width == lastOutputWidth_ &&
                         height == lastOutputHeight_ && sameView(view_, lastView_) &&
                         clearColor_ == lastClearColor_ && commands_ == lastCommands_;
  lastFramePainted_ = !unchanged;
  if (!unchanged) {
    paint();
    lastFrameCurrent_ = false;
    std::swap(commands_, lastCommands_);
    lastView_ = view_;
    lastClearColor_ = clearColor_;
    lastOutputWidth_ = width;
    lastOutputHeight_ = height;
    havePainted_ = true;
  }
  commands_.clear();
  if (keepFrames_ && !lastFrameCurrent_) {
    lastWidth_ = width;
    lastHeight_ = height;
    lastFrame_.assign(static_cast<std::size_t>(lastWidth_) * lastHeight_ * 4, 0);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Rect frame{0, 0, lastWidth_, lastHeight_};
    if (SDL_RenderReadPixels(renderer_, &frame, SDL_PIXELFORMAT_RGBA32, lastFrame_.data(),
                             lastWidth_ * 4) != 0) {
      lastFrame_.clear();
    } else {
      lastFrameCurrent_ = true;
    }
  }
  if (windowed_ && !unchanged) SDL_RenderPresent(renderer_);
}

namespace {

// Pixel bounds of a quad, whole pixels outwards.
SDL_Rect boundsOf(const scene::Vertex (&v)[4]) {
  float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
  for (const scene::Vertex& p : v) {
    minX = std::min(minX, p.position.x);
    maxX = std::max(maxX, p.position.x);
    minY = std::min(minY, p.position.y);
    maxY = std::max(maxY, p.position.y);
  }
  int x0 = static_cast<int>(std::floor(minX)), y0 = static_cast<int>(std::floor(minY));
  return SDL_Rect{x0, y0, static_cast<int>(std::ceil(maxX)) - x0,
                  static_cast<int>(std::ceil(maxY)) - y0};
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Drawn at an opacity of at most 1/255 a quad moves no channel by more than one step, lost in
// rounding (the board's 64 touch squares are such, under the board picture): left out.
bool transparent(const scene::Vertex (&v)[4]) {
  return v[0].color.a <= 1 && v[1].color.a <= 1 && v[2].color.a <= 1 && v[3].color.a <= 1;
}

bool fullyOpaqueColour(const scene::Vertex (&v)[4]) {
  return v[0].color.a == 255 && v[1].color.a == 255 && v[2].color.a == 255 && v[3].color.a == 255;
}

// A quad of one colour that is an upright rectangle, as the whole pixels SDL's triangle filler
// covers for it: the corners cut down to whole pixels, the right and bottom edges left out (a
// grid's touch areas scroll by fractions of a pixel). That filler blends a triangle through a
// scratch surface the size of its bounds (a full-frame dim layer costs two frame-sized
// buffers), while SDL blends a filled rectangle in place.
bool asFillRect(const SDL_Vertex (&v)[4], SDL_Rect& out) {
  const SDL_Color& c = v[0].color;
  float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
  for (const SDL_Vertex& p : v) {
    if (p.color.r != c.r || p.color.g != c.g || p.color.b != c.b || p.color.a != c.a) return false;
    minX = std::min(minX, p.position.x);
    maxX = std::max(maxX, p.position.x);
    minY = std::min(minY, p.position.y);
    maxY = std::max(maxY, p.position.y);
  }
  // Every corner on the bounds, and the four corners all different: an upright rectangle.
  int corners = 0;
  for (const SDL_Vertex& p : v) {
    const bool left = p.position.x == minX, right = p.position.x == maxX;
    const bool bottom = p.position.y == minY, top = p.position.y == maxY;
    if (!(left || right) || !(top || bottom)) return false;
    corners |= 1 << ((right ? 1 : 0) + (top ? 2 : 0));
  }
  if (corners != 15) return false;
  const int x0 = static_cast<int>(minX), x1 = static_cast<int>(maxX);
  const int y0 = static_cast<int>(minY), y1 = static_cast<int>(maxY);
  out = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
  return true;
}

}  // namespace

void SdlRenderer::paint() {
  const int width = outputWidth(), height = outputHeight();
  const SDL_Rect frame{0, 0, width, height};
  const std::size_t count = commands_.size();

  // Which quads to leave out: the (all but) transparent ones, and those wholly under a later opaque
  // upright picture drawn at full opacity outside every clip (it paints over whatever they left,
  // in a stencil or not).
  std::vector<char> skip(count, 0);
  std::vector<SDL_Rect> covers;
  bool frameCovered = false;  // by an opaque picture copied at its own size: no clear needed
  {
    std::vector<int> depthAt(count, 0);
    int depth = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const CommandKind kind = commands_[i].kind;
      if (kind == CommandKind::PopScissor || kind == CommandKind::EndClipped)
        depth = std::max(0, depth - 1);
      depthAt[i] = depth;
      if (kind == CommandKind::PushScissor || kind == CommandKind::BeginStencil) ++depth;
    }
    for (std::size_t k = count; k-- > 0;) {
      const Command& command = commands_[k];
      if (command.kind != CommandKind::Quad) continue;
      if (transparent(command.vertices)) {
        skip[k] = 1;
        continue;
      }
      SDL_Rect bounds = boundsOf(command.vertices);
      for (const SDL_Rect& cover : covers) {
        if (contains(cover, bounds)) {
          skip[k] = 1;
          break;
        }
      }
      if (skip[k] || depthAt[k] != 0 || command.texture == 0) continue;
      const TextureEntry* texture = entry(command.texture);
      if (!texture || !texture->opaque || !fullyOpaqueColour(command.vertices)) continue;
      SDL_Vertex vertices[4];
      for (int i = 0; i < 4; ++i) vertices[i] = toSdl(command.vertices[i], 0, 0);
      RectCopy copy;
      if (!asRectCopy(vertices, texture->width, texture->height, copy)) continue;
      if (std::fabs(std::remainder(copy.angle, 360.0)) > 1e-3) continue;
      const SDL_FRect& d = copy.destination;
      const SDL_Rect at{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w),
                        static_cast<int>(d.h)};
      if (at.w == copy.source.w && at.h == copy.source.h && copy.flip == SDL_FLIP_NONE &&
          contains(at, frame)) {
        frameCovered = true;
      }
      // A pixel inside from every edge, whatever way SDL rounds the rectangle.
      int x0 = static_cast<int>(std::ceil(d.x)) + 1, y0 = static_cast<int>(std::ceil(d.y)) + 1;
      int x1 = static_cast<int>(std::floor(d.x + d.w)) - 1,
          y1 = static_cast<int>(std::floor(d.y + d.h)) - 1;
      if (x1 > x0 && y1 > y0) covers.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    }
  }

  std::vector<SDL_Rect> holes;
  findHoles(holes);

  SDL_SetRenderTarget(renderer_, nullptr);
  originX_ = originY_ = 0.0f;
  scissors_.clear();
  stencils_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (!frameCovered) {
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(renderer_);
  }
  lastDrawCount_ = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const Command& command = commands_[k];
    switch (command.kind) {
      case CommandKind::Quad: {
        if (skip[k]) break;
        const TextureEntry* texture = nullptr;
        if (command.texture != 0 && !(texture = entry(command.texture))) break;
        paintQuad(command.texture, texture, command.vertices, holes[k]);
        ++lastDrawCount_;
        break;
      }
      case CommandKind::PushScissor:
        scissors_.push_back(command.rect);
        applyScissor();
        break;
      case CommandKind::PopScissor:
        if (!scissors_.empty()) scissors_.pop_back();
        applyScissor();
        break;
      case CommandKind::BeginStencil: {
        // The stencil's reach: everything its mask draws (a mask shows content only where it
        // drew), or the whole frame when it is inverted.
        SDL_Rect area{0, 0, 0, 0};
        bool inverted = false, first = true;
        int nested = 0;
        for (std::size_t j = k + 1; j < count; ++j) {
          const Command& inner = commands_[j];
          if (inner.kind == CommandKind::BeginStencil) ++nested;
          if (inner.kind == CommandKind::EndClipped && nested > 0) --nested;
          if (inner.kind == CommandKind::BeginClipped && nested == 0) {
            inverted = inner.inverted;
            break;
          }
          if (inner.kind != CommandKind::Quad || skip[j] || transparent(inner.vertices)) continue;
          SDL_Rect bounds = boundsOf(inner.vertices);
          if (first) {
            area = bounds;
            first = false;
          } else {
            SDL_UnionRect(&area, &bounds, &area);
          }
        }
        if (inverted) area = frame;
        SDL_Rect clipped{0, 0, 0, 0};
        if (!SDL_IntersectRect(&area, &frame, &clipped)) clipped = SDL_Rect{0, 0, 0, 0};
        paintBeginStencil(clipped);
        break;
      }
      case CommandKind::BeginClipped:
        paintBeginClipped(command.threshold, command.inverted);
        break;
      case CommandKind::EndClipped:
        paintEndClipped();
        break;
    }
  }
  // Unbalanced stencils (a node threw away its end) must not leave us drawing off-screen.
  while (!stencils_.empty()) paintEndClipped();
  SDL_SetRenderTarget(renderer_, nullptr);
  originX_ = originY_ = 0.0f;
  // Copies no longer drawn at their size go (a tile that scrolled away, a scale that changed).
  dropScaledCopies(0);
  for (auto it = solidFills_.begin(); it != solidFills_.end();) {
    if (it->lastUsed + 2 < paints_) {
      SDL_DestroyTexture(it->texture);
      it = solidFills_.erase(it);
    } else {
      ++it;
    }
  }
  ++paints_;
}

bool SdlRenderer::ScaledCopy::matches(scene::TextureId otherSource, const SDL_Rect& otherRegion,
                                      int otherWidth, int otherHeight,
                                      const SDL_Color& otherTint) const {
  return source == otherSource && width == otherWidth && height == otherHeight &&
         SDL_RectEquals(&region, &otherRegion) && tint.r == otherTint.r && tint.g == otherTint.g &&
         tint.b == otherTint.b;
}

SDL_Texture* SdlRenderer::scaledCopy(scene::TextureId source, const TextureEntry& entry,
                                     const SDL_Rect& region, int width, int height,
                                     const SDL_Color& tint) {
  for (ScaledCopy& copy : scaledCopies_) {
    if (copy.matches(source, region, width, height, tint)) {
      copy.lastUsed = paints_;
      return copy.texture;
    }
  }
  // Only pictures drawn at one size frame after frame are worth keeping (tiles, icons). A large
  // one (a board) is kept only once the previous paint drew it at this size too, and one at a
  // time: stretched with blending, SDL makes and fills a frame-sized buffer for every draw. A
  // tinted one (a label: SDL blends tinted pictures pixel by pixel in plain C) likewise waits for
  // a second paint, so that a text that changes every frame is not copied every frame.
  constexpr std::size_t kMaxCopies = 96;
  constexpr long kMaxPixels = 512L * 512L;
  if (scaledCopies_.size() >= kMaxCopies) return nullptr;
  const bool large = static_cast<long>(width) * height > kMaxPixels;
  const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
  if (large || tinted) {
    auto request = std::find_if(requests_.begin(), requests_.end(), [&](const ScaledCopy& r) {
      return r.matches(source, region, width, height, tint);
    });
    if (request == requests_.end()) {
      requests_.push_back(ScaledCopy{source, region, width, height, nullptr, paints_, tint});
      return nullptr;
    }
    const bool again = request->lastUsed + 1 == paints_;
    request->lastUsed = paints_;
    if (!again || (large && haveLargeCopy())) return nullptr;
    requests_.erase(request);
  }
  Uint32 format = 0;
  SDL_QueryTexture(entry.texture, &format, nullptr, nullptr, nullptr);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, texture);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(entry.texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(entry.texture, 255);
  const SDL_Rect whole{0, 0, width, height};
  SDL_RenderCopy(renderer_, entry.texture, &region, &whole);
  SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
  SDL_SetRenderTarget(renderer_, previous);
  applyScissor();
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  scaledCopies_.push_back(ScaledCopy{source, region, width, height, texture, paints_, tint});
  return texture;
}

SDL_Texture* SdlRenderer::solidFill(const SDL_Color& colour, int width, int height) {
  const Uint32 key =
      (Uint32{colour.r} << 24) | (Uint32{colour.g} << 16) | (Uint32{colour.b} << 8) | colour.a;
  for (SolidFill& fill : solidFills_) {
    if (fill.colour == key && fill.width == width && fill.height == height) {
      fill.lastUsed = paints_;
      return fill.texture;
    }
  }
  // Translucent ones only, and at most 4 MiB kept: the few sizes a screen draws again and
  // again (a grid's touch areas), not a fade over the whole frame.
  const std::uint32_t format = translucentFormat();
  constexpr long kMaxPixels = 1L << 20;
  long kept = static_cast<long>(width) * height;
  for (const SolidFill& fill : solidFills_) kept += static_cast<long>(fill.width) * fill.height;
  if (format == 0 || colour.a == 255 || kept > kMaxPixels ||
      static_cast<long>(width) * height > kMaxPixels / 4) {
    return nullptr;
  }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) return nullptr;
  const Uint8 rgba[4] = {colour.r, colour.g, colour.b, colour.a};
  Uint32 pixel = 0;
  SDL_ConvertPixels(1, 1, SDL_PIXELFORMAT_RGBA32, rgba, 4, format, &pixel, 4);
  std::vector<Uint32> pixels(static_cast<std::size_t>(width) * height, pixel);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  solidFills_.push_back(SolidFill{key, width, height, texture, paints_});
  return texture;
}

bool SdlRenderer::haveLargeCopy() const {
  constexpr long kMaxPixels = 512L * 512L;
  for (const ScaledCopy& copy : scaledCopies_) {
    if (static_cast<long>(copy.width) * copy.height > kMaxPixels) return true;
  }
  return false;
}

void SdlRenderer::dropScaledCopies(scene::TextureId source) {
  requests_.erase(std::remove_if(requests_.begin(), requests_.end(),
                                 [&](const ScaledCopy& r) {
                                   return source == 0 ? r.lastUsed + 1 < paints_
                                                      : r.source == source;
                                 }),
                  requests_.end());
  for (auto it = scaledCopies_.begin(); it != scaledCopies_.end();) {
    if (source == 0 ? it->lastUsed + 2 < paints_ : it->source == source) {
      SDL_DestroyTexture(it->texture);
      it = scaledCopies_.erase(it);
    } else {
      ++it;
    }
  }
}

namespace {

bool plain(const SDL_Color& c) {
  return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}

// A picture's opaque part (texture pixels) as it lies in a copy of `region` stretched to
// width x height, shrunk by a pixel on each side where the stretch mixed in what is outside it.
SDL_Rect scaledInterior(const SDL_Rect& interior, const SDL_Rect& region, int width, int height) {
  SDL_Rect inside{0, 0, 0, 0};
  if (!SDL_IntersectRect(&interior, &region, &inside)) return {0, 0, 0, 0};
  const double sx = static_cast<double>(width) / region.w,
               sy = static_cast<double>(height) / region.h;
  const int x0 = static_cast<int>(std::ceil((inside.x - region.x) * sx)) + 1;
  const int y0 = static_cast<int>(std::ceil((inside.y - region.y) * sy)) + 1;
  const int x1 = static_cast<int>(std::floor((inside.x + inside.w - region.x) * sx)) - 1;
  const int y1 = static_cast<int>(std::floor((inside.y + inside.h - region.y) * sy)) - 1;
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void SdlRenderer::findHoles(std::vector<SDL_Rect>& holes) const {
  const std::size_t count = commands_.size();
  holes.assign(count, SDL_Rect{0, 0, 0, 0});
  if (!software_) return;
  const SDL_Rect frame{0, 0, outputWidth(), outputHeight()};
  std::vector<SDL_Rect> clips{frame};  // as applyScissor sets them, outside every stencil
  struct Placed {
    std::size_t at;
    SDL_Rect rect;
  };
  std::vector<Placed> fills, covers;
  int stencils = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const Command& command = commands_[k];
    switch (command.kind) {
      case CommandKind::PushScissor: {
        const scene::Rect& r = command.rect;
        SDL_Rect clip{
            static_cast<int>(std::floor(r.getMinX())), static_cast<int>(std::floor(r.getMinY())),
            static_cast<int>(std::ceil(r.size.width)), static_cast<int>(std::ceil(r.size.height))};
        if (!SDL_IntersectRect(&clip, &clips.back(), &clip)) clip = SDL_Rect{0, 0, 0, 0};
        clips.push_back(clip);
        break;
      }
      case CommandKind::PopScissor:
        if (clips.size() > 1) clips.pop_back();
        break;
      case CommandKind::BeginStencil:
        ++stencils;
        break;
      case CommandKind::EndClipped:
        stencils = std::max(0, stencils - 1);
        break;
      case CommandKind::BeginClipped:
        break;
      case CommandKind::Quad: {
        // Only what is painted straight into the frame: a stencil's mask and content are
        // composited later.
        if (stencils != 0 || transparent(command.vertices)) break;
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i) vertices[i] = toSdl(command.vertices[i], 0, 0);
        if (command.texture == 0) {
          SDL_Rect fill;
          if (asFillRect(vertices, fill) && fill.w > 0 && fill.h > 0) fills.push_back({k, fill});
          break;
        }
        const TextureEntry* texture = entry(command.texture);
        if (!texture || !fullyOpaqueColour(command.vertices)) break;
        RectCopy copy;
        if (!asRectCopy(vertices, texture->width, texture->height, copy) ||
            copy.flip != SDL_FLIP_NONE || std::fabs(std::remainder(copy.angle, 360.0)) > 1e-3) {
          break;
        }
        const SDL_Rect interior =
            texture->opaque ? SDL_Rect{0, 0, texture->width, texture->height} : texture->interior;
        const int width = static_cast<int>(copy.destination.w);
        const int height = static_cast<int>(copy.destination.h);
        if (width <= 0 || height <= 0) break;
        const SDL_Rect inner = scaledInterior(interior, copy.source, width, height);
        // A pixel more inside on every side, whichever way SDL places the picture.
        SDL_Rect cover{static_cast<int>(copy.destination.x) + inner.x + 1,
                       static_cast<int>(copy.destination.y) + inner.y + 1, inner.w - 2,
                       inner.h - 2};
        if (cover.w > 0 && cover.h > 0 && SDL_IntersectRect(&cover, &clips.back(), &cover))
          covers.push_back({k, cover});
        break;
      }
    }
  }
  for (const Placed& fill : fills) {
    long best = 0;
    for (const Placed& cover : covers) {
      SDL_Rect cut;
      if (cover.at <= fill.at || !SDL_IntersectRect(&fill.rect, &cover.rect, &cut)) continue;
      const long area = static_cast<long>(cut.w) * cut.h;
      if (area > best) {
        best = area;
        holes[fill.at] = cut;
      }
    }
  }
}

void SdlRenderer::copyAround(SDL_Texture* texture, const SDL_Rect& source,
                             const SDL_FRect& destination, const SDL_Rect& interior) {
  // SDL places a copy at the truncated corner and size; drawn at its own size the parts below
  // are the same pixels as one copy, the opaque part a plain copy, the border around it blended.
  const SDL_Rect at{static_cast<int>(destination.x), static_cast<int>(destination.y),
                    static_cast<int>(destination.w), static_cast<int>(destination.h)};
  SDL_Rect inside{0, 0, 0, 0};
  if (at.w != source.w || at.h != source.h || !SDL_IntersectRect(&interior, &source, &inside)) {
    SDL_RenderCopyF(renderer_, texture, &source, &destination);
    return;
  }
  auto part = [&](int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    const SDL_Rect from{x, y, w, h};
    const SDL_Rect to{at.x + x - source.x, at.y + y - source.y, w, h};
    SDL_RenderCopy(renderer_, texture, &from, &to);
  };
  const int left = inside.x, top = inside.y, right = inside.x + inside.w,
            bottom = inside.y + inside.h;
  const int sourceRight = source.x + source.w, sourceBottom = source.y + source.h;
  part(source.x, source.y, source.w, top - source.y);
  part(source.x, bottom, source.w, sourceBottom - bottom);
  part(source.x, top, left - source.x, inside.h);
  part(right, top, sourceRight - right, inside.h);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &mode);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  part(left, top, inside.w, inside.h);
  SDL_SetTextureBlendMode(texture, mode);
}

void SdlRenderer::paintQuad(scene::TextureId id, const TextureEntry* texture,
                            const scene::Vertex (&pixels)[4], const SDL_Rect& hole) {
  SDL_Texture* sdlTexture = texture ? texture->texture : nullptr;
  SDL_Vertex vertices[4] = {
      toSdl(pixels[0], originX_, originY_), toSdl(pixels[1], originX_, originY_),
      toSdl(pixels[2], originX_, originY_), toSdl(pixels[3], originX_, originY_)};
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  if (software_ && !sdlTexture) {
    SDL_Rect rect;
    if (asFillRect(vertices, rect)) {
      const SDL_Color& c = vertices[0].color;
      SDL_Texture* solid = solidFill(c, rect.w, rect.h);
      if (!solid) SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      // Around the hole a later picture paints over (the whole rectangle when there is none).
      SDL_Rect parts[4] = {rect};
      int count = 1;
      SDL_Rect cut;
      if (SDL_IntersectRect(&rect, &hole, &cut)) {
        const int right = cut.x + cut.w, bottom = cut.y + cut.h;
        parts[0] = SDL_Rect{rect.x, rect.y, rect.w, cut.y - rect.y};
        parts[1] = SDL_Rect{rect.x, bottom, rect.w, rect.y + rect.h - bottom};
        parts[2] = SDL_Rect{rect.x, cut.y, cut.x - rect.x, cut.h};
        parts[3] = SDL_Rect{right, cut.y, rect.x + rect.w - right, cut.h};
        count = 4;
      }
      for (int i = 0; i < count; ++i) {
        const SDL_Rect& part = parts[i];
        if (part.w <= 0 || part.h <= 0) continue;
        if (solid) {
          const SDL_Rect from{part.x - rect.x, part.y - rect.y, part.w, part.h};
          SDL_RenderCopy(renderer_, solid, &from, &part);
        } else {
          SDL_RenderFillRect(renderer_, &part);
        }
      }
      return;
    }
  }
  if (sdlTexture) {
    SDL_SetTextureBlendMode(sdlTexture, texture->opaque && fullyOpaqueColour(pixels)
                                            ? SDL_BLENDMODE_NONE
                                            : SDL_BLENDMODE_BLEND);
  }
  if (software_ && sdlTexture) {
    RectCopy copy;
    if (asRectCopy(vertices, texture->width, texture->height, copy)) {
      // Drawn upright at another size: a copy kept at that size (as SDL would stretch it for
      // this draw, into a buffer of its own every time) makes it a plain copy. A tinted picture
      // with transparency is kept in its tint (at any size), so that it is a plain blend.
      const int drawnWidth = static_cast<int>(copy.destination.w);
      const int drawnHeight = static_cast<int>(copy.destination.h);
      const bool tinted =
          !texture->opaque && (copy.color.r != 255 || copy.color.g != 255 || copy.color.b != 255);
      const SDL_Color tint = tinted ? SDL_Color{copy.color.r, copy.color.g, copy.color.b, 255}
                                    : SDL_Color{255, 255, 255, 255};
      if (copy.flip == SDL_FLIP_NONE && std::fabs(std::remainder(copy.angle, 360.0)) < 1e-3 &&
          (drawnWidth != copy.source.w || drawnHeight != copy.source.h || tinted) &&
          drawnWidth > 0 && drawnHeight > 0) {
        if (SDL_Texture* scaled =
                scaledCopy(id, *texture, copy.source, drawnWidth, drawnHeight, tint)) {
          SDL_SetTextureBlendMode(scaled, texture->opaque && fullyOpaqueColour(pixels)
                                              ? SDL_BLENDMODE_NONE
                                              : SDL_BLENDMODE_BLEND);
          if (tinted)
            SDL_SetTextureColorMod(scaled, 255, 255, 255);
          else
            SDL_SetTextureColorMod(scaled, copy.color.r, copy.color.g, copy.color.b);
          SDL_SetTextureAlphaMod(scaled, copy.color.a);
          const SDL_Rect whole{0, 0, drawnWidth, drawnHeight};
          copyAround(scaled, whole, copy.destination,
                     plain(copy.color)
                         ? scaledInterior(texture->interior, copy.source, drawnWidth, drawnHeight)
                         : SDL_Rect{0, 0, 0, 0});
          return;
        }
      }
      SDL_SetTextureColorMod(sdlTexture, copy.color.r, copy.color.g, copy.color.b);
      SDL_SetTextureAlphaMod(sdlTexture, copy.color.a);
      if (copy.flip == SDL_FLIP_NONE && std::fabs(std::remainder(copy.angle, 360.0)) < 1e-3 &&
          plain(copy.color)) {
        copyAround(sdlTexture, copy.source, copy.destination, texture->interior);
      } else {
        SDL_RenderCopyExF(renderer_, sdlTexture, &copy.source, &copy.destination, copy.angle,
                          nullptr, copy.flip);
      }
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
  SDL_Rect clip{static_cast<int>(std::floor(r.getMinX() - originX_)),
                static_cast<int>(std::floor(r.getMinY() - originY_)),
                static_cast<int>(std::ceil(r.size.width)),
                static_cast<int>(std::ceil(r.size.height))};
  // An empty clip rectangle means "no clipping" to SDL; clip to a pixel off-screen instead.
  if (clip.w <= 0 || clip.h <= 0) clip = SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &clip);
}

SDL_Texture* SdlRenderer::makeTarget(const SDL_Rect& area) {
  if (area.w <= 0 || area.h <= 0) return nullptr;
  SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_TARGET, area.w, area.h);
  if (!target) return nullptr;
  SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
  SDL_SetRenderTarget(renderer_, target);
  originX_ = static_cast<float>(area.x);
  originY_ = static_cast<float>(area.y);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderClear(renderer_);
  applyScissor();
  return target;
}

bool SdlRenderer::readTarget(SDL_Texture* target, const SDL_Rect& area,
                             std::vector<std::uint8_t>& rgba) {
  rgba.assign(static_cast<std::size_t>(area.w) * area.h * 4, 0);
  SDL_SetRenderTarget(renderer_, target);
  SDL_RenderSetClipRect(renderer_, nullptr);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                              area.w * 4) == 0;
}

void SdlRenderer::paintBeginStencil(const SDL_Rect& area) {
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  Stencil stencil{previous, nullptr, area};
  stencil.previousOriginX = originX_;
  stencil.previousOriginY = originY_;
  stencil.mask = makeTarget(area);
  stencils_.push_back(stencil);
}

void SdlRenderer::paintBeginClipped(float alphaThreshold, bool inverted) {
  if (stencils_.empty()) return;
  Stencil& stencil = stencils_.back();
  stencil.threshold = alphaThreshold;
  stencil.inverted = inverted;
  stencil.content = makeTarget(stencil.area);
}

void SdlRenderer::paintEndClipped() {
  if (stencils_.empty()) return;
  Stencil stencil = stencils_.back();
  stencils_.pop_back();
  std::vector<std::uint8_t> mask, content;
  bool ok = stencil.mask && stencil.content && readTarget(stencil.mask, stencil.area, mask) &&
            readTarget(stencil.content, stencil.area, content);
  SDL_SetRenderTarget(renderer_, stencil.previousTarget);
  originX_ = stencil.previousOriginX;
  originY_ = stencil.previousOriginY;
  applyScissor();
  if (ok) {
    // A stencil pixel lets content through when its alpha is above the threshold; a
    // threshold of 1 or more accepts any stencil pixel that is not fully transparent.
    int limit = stencil.threshold >= 1.0f ? 0 : static_cast<int>(stencil.threshold * 255.0f);
    for (std::size_t i = 3; i < content.size(); i += 4) {
      bool inside = mask[i] > limit;
      if (inside == stencil.inverted) content[i] = 0;
    }
    const int w = stencil.area.w, h = stencil.area.h;
    SDL_Texture* composite =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (composite) {
      SDL_UpdateTexture(composite, nullptr, content.data(), w * 4);
      SDL_SetTextureBlendMode(composite, SDL_BLENDMODE_BLEND);
      const SDL_Rect place{stencil.area.x - static_cast<int>(originX_),
                           stencil.area.y - static_cast<int>(originY_), w, h};
      SDL_RenderCopy(renderer_, composite, nullptr, &place);
      SDL_DestroyTexture(composite);
    }
  }
  if (stencil.mask) SDL_DestroyTexture(stencil.mask);
  if (stencil.content) SDL_DestroyTexture(stencil.content);
}

bool SdlRenderer::saveLastFrame(const std::string& path) const {
  if (lastFrame_.empty() || !imageLibraryReady()) return false;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(lastFrame_.data()), lastWidth_,
                                         lastHeight_, 32, lastWidth_ * 4, SDL_PIXELFORMAT_RGBA32);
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
  ok = std::fwrite(png.data(), 1, static_cast<std::size_t>(size), file) ==
       static_cast<std::size_t>(size);
  ok = std::fflush(file) == 0 && ok;
  return std::fclose(file) == 0 && ok;
}

scene::Color4B SdlRenderer::pixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= lastWidth_ || y >= lastHeight_ || lastFrame_.empty())
    return {0, 0, 0, 0};
  const std::uint8_t* p = &lastFrame_[(static_cast<std::size_t>(y) * lastWidth_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace platform
