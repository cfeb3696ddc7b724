// Touch.h: one finger on the screen, in design coordinates.
#pragma once

#include "scene/Geometry.h"

namespace scene {

// A finger's state during one touch, in world (design) points with the origin bottom-left.
// The dispatcher owns it from the began event to the ended or cancelled one; receivers may
// keep the pointer only for that long. Game thread only.
class Touch {
 public:
  Touch(int id, const Vec2& location)
      : id_(id), start_(location), previous_(location), location_(location) {}

  int getId() const { return id_; }
  const Vec2& getLocation() const { return location_; }
  const Vec2& getPreviousLocation() const { return previous_; }
  const Vec2& getStartLocation() const { return start_; }
  Vec2 getDelta() const { return location_ - previous_; }

  void moveTo(const Vec2& location) {
    previous_ = location_;
    location_ = location;
  }

 private:
  int id_;
  Vec2 start_;
  Vec2 previous_;
  Vec2 location_;
};

}  // namespace scene
