// NotificationCenter.h: named events between parts that do not know each other.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scene {

class Ref;

// Observers register a callback for a name under a target (usually `this`); posting the name
// calls every such callback in registration order with the posted object (may be null).
// One (target, name) pair holds one callback: registering it again replaces the callback.
// Observers removed while a post is being delivered are not called afterwards; observers
// added during delivery get the next post.
//
// Thread rules: postNotification may be called from any thread. Off the game thread the post
// is queued and delivered on the game thread in the next frame (observers always run on the
// game thread); the object, if any, must then stay alive until delivery, since reference
// counts are not thread-safe. Everything else is game thread only.
class NotificationCenter {
 public:
  using Callback = std::function<void(Ref* object)>;

  static NotificationCenter* getInstance();

  void addObserver(const void* target, const std::string& name, Callback callback);
  void removeObserver(const void* target, const std::string& name);
  // Returns how many observers were removed. Call from a destructor of every observer.
  int removeAllObservers(const void* target);
  bool hasObserver(const void* target, const std::string& name) const;

  void postNotification(const std::string& name, Ref* object = nullptr);

 private:
  NotificationCenter() = default;
  void deliver(const std::string& name, Ref* object);

  struct Observer {
    const void* target;
    std::string name;
    Callback callback;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Observer>> observers_;
  int delivering_ = 0;
};

}  // namespace scene
