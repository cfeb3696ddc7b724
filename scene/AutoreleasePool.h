// AutoreleasePool.h: the per-frame pool that releases objects made by create... factories.
#pragma once

#include <cstddef>
#include <vector>

namespace scene {

class Ref;

// Holds one reference for every object passed to Ref::autorelease() and releases them all in
// clear(). The desktop runner clears the pool once per frame after drawing, so an object made
// by a factory and not retained by anyone (not added to a parent, not kept in a RefPtr) dies at
// the end of the frame it was made in. An object autoreleased twice is released twice.
// Game thread only.
class AutoreleasePool {
 public:
  static AutoreleasePool* getInstance();

  void addObject(Ref* object);
  // Releases every object added so far. Objects autoreleased while clearing (a destructor that
  // makes a new object) stay in the pool for the next clear.
  void clear();
  bool contains(const Ref* object) const;
  std::size_t size() const { return objects_.size(); }

 private:
  AutoreleasePool() = default;
  std::vector<Ref*> objects_;
};

}  // namespace scene
