// ActionManager.h: runs every node's actions each frame.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "scene/Action.h"

namespace scene {

class Node;

// Holds the running actions of every node, retained until they finish or are removed.
// update(dt) steps them in the order the targets first got an action, each target's actions
// in the order they were added. An action added during update starts stepping in the next
// frame (it is started at once). An action or target removed during update is not stepped
// again. A target is retained while its actions step, so an action that removes its own
// node (RemoveSelf, a call-back) is safe. The director schedules update() before every
// other per-frame callback. Game thread only.
class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts `action` on `target`. `paused` sets the target's pause state when it has no
  // actions yet (a node that is not running passes true).
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, const Node* target);
  void removeAllActionsFromTarget(const Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, const Node* target) const;
  std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

  void pauseTarget(const Node* target);
  void resumeTarget(const Node* target);

  void update(float dt);

 private:
  struct Element {
    Node* target = nullptr;
    std::vector<RefPtr<Action>> actions;
    bool paused = false;
    bool removed = false;
  };
  void prune();

  std::unordered_map<const Node*, std::shared_ptr<Element>> byTarget_;
  std::vector<std::shared_ptr<Element>> order_;
  bool updating_ = false;
};

}  // namespace scene
