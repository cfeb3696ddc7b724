// SpriteFrameCache.h: named sprite frames loaded from property-list sprite sheets.
#pragma once

#include <map>
#include <string>

#include "scene/Ref.h"
#include "scene/SpriteFrame.h"

namespace scene {

// Frames by name. addSpriteFramesWithFile reads a sheet's property list (the "frames"
// dictionary in any of the common formats 0 to 3, and "metadata" for the texture file) and
// loads its texture, by default the plist's name with ".png". A missing or malformed sheet
// or texture adds nothing. Game thread only.
class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();

  // Returns the number of frames added.
  int addSpriteFramesWithFile(const std::string& plist);
  int addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFrames();
  std::size_t getSpriteFrameCount() const { return frames_.size(); }

 private:
  SpriteFrameCache() = default;
  std::map<std::string, RefPtr<SpriteFrame>> frames_;
  std::map<std::string, int> loadedSheets_;
};

}  // namespace scene
