// TextureCache.h: loads each picture once and hands out the shared texture.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scene/Ref.h"
#include "scene/Texture.h"

namespace scene {

// Textures by name. A name is resolved through FileUtils (search paths and resolution
// folders); the cache key is the full path, so two names for the same file share one
// texture. The cache holds one reference on each texture; removeUnusedTextures drops the
// textures nobody else holds. A picture that cannot be found or decoded gives null and is
// not cached. Uses the director's renderer; with none set every load gives null.
//
// preloadInBackground warms pictures a screen is likely to need next: a worker thread decodes
// them and the game thread makes their textures between frames, so the screen that draws them
// finds them cached; the worker keeps at most two decoded pictures waiting for their textures.
// A picture asked for (addImage) before its turn is loaded there and then, or taken from the
// worker when it is already decoded. Game thread only (the worker is
// internal).
class TextureCache {
 public:
  static TextureCache* getInstance();

  Texture* addImage(const std::string& name);
  // Queues the pictures not cached yet for decoding on the worker (see above); names that
  // cannot be resolved are skipped. Does nothing when the renderer cannot decode off the game
  // thread.
  void preloadInBackground(const std::vector<std::string>& names);
  // Waits until the worker has decoded everything queued and makes the textures; for tests and
  // benchmarks that need a settled cache.
  void finishPreloading();
  // A texture made from straight-alpha RGBA pixels (rows from the top), cached under `key`
  // (a name that is not a file, e.g. "generated:board"); an existing key is returned as is.
  Texture* addImageFromPixels(const std::string& key, const std::uint8_t* rgba, int width,
                              int height);
  // The cached texture for a name or full path, or null; never loads.
  Texture* getTextureForKey(const std::string& name) const;
  void removeTexture(Texture* texture);
  void removeTextureForKey(const std::string& name);
  void removeUnusedTextures();
  void removeAllTextures();
  // Decodes every cached picture file again through the director's renderer and swaps the new
  // handle into the same Texture object, so every sprite keeps its texture: for a drawing
  // context that was lost and re-created. Textures made from pixels, and files that cannot be
  // read any more, keep their handle. Returns how many were reloaded.
  std::size_t reloadAllTextures();
  std::size_t getTextureCount() const { return textures_.size(); }

 private:
  TextureCache() = default;
  ~TextureCache();
  std::string keyFor(const std::string& name) const;
  Texture* adopt(const std::string& key, std::unique_ptr<DecodedImage> image);
  // Makes the textures of the pictures the worker has decoded so far.
  void adoptDecoded();
  void stopPreloading();

  struct Preloader;
  std::shared_ptr<Preloader> preloader_;

  std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace scene
