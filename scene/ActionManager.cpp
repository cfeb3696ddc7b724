// ActionManager.cpp: per-target action lists, stepped over snapshots so actions may edit them.
#include "scene/ActionManager.h"

#include <algorithm>

#include "scene/Node.h"

namespace scene {

// Steps the running actions of many nodes from one per-frame update(). An Element holds one
// target's actions and is shared by byTarget_, which finds it by node, and order_, which fixes the
// stepping order. update() walks copies of order_ and of each action list, so code run by an
// action may edit the live lists; before each step it checks the live state again. Elements left
// empty are dropped by prune(), which waits for the outermost update() to end while updating_ is
// set.
ActionManager::ActionManager() = default;

ActionManager::~ActionManager() = default;

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  auto found = byTarget_.find(target);
  std::shared_ptr<Element> element;
  // An element emptied during an update stays in the map until prune(), so it is reused here and
  // the target keeps its place in order_ and its pause state.
  if (found == byTarget_.end() || found->second->removed) {
    element = std::make_shared<Element>();
    element->target = target;
    element->paused = paused;
    byTarget_[target] = element;
    order_.push_back(element);
  } else {
    element = found->second;
  }
  // The list takes its reference before startWithTarget() runs, so the action is already held and
  // findable by tag if that call comes back to the manager.
  element->actions.emplace_back(action);
  action->startWithTarget(target);
}

// Searches the lists of all targets, because the caller gives no node. An action that is not found
// changes nothing.
void ActionManager::removeAction(Action* action) {
  if (!action) return;
  for (auto& [target, element] : byTarget_) {
    auto& list = element->actions;
    auto it = std::find_if(list.begin(), list.end(),
                           [action](const RefPtr<Action>& a) { return a.get() == action; });
    if (it != list.end()) {
      RefPtr<Action> keep = *it;  // stop() may run code that touches the list
      list.erase(it);
      keep->stop();
      // Leaving the loop right after stop() matters: stop() may add or remove targets, which can
      // invalidate the map iterator the loop would use next.
      break;
    }
  }
  if (!updating_) prune();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
  if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
  auto found = byTarget_.find(target);
  if (found == byTarget_.end()) return;
  std::shared_ptr<Element> element = found->second;
  // The flag tells a running update(), which still holds this element in its copy, to skip it.
  // Flag and map are changed before any stop() runs, so an action added from inside stop() gets a
  // new element.
  element->removed = true;
  byTarget_.erase(found);
  std::vector<RefPtr<Action>> actions;
  actions.swap(element->actions);
  for (auto& action : actions) action->stop();
  if (!updating_) prune();
}

void ActionManager::removeAllActions() {
  // The keys are copied first because each removal erases from byTarget_, which must not happen
  // while looping over it. A target that is already gone when its turn comes is ignored.
  std::vector<const Node*> targets;
  for (auto& [target, element] : byTarget_) targets.push_back(target);
  for (const Node* target : targets) removeAllActionsFromTarget(target);
}

// Returns the first match in the order of adding. Untagged actions carry kInvalidTag, so asking
// for that value finds the first untagged one.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  auto found = byTarget_.find(target);
  if (found == byTarget_.end()) return nullptr;
  for (const auto& action : found->second->actions) {
    if (action->getTag() == tag) return action.get();
  }
  return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  auto found = byTarget_.find(target);
  return found == byTarget_.end() ? 0 : found->second->actions.size();
}

// Without an element there is nothing to mark, so the pause is not remembered; a later addAction()
// goes by its own `paused` argument.
void ActionManager::pauseTarget(const Node* target) {
  if (auto found = byTarget_.find(target); found != byTarget_.end()) found->second->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
  if (auto found = byTarget_.find(target); found != byTarget_.end()) {
    found->second->paused = false;
  }
}

// Marks empty elements as removed while taking them out of the map, then sweeps order_ by that
// flag. The sweep also catches elements that removeAllActionsFromTarget() flagged earlier.
void ActionManager::prune() {
  for (auto it = byTarget_.begin(); it != byTarget_.end();) {
    if (it->second->actions.empty()) {
      it->second->removed = true;
      it = byTarget_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(order_, [](const std::shared_ptr<Element>& e) { return e->removed; });
}

void ActionManager::update(float dt) {
  // A nested call finds updating_ already set and leaves both the reset and the pruning to the
  // outer one.
  const bool outer = !updating_;
  updating_ = true;
  std::vector<std::shared_ptr<Element>> elements = order_;
  for (auto& element : elements) {
    if (element->removed || element->paused || element->actions.empty()) continue;
    RefPtr<Node> keepTarget(element->target);
    std::vector<RefPtr<Action>> actions = element->actions;
    for (auto& action : actions) {
      if (element->removed) break;
      // This reference stays valid even if the target is removed meanwhile, since `elements`
      // shares ownership of the element; the list is then merely empty.
      auto& live = element->actions;
      if (std::find(live.begin(), live.end(), action) == live.end()) continue;
      if (element->paused) break;
      action->step(dt);
      if (!action->isDone()) continue;
      // Looked up again because step() may have removed this action or changed the list. If it is
      // gone, removal has already called stop(), so it is not called twice.
      auto it = std::find(live.begin(), live.end(), action);
      if (it != live.end()) {
        live.erase(it);
        action->stop();
      }
    }
  }
  if (outer) {
    updating_ = false;
    prune();
  }
}

}  // namespace scene
