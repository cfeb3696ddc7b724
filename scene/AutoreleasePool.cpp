// AutoreleasePool.cpp: collecting and draining autoreleased objects.
#include "scene/AutoreleasePool.h"

#include <algorithm>

#include "scene/Ref.h"

namespace scene {

// Collects objects whose release is put off and drops one reference for each entry in clear(), in
// the order of adding, through a single pool built on first use.
AutoreleasePool* AutoreleasePool::getInstance() {
  static AutoreleasePool pool;
  return &pool;
}

void AutoreleasePool::addObject(Ref* object) {
  objects_.push_back(object);
}

void AutoreleasePool::clear() {
  std::vector<Ref*> draining;
  // Swapped out first because release() can run a destructor that calls addObject(), and growing
  // the vector being walked would invalidate the loop.
  draining.swap(objects_);
  for (Ref* object : draining) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace scene
