// Texture.h: a decoded image held by the renderer, shared by the sprites that show it.
#pragma once

#include <string>

#include "scene/Geometry.h"
#include "scene/Ref.h"
#include "scene/Renderer.h"

namespace scene {

// A renderer texture with its size. The texture is released from the renderer when the last
// reference goes. Sizes: getPixelSize() is in image pixels; getContentSize() is in design
// points, the pixel size divided by the director's content scale factor (a 2x picture set
// shows at the same size as the 1x one). A texture belongs to the renderer that was the
// director's when it was made; if that renderer is replaced, the texture stops drawing and
// is not released into it. Game thread only.
class Texture : public Ref {
 public:
  // Takes ownership of `id` from `renderer`; `key` is the cache key (the full path).
  static Texture* create(Renderer* renderer, TextureId id, const Size& pixelSize,
                         const std::string& key);

  TextureId getId() const { return id_; }
  const Size& getPixelSize() const { return pixelSize_; }
  Size getContentSize() const;
  const std::string& getKey() const { return key_; }

  // Takes over `id`, made by `renderer` (the director's now), in place of the current handle,
  // which is released as the destructor would: sprites keep this object and show the new
  // pixels. For a drawing context that was lost and re-created, with the pictures decoded again.
  void replaceHandle(Renderer* renderer, TextureId id, const Size& pixelSize);

 protected:
  Texture() = default;
  ~Texture() override;

 private:
  // Gives the handle back to its renderer while that is still the director's.
  void releaseHandle();

  Renderer* renderer_ = nullptr;
  TextureId id_ = 0;
  Size pixelSize_;
  std::string key_;
};

}  // namespace scene
