// BackKeyDispatcher.h: delivers the device's back key (Escape on the desktop).
#pragma once

#include <vector>

namespace scene {

class BackKeyReceiver {
 public:
  virtual ~BackKeyReceiver();
  virtual void keyBackClicked() = 0;
};

// Every registered receiver gets the key, newest first (a pop-up registered after its screen
// hears it before the screen). A receiver removed during delivery is not called. Layers
// with the back key enabled register while they are running. Game thread only.
class BackKeyDispatcher {
 public:
  void addReceiver(BackKeyReceiver* receiver);
  void removeReceiver(BackKeyReceiver* receiver);
  bool hasReceiver(const BackKeyReceiver* receiver) const;
  void dispatchBackKey();
  std::size_t getReceiverCount() const { return receivers_.size(); }

 private:
  std::vector<BackKeyReceiver*> receivers_;
};

}  // namespace scene
