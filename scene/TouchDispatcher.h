// TouchDispatcher.h: hands touches to receivers by priority, with claiming and swallowing.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "scene/Touch.h"

namespace scene {

// Something that takes touches. Targeted receivers see one touch at a time: they claim a
// touch by returning true from onTouchBegan and then get its moves and its end (or
// cancellation), and only they. Standard receivers get every touch no targeted receiver
// swallowed, through the plural methods.
class TouchReceiver {
 public:
  virtual ~TouchReceiver();
  virtual bool onTouchBegan(Touch* touch) { return false; }
  virtual void onTouchMoved(Touch* touch) {}
  virtual void onTouchEnded(Touch* touch) {}
  virtual void onTouchCancelled(Touch* touch) {}

  virtual void onTouchesBegan(const std::vector<Touch*>& touches) {}
  virtual void onTouchesMoved(const std::vector<Touch*>& touches) {}
  virtual void onTouchesEnded(const std::vector<Touch*>& touches) {}
  virtual void onTouchesCancelled(const std::vector<Touch*>& touches) {}
};

// Priority: lower numbers are asked first; equal priorities in registration order. A
// targeted receiver that swallows and claims a touch keeps it from every later receiver,
// targeted or standard; one that claims without swallowing shares it. A receiver registered
// while a touch is under way only sees touches that begin later; one removed during dispatch
// gets no further calls (a touch it held is simply forgotten). The dispatcher never owns a
// receiver: receivers must remove themselves before they die (Layer does it in onExit).
// Game thread only.
class TouchDispatcher {
 public:
  // Menus ask first, so their buttons work over any layer; a pop-up that should block them
  // registers below this (and gives its own menu a lower number still).
  static constexpr int kMenuPriority = -128;

  TouchDispatcher();
  ~TouchDispatcher();

  void addTargetedReceiver(TouchReceiver* receiver, int priority, bool swallows);
  void addStandardReceiver(TouchReceiver* receiver, int priority);
  void removeReceiver(TouchReceiver* receiver);
  void removeAllReceivers();
  bool hasReceiver(const TouchReceiver* receiver) const;
  // Changes a registered receiver's priority (applies to touches that begin later).
  void setPriority(TouchReceiver* receiver, int priority);

  // While disabled (during scene transitions) new touches are dropped; touches already
  // claimed still get their moves and ends.
  void setDispatchEvents(bool on) { dispatchEvents_ = on; }
  bool isDispatchEvents() const { return dispatchEvents_; }

  // Input from the backend, in design coordinates. ids name fingers (the mouse is id 0).
  void touchBegan(int id, const Vec2& location);
  void touchMoved(int id, const Vec2& location);
  void touchEnded(int id, const Vec2& location);
  void touchCancelled(int id, const Vec2& location);
  // Cancels every touch under way (the window lost focus, the scene changed under a finger).
  void cancelAllTouches();

  // `receiver` takes the touch for itself: every other targeted receiver that claimed it
  // gets onTouchCancelled and no further calls. A scroll view does this when a drag starts
  // over its buttons.
  void claimExclusively(Touch* touch, TouchReceiver* receiver);

  std::size_t getActiveTouchCount() const { return touches_.size(); }

 private:
  struct Entry;
  enum class Phase { Moved, Ended, Cancelled };
  void finishOrMove(int id, const Vec2& location, Phase phase);
  std::vector<std::shared_ptr<Entry>> sortedEntries() const;

  struct ActiveTouch {
    std::unique_ptr<Touch> touch;
    std::vector<std::shared_ptr<Entry>> claimants;  // targeted receivers that claimed it
    bool swallowed = false;                         // standard receivers do not see it
  };

  std::vector<std::shared_ptr<Entry>> entries_;
  std::map<int, ActiveTouch> touches_;
  unsigned registrations_ = 0;
  bool dispatchEvents_ = true;
};

}  // namespace scene
