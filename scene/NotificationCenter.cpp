// NotificationCenter.cpp: observer list with removal marks, and the hop to the game thread.
#include "scene/NotificationCenter.h"

#include <algorithm>

#include "scene/GameThread.h"

namespace scene {

// Keeps one shared list of observers and calls those registered under a posted name. While a
// delivery is under way, removal only marks an entry; marked entries are erased once delivering_
// is back at zero, so a nested post does not erase during an outer one. A post from another thread
// is queued and goes through the same deliver on the game thread.
NotificationCenter* NotificationCenter::getInstance() {
  static NotificationCenter instance;
  return &instance;
}

void NotificationCenter::addObserver(const void* target, const std::string& name,
                                     Callback callback) {
  // Dropping the old entry first moves a replacement to the end of the calling order; an empty
  // callback therefore just unregisters.
  removeObserver(target, name);
  if (!callback) return;
  observers_.push_back(std::make_shared<Observer>(Observer{target, name, std::move(callback)}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
  for (auto& observer : observers_) {
    if (observer->target == target && observer->name == name) observer->removed = true;
  }
  if (delivering_ == 0) {
    std::erase_if(observers_, [](const std::shared_ptr<Observer>& o) { return o->removed; });
  }
}

int NotificationCenter::removeAllObservers(const void* target) {
  int count = 0;
  for (auto& observer : observers_) {
    if (observer->target == target && !observer->removed) {
      observer->removed = true;
      ++count;
    }
  }
  if (delivering_ == 0) {
    std::erase_if(observers_, [](const std::shared_ptr<Observer>& o) { return o->removed; });
  }
  return count;
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
  return std::any_of(observers_.begin(), observers_.end(), [&](const auto& o) {
    return !o->removed && o->target == target && o->name == name;
  });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
  if (!isGameThread()) {
    performFunctionInGameThread([this, name, object] { deliver(name, object); });
    return;
  }
  deliver(name, object);
}

void NotificationCenter::deliver(const std::string& name, Ref* object) {
  // The copy shares the Observer objects, so a removal mark set by a callback is seen in this
  // loop, while additions to observers_ are not.
  std::vector<std::shared_ptr<Observer>> snapshot = observers_;
  ++delivering_;
  for (auto& observer : snapshot) {
    if (!observer->removed && observer->name == name) observer->callback(object);
  }
  if (--delivering_ == 0) {
    std::erase_if(observers_, [](const std::shared_ptr<Observer>& o) { return o->removed; });
  }
}

}  // namespace scene
