// BackKeyDispatcher.cpp: the receiver list and its delivery order.
#include "scene/BackKeyDispatcher.h"

#include <algorithm>

#include "scene/Director.h"

namespace scene {

// Offers a back key press to the first handler and, if that declines, to the registered receivers,
// newest first. The list holds plain pointers it does not own, so a receiver takes itself off the
// director's dispatcher when destroyed.
BackKeyReceiver::~BackKeyReceiver() {
  Director::getInstance()->getBackKeyDispatcher()->removeReceiver(this);
}

void BackKeyDispatcher::addReceiver(BackKeyReceiver* receiver) {
  if (receiver && !hasReceiver(receiver)) receivers_.push_back(receiver);
}

void BackKeyDispatcher::removeReceiver(BackKeyReceiver* receiver) {
  std::erase(receivers_, receiver);
}

bool BackKeyDispatcher::hasReceiver(const BackKeyReceiver* receiver) const {
  return std::find(receivers_.begin(), receivers_.end(), receiver) != receivers_.end();
}

bool BackKeyDispatcher::dispatchBackKey() {
  if (firstHandler_ && firstHandler_()) return true;
  // A reversed copy lets receivers register or leave while being called. The hasReceiver() check
  // compares addresses only, so a receiver destroyed by an earlier one is skipped without being
  // touched.
  std::vector<BackKeyReceiver*> snapshot(receivers_.rbegin(), receivers_.rend());
  for (BackKeyReceiver* receiver : snapshot) {
    if (hasReceiver(receiver)) receiver->keyBackClicked();
  }
  return !snapshot.empty();
}

}  // namespace scene
