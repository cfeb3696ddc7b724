// TouchDispatcher.cpp: the began/claim pass and the delivery to claimants and standard receivers.
#include "scene/TouchDispatcher.h"

#include <algorithm>

#include "scene/Director.h"

namespace scene {

// Takes finger events by id and delivers them to registered receivers. A began event builds a
// Touch in touches_, offers it to targeted receivers in priority order and records those that
// claim it; standard receivers follow unless a claimant swallowed it. Moves, ends and cancels
// share finishOrMove, which works from that record. Handlers may register, remove or cancel in the
// middle of a delivery, so the loops that call them walk copies of the lists and check the shared
// removed flag before each call.
TouchReceiver::~TouchReceiver() {
  // A receiver that forgot to unregister must not be called after it died.
  Director::getInstance()->getTouchDispatcher()->removeReceiver(this);
}

// One registration, shared between entries_, the claimant lists and the copies a running delivery
// walks. Setting removed therefore reaches every holder at once, while the shared pointer keeps
// the entry readable after entries_ has dropped it.
struct TouchDispatcher::Entry {
  TouchReceiver* receiver;
  int priority;
  bool targeted;
  bool swallows;
  unsigned order;
  bool removed = false;
};

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedReceiver(TouchReceiver* receiver, int priority, bool swallows) {
  if (!receiver || hasReceiver(receiver)) return;
  entries_.push_back(
      std::make_shared<Entry>(Entry{receiver, priority, true, swallows, ++registrations_}));
}

void TouchDispatcher::addStandardReceiver(TouchReceiver* receiver, int priority) {
  if (!receiver || hasReceiver(receiver)) return;
  entries_.push_back(
      std::make_shared<Entry>(Entry{receiver, priority, false, false, ++registrations_}));
}

// Flags before erasing: a delivery already walking its own copy still holds the entry and learns
// only from the flag that the receiver must not be called.
void TouchDispatcher::removeReceiver(TouchReceiver* receiver) {
  for (auto& entry : entries_) {
    if (entry->receiver == receiver) entry->removed = true;
  }
  std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
  for (auto& [id, active] : touches_) {
    std::erase_if(active.claimants, [](const std::shared_ptr<Entry>& e) { return e->removed; });
  }
}

void TouchDispatcher::removeAllReceivers() {
  for (auto& entry : entries_) entry->removed = true;
  entries_.clear();
  for (auto& [id, active] : touches_) active.claimants.clear();
}

bool TouchDispatcher::hasReceiver(const TouchReceiver* receiver) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [receiver](const auto& e) { return e->receiver == receiver; });
}

void TouchDispatcher::setPriority(TouchReceiver* receiver, int priority) {
  for (auto& entry : entries_) {
    if (entry->receiver == receiver) entry->priority = priority;
  }
}

std::vector<std::shared_ptr<TouchDispatcher::Entry>> TouchDispatcher::sortedEntries() const {
  std::vector<std::shared_ptr<Entry>> sorted = entries_;
  // Lower priority first, then registration order: priorities 0, -128, 0 registered as orders 1,
  // 2, 3 are asked as 2, 1, 3.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& l, const auto& r) {
    return l->priority != r->priority ? l->priority < r->priority : l->order < r->order;
  });
  return sorted;
}

void TouchDispatcher::touchBegan(int id, const Vec2& location) {
  if (touches_.count(id)) touchCancelled(id, location);  // a lost end: start afresh
  // A dropped touch never enters touches_, so its later moves and end find no id and are ignored.
  if (!dispatchEvents_) return;
  ActiveTouch& active = touches_[id];
  active.touch = std::make_unique<Touch>(id, location);
  Touch* touch = active.touch.get();

  std::vector<std::shared_ptr<Entry>> sorted = sortedEntries();
  for (auto& entry : sorted) {
    if (entry->removed || !entry->targeted) continue;
    if (entry->receiver->onTouchBegan(touch)) {
      // The receiver may have ended the touch (or everything) from inside its handler.
      auto it = touches_.find(id);
      // Compares the Touch pointer as well as the id, because a handler may have ended this touch
      // and begun another under the same id.
      if (it == touches_.end() || it->second.touch.get() != touch) return;
      // A receiver that removed itself while claiming is not recorded; removeReceiver ran before
      // the claim existed and could not have purged it.
      if (entry->removed) continue;
      it->second.claimants.push_back(entry);
      if (entry->swallows) {
        it->second.swallowed = true;
        break;
      }
    }
  }
  auto it = touches_.find(id);
  if (it == touches_.end() || it->second.swallowed) return;
  std::vector<Touch*> batch{touch};
  for (auto& entry : sorted) {
    if (entry->removed || entry->targeted) continue;
    entry->receiver->onTouchesBegan(batch);
    it = touches_.find(id);
    if (it == touches_.end() || it->second.touch.get() != touch) return;
  }
}

void TouchDispatcher::touchMoved(int id, const Vec2& location) {
  finishOrMove(id, location, Phase::Moved);
}

void TouchDispatcher::touchEnded(int id, const Vec2& location) {
  finishOrMove(id, location, Phase::Ended);
}

void TouchDispatcher::touchCancelled(int id, const Vec2& location) {
  finishOrMove(id, location, Phase::Cancelled);
}

void TouchDispatcher::finishOrMove(int id, const Vec2& location, Phase phase) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  // Ended and cancelled touches leave the table first, so a handler that starts a new touch
  // with the same id, or cancels everything, cannot disturb this delivery.
  ActiveTouch finished;
  ActiveTouch* active = &it->second;
  if (phase != Phase::Moved) {
    finished = std::move(it->second);
    touches_.erase(it);
    active = &finished;
  }
  Touch* touch = active->touch.get();
  // Updates the location before any handler runs, so an end or cancel also reports its final
  // position and delta.
  touch->moveTo(location);

  std::vector<std::shared_ptr<Entry>> claimants = active->claimants;
  for (auto& entry : claimants) {
    if (entry->removed) continue;
    if (phase == Phase::Moved) {
      // Still ours? A claimExclusively from an earlier claimant may have dropped this one.
      auto current = touches_.find(id);
      if (current == touches_.end() || current->second.touch.get() != touch) return;
      auto& list = current->second.claimants;
      if (std::find(list.begin(), list.end(), entry) == list.end()) continue;
      entry->receiver->onTouchMoved(touch);
    } else if (phase == Phase::Ended) {
      entry->receiver->onTouchEnded(touch);
    } else {
      entry->receiver->onTouchCancelled(touch);
    }
  }
  if (active->swallowed) return;
  std::vector<Touch*> batch{touch};
  for (auto& entry : sortedEntries()) {
    if (entry->removed || entry->targeted) continue;
    if (phase == Phase::Moved) {
      if (touches_.find(id) == touches_.end()) return;
      entry->receiver->onTouchesMoved(batch);
    } else if (phase == Phase::Ended) {
      entry->receiver->onTouchesEnded(batch);
    } else {
      entry->receiver->onTouchesCancelled(batch);
    }
  }
}

void TouchDispatcher::cancelAllTouches() {
  std::vector<std::pair<int, Vec2>> ids;
  // Copies the ids first, since touchCancelled erases from touches_. Passing each touch's own
  // location gives its cancel a zero delta.
  for (auto& [id, active] : touches_) ids.emplace_back(id, active.touch->getLocation());
  for (auto& [id, location] : ids) touchCancelled(id, location);
}

// Works only for a claim already recorded: called from the receiver's own onTouchBegan, before
// that claim is stored, it finds no keeper and changes nothing. During an end or cancel the touch
// has left touches_, so it also returns early.
void TouchDispatcher::claimExclusively(Touch* touch, TouchReceiver* receiver) {
  if (!touch) return;
  auto it = touches_.find(touch->getId());
  if (it == touches_.end() || it->second.touch.get() != touch) return;
  std::vector<std::shared_ptr<Entry>> others;
  std::shared_ptr<Entry> keeper;
  for (auto& entry : it->second.claimants) {
    if (entry->receiver == receiver) {
      keeper = entry;
    } else {
      others.push_back(entry);
    }
  }
  if (!keeper) return;
  // The list is narrowed before the cancel callbacks, so a move being delivered skips the dropped
  // claimants. Setting swallowed stops standard receivers from getting this touch too.
  it->second.claimants = {keeper};
  it->second.swallowed = true;
  for (auto& entry : others) {
    if (!entry->removed) entry->receiver->onTouchCancelled(touch);
  }
}

}  // namespace scene
