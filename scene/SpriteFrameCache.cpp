// SpriteFrameCache.cpp: parsing the frame records of sprite-sheet property lists.
#include "scene/SpriteFrameCache.h"

#include <cstdlib>
#include <vector>

#include "scene/FileUtils.h"
#include "scene/TextureCache.h"
#include "scene/Value.h"

namespace scene {

namespace {

// The numbers in a "{{x,y},{w,h}}" or "{x,y}" text, in order.
std::vector<float> numbersIn(const std::string& text) {
  std::vector<float> numbers;
  const char* p = text.c_str();
  // Braces, commas and spaces are stepped over, so the nesting does not matter: "{{2,4},{30,-6}}"
  // gives 2, 4, 30, -6.
  while (*p) {
    if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
      char* end = nullptr;
      float v = std::strtof(p, &end);
      // A lone sign or dot is no number and strtof does not advance; without this step the loop
      // would never end.
      if (end == p) {
        ++p;
        continue;
      }
      numbers.push_back(v);
      p = end;
    } else {
      ++p;
    }
  }
  return numbers;
}

Rect rectFrom(const Value& v) {
  std::vector<float> n = numbersIn(v.asString());
  // Too few numbers give an empty rect, which the frame loop drops for having no width.
  return n.size() >= 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect();
}

Vec2 pointFrom(const Value& v) {
  std::vector<float> n = numbersIn(v.asString());
  return n.size() >= 2 ? Vec2(n[0], n[1]) : Vec2();
}

Size sizeFrom(const Value& v) {
  Vec2 p = pointFrom(v);
  return Size(p.x, p.y);
}

// Returns a reference into the map, or to a shared null value when the key is missing. The map
// must outlive the result, so callers keep the whole sheet in a local variable.
const Value& field(const ValueMap& map, const std::string& key) {
  static const Value kNull;
  auto it = map.find(key);
  return it == map.end() ? kNull : it->second;
}

std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  // Keeps the slash, so the result can be put straight before a file name: "ui/menu.plist" gives
  // "ui/".
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
  static SpriteFrameCache* instance = new SpriteFrameCache();
  return instance;
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  ValueMap sheet = FileUtils::getInstance()->getValueMapFromFile(plist);
  const ValueMap& metadata = field(sheet, "metadata").asValueMap();
  // The texture name comes from textureFileName, then realTextureFileName, then the plist's own
  // name. A name without a slash is looked for beside the plist: "ui/menu.plist" naming
  // "sheet.png" gives "ui/sheet.png", and naming nothing gives "ui/menu.png".
  std::string textureFile = field(metadata, "textureFileName").asString();
  if (textureFile.empty()) textureFile = field(metadata, "realTextureFileName").asString();
  if (textureFile.empty()) {
    auto dot = plist.find_last_of('.');
    textureFile = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
  } else if (textureFile.find('/') == std::string::npos) {
    textureFile = folderOf(plist) + textureFile;
  }
  return addSpriteFramesWithFile(plist, textureFile);
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                              const std::string& textureFile) {
  // Sheets are known by plist path alone. A result of 0 can therefore mean already loaded as well
  // as failed.
  if (auto loaded = loadedSheets_.find(plist); loaded != loadedSheets_.end()) {
    return 0;
  }
  ValueMap sheet = FileUtils::getInstance()->getValueMapFromFile(plist);
  const ValueMap& frames = field(sheet, "frames").asValueMap();
  if (frames.empty()) return 0;
  Texture* texture = TextureCache::getInstance()->addImage(textureFile);
  // Both early returns come before the sheet is recorded, so a failed load can be tried again
  // later.
  if (!texture) return 0;
  int format = field(field(sheet, "metadata").asValueMap(), "format").asInt();

  int added = 0;
  for (const auto& [name, entry] : frames) {
    const ValueMap& f = entry.asValueMap();
    if (f.empty()) continue;
    Rect rect;
    Vec2 offset;
    Size original;
    bool rotated = false;
    // Format 0 has a separate number for each value, while the others pack them into brace texts.
    // Format 3 uses its own key names; the remaining formats share the last branch, where only
    // format 2 reads the rotated flag.
    if (format == 0) {
      rect = Rect(field(f, "x").asFloat(), field(f, "y").asFloat(), field(f, "width").asFloat(),
                  field(f, "height").asFloat());
      offset = Vec2(field(f, "offsetX").asFloat(), field(f, "offsetY").asFloat());
      original = Size(field(f, "originalWidth").asFloat(), field(f, "originalHeight").asFloat());
    } else if (format == 3) {
      Size spriteSize = sizeFrom(field(f, "spriteSize"));
      Rect textureRect = rectFrom(field(f, "textureRect"));
      // spriteSize is preferred for the size; textureRect supplies it when spriteSize is missing
      // or has no width.
      rect = Rect(textureRect.origin, spriteSize.width > 0 ? spriteSize : textureRect.size);
      offset = pointFrom(field(f, "spriteOffset"));
      original = sizeFrom(field(f, "spriteSourceSize"));
      rotated = field(f, "textureRotated").asBool();
    } else {
      rect = rectFrom(field(f, "frame"));
      offset = pointFrom(field(f, "offset"));
      original = sizeFrom(field(f, "sourceSize"));
      rotated = format == 2 && field(f, "rotated").asBool();
    }
    // An unusable record is skipped and not counted; the rest of the sheet still loads.
    if (rect.size.width <= 0 || rect.size.height <= 0) continue;
    // Without an original size the frame counts as untrimmed.
    if (original.width <= 0 || original.height <= 0) original = rect.size;
    // A frame with the same name is replaced, whichever sheet it came from, and still counts as
    // added.
    frames_[name] = SpriteFrame::create(texture, rect, rotated, offset, original);
    ++added;
  }
  loadedSheets_[plist] = added;
  return added;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto it = frames_.find(name);
  // The cache keeps its own reference; a caller that holds the frame beyond its removal from the
  // cache must retain it.
  return it == frames_.end() ? nullptr : it->second.get();
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
  return loadedSheets_.count(plist) != 0;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
  frames_.clear();
  // Forgetting the sheets too lets addSpriteFramesWithFile read them again; otherwise it would
  // return 0 and the frames would stay gone.
  loadedSheets_.clear();
}

}  // namespace scene
