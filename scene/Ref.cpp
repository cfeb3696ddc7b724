// Ref.cpp: retain, release and the hand-over to the autorelease pool.
#include "scene/Ref.h"

#include <cassert>

#include "scene/AutoreleasePool.h"

namespace scene {

Ref::~Ref() = default;

void Ref::retain() {
  assert(referenceCount_ > 0 && "retain on a released object");
  ++referenceCount_;
}

void Ref::release() {
  assert(referenceCount_ > 0 && "release on a released object");
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::getInstance()->addObject(this);
  return this;
}

}  // namespace scene
