// RecordingRenderer.cpp: image headers, the text metric model and the draw log.
#include "scene/RecordingRenderer.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace scene {

namespace {

// Stands in for a drawing backend by keeping facts about each call instead of pixels. Textures
// become a source string and a size, read from an image header, computed from text or taken from
// the caller, and are stored under an id. beginFrame empties the draw log, drawQuad appends to it
// with the clip state of that moment, and the log stays readable after endFrame until the next
// beginFrame. Looking draws up by source goes through the texture map, so it must happen before
// the texture is released.
std::uint32_t bigEndian32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         std::uint32_t(p[3]);
}

// Width and height from a PNG IHDR or a JPEG start-of-frame marker.
bool imageSize(const std::string& path, Size& size) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff fileSize = in.tellg();
  if (fileSize <= 0) return false;
  std::vector<unsigned char> data(static_cast<std::size_t>(fileSize));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(data.data()), fileSize)) return false;
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // A PNG has an 8-byte signature, then a 4-byte chunk length and the 4-byte type IHDR, so width
  // starts at byte 16 and height at 20. The 24-byte minimum covers both.
  if (data.size() >= 24 && std::equal(kPng, kPng + 8, data.begin())) {
    size = Size(static_cast<float>(bigEndian32(&data[16])),
                static_cast<float>(bigEndian32(&data[20])));
    return size.width > 0 && size.height > 0;
  }
  if (data.size() >= 4 && data[0] == 0xff && data[1] == 0xd8) {
    std::size_t i = 2;
    // i stands on a marker's 0xff byte; the bound keeps the reads up to i + 8 inside the data.
    while (i + 9 < data.size()) {
      if (data[i] != 0xff) return false;
      unsigned char marker = data[i + 1];
      std::size_t length = (std::size_t(data[i + 2]) << 8) | data[i + 3];
      // Start-of-frame markers fill 0xc0 to 0xcf except c4, c8 and cc, which are other kinds of
      // segment. After marker and length come one precision byte, then height, then width, hence
      // width at i + 7 and height at i + 5.
      if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
        size = Size(static_cast<float>((data[i + 7] << 8) | data[i + 8]),
                    static_cast<float>((data[i + 5] << 8) | data[i + 6]));
        return size.width > 0 && size.height > 0;
      }
      // The stored length counts its own two bytes but not the marker: a length of 16 moves i on
      // by 18.
      i += 2 + length;
    }
  }
  return false;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts
// once.
std::size_t codePoints(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xc0) != 0x80; }));
}

}  // namespace

Rect RecordingRenderer::Draw::bounds() const {
  float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
  for (const Vertex& vertex : v) {
    minX = std::min(minX, vertex.position.x);
    maxX = std::max(maxX, vertex.position.x);
    minY = std::min(minY, vertex.position.y);
    maxY = std::max(maxY, vertex.position.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The mean of the four corners, which for a rotated rectangle is still its middle.
Vec2 RecordingRenderer::Draw::center() const {
  Vec2 sum;
  for (const Vertex& vertex : v) sum += vertex.position;
  return sum / 4.0f;
}

// Ids count up from 1 and a released one is not handed out again, so 0 stays free to mean no
// texture.
TextureId RecordingRenderer::add(TextureInfo info) {
  TextureId id = nextId_++;
  textures_[id] = std::move(info);
  return id;
}

TextureId RecordingRenderer::loadTexture(const std::string& fullPath, Size& pixelSize) {
  Size size;
  if (!imageSize(fullPath, size)) return 0;
  pixelSize = size;
  return add({fullPath, size});
}

TextureId RecordingRenderer::createTextTexture(const TextRequest& request, Size& pixelSize) {
  // Logged before the checks, so textRequests() also shows requests that get no texture.
  textRequests_.push_back(request);
  if (request.text.empty() || request.pixelSize <= 0) return 0;
  float charWidth = request.pixelSize * 0.5f;
  float lineHeight = request.pixelSize * 1.25f;
  // Greedy wrapping by words, the same rule as the real renderer.
  std::vector<std::size_t> lines;
  std::size_t start = 0;
  std::string text = request.text;
  // Using <= lets an empty paragraph after a final '\n' count as a line: "a\n" is two lines high.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string paragraph =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::size_t current = 0;
    std::size_t wordStart = 0;
    while (wordStart <= paragraph.size()) {
      std::size_t space = paragraph.find(' ', wordStart);
      std::string word = paragraph.substr(
          wordStart, space == std::string::npos ? std::string::npos : space - wordStart);
      std::size_t w = codePoints(word);
      // Length of the line if the word joins it, with one for the space. At pixelSize 20 and
      // wrapWidth 50, "ab cde" would need 6 x 10 = 60, so it splits into lines of 2 and 3
      // characters and measures 30 x 50.
      std::size_t with = current == 0 ? w : current + 1 + w;
      // With current at 0 the word is taken whatever its length, so a word wider than wrapWidth
      // overflows instead of leaving an empty line before it.
      if (request.wrapWidth > 0 && current > 0 && with * charWidth > request.wrapWidth) {
        lines.push_back(current);
        current = w;
      } else {
        current = with;
      }
      if (space == std::string::npos) break;
      wordStart = space + 1;
    }
    lines.push_back(current);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::size_t widest = *std::max_element(lines.begin(), lines.end());
  Size size(widest * charWidth, lines.size() * lineHeight);
  if (request.boxWidth > 0) size.width = request.boxWidth;
  if (request.boxHeight > 0) size.height = request.boxHeight;
  // Text made only of line breaks or spaces can measure 0 wide; the texture still gets a width of
  // 1.
  if (size.width <= 0) size.width = 1;
  pixelSize = size;
  return add({"text:" + request.text, size});
}

TextureId RecordingRenderer::createTextureFromPixels(const std::uint8_t* rgba, int width,
                                                     int height) {
  if (!rgba || width <= 0 || height <= 0) return 0;
  return add({"pixels", Size(static_cast<float>(width), static_cast<float>(height))});
}

void RecordingRenderer::releaseTexture(TextureId texture) {
  textures_.erase(texture);
}

void RecordingRenderer::beginFrame(const ViewTransform& view, const Color4B& clearColor) {
  view_ = view;
  draws_.clear();
  clipDepth_ = 0;
  stencilPhase_.clear();
}

// Only the innermost stencil decides intoStencil; with no stencil open it is false.
void RecordingRenderer::drawQuad(TextureId texture, const Vertex (&v)[4]) {
  Draw draw{texture,
            {v[0], v[1], v[2], v[3]},
            clipDepth_,
            !stencilPhase_.empty() && stencilPhase_.back()};
  draws_.push_back(draw);
}

void RecordingRenderer::pushScissor(const Rect& worldRect) {
  ++clipDepth_;
}

void RecordingRenderer::popScissor() {
  clipDepth_ = std::max(0, clipDepth_ - 1);
}

// Stencil and content share one depth level: inside one scissor, beginStencil goes from 1 to 2,
// beginClipped only flips the phase, and endClipped returns to 1.
void RecordingRenderer::beginStencil() {
  ++clipDepth_;
  stencilPhase_.push_back(true);
}

void RecordingRenderer::beginClipped(float alphaThreshold, bool inverted) {
  if (!stencilPhase_.empty()) stencilPhase_.back() = false;
}

void RecordingRenderer::endClipped() {
  if (!stencilPhase_.empty()) stencilPhase_.pop_back();
  clipDepth_ = std::max(0, clipDepth_ - 1);
}

void RecordingRenderer::endFrame() {
  ++frames_;
}

std::vector<RecordingRenderer::Draw> RecordingRenderer::drawsOf(const std::string& suffix) const {
  std::vector<Draw> found;
  for (const Draw& draw : draws_) {
    const TextureInfo* info = textureInfo(draw.texture);
    // Untextured quads (id 0) and draws whose texture has been released have no source to compare,
    // so they are left out.
    if (!info) continue;
    const std::string& source = info->source;
    bool match = source.size() >= suffix.size() &&
                 source.compare(source.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (match || source == "text:" + suffix) found.push_back(draw);
  }
  return found;
}

const RecordingRenderer::TextureInfo* RecordingRenderer::textureInfo(TextureId texture) const {
  auto it = textures_.find(texture);
  return it == textures_.end() ? nullptr : &it->second;
}

}  // namespace scene
