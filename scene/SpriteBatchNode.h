// SpriteBatchNode.h: a parent for many sprites that share one texture.
#pragma once

#include <string>

#include "scene/Node.h"
#include "scene/Texture.h"

namespace scene {

// Holds the texture its sprite children are cut from (a sprite sheet) and keeps it loaded.
// The renderer draws the children one quad at a time like any other sprites, so a batch
// node is only a grouping: children may be any nodes. Game thread only.
class SpriteBatchNode : public Node {
 public:
  // Null when the picture cannot be loaded. `capacity` is a hint and may be 0.
  static SpriteBatchNode* create(const std::string& filename, int capacity = 0);
  static SpriteBatchNode* createWithTexture(Texture* texture, int capacity = 0);
  Texture* getTexture() const { return texture_.get(); }

 private:
  RefPtr<Texture> texture_;
};

}  // namespace scene
