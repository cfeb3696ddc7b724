// BackKeyDispatcher.h: delivers the device's back key (Escape on the desktop).
#pragma once

#include <functional>
#include <vector>

namespace scene {

class BackKeyReceiver {
 public:
  virtual ~BackKeyReceiver();
  virtual void keyBackClicked() = 0;
};

// Every registered receiver gets the key, newest first (a pop-up registered after its screen
// hears it before the screen). A receiver removed during delivery is not called. Layers
// with the back key enabled register while they are running. A first handler, when set, is
// asked before them all: when it takes the key (a pop-up over the screen closed or holds it), no
// receiver hears it. Game thread only.
class BackKeyDispatcher {
 public:
  void addReceiver(BackKeyReceiver* receiver);
  void removeReceiver(BackKeyReceiver* receiver);
  bool hasReceiver(const BackKeyReceiver* receiver) const;
  // The handler asked first; null for none.
  void setFirstHandler(std::function<bool()> handler) { firstHandler_ = std::move(handler); }
  // True when the first handler took the key or a receiver heard it (else the host's own back
  // action, leaving the app, is the player's).
  bool dispatchBackKey();
  std::size_t getReceiverCount() const { return receivers_.size(); }

 private:
  std::vector<BackKeyReceiver*> receivers_;
  std::function<bool()> firstHandler_;
};

}  // namespace scene
