// SpriteBatchNode.cpp: the shared texture.
#include "scene/SpriteBatchNode.h"

#include "scene/TextureCache.h"

namespace scene {

// Loads a texture through the texture cache and hands it to a new node that holds it; when there
// is no texture, null comes back and no node is made.
SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, int capacity) {
  return createWithTexture(TextureCache::getInstance()->addImage(filename), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, int capacity) {
  if (!texture) return nullptr;
  SpriteBatchNode* node = createAutoreleased<SpriteBatchNode>();
  if (node) node->texture_ = texture;
  return node;
}

}  // namespace scene
