// StorageNotice.cpp: the storage-trouble pop-up above every scene.
#include "app/StorageNotice.h"

#include <string>

#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "widgets/StoragePopup.h"
#include "widgets/Style.h"

namespace tarnwick {
namespace {

constexpr const char* kNoticeName = "storageNotice";

// The notice stays in the middle of the screen when the window is resized or turned.
class StorageWatcher : public scene::Node {
 public:
  void onDesignSizeChanged(const scene::Size& previousWinSize) override {
    Node::onDesignSizeChanged(previousWinSize);
    if (scene::Node* notice = getChildByName(kNoticeName)) notice->setPosition(ui::visibleCentre());
  }
};

void show(scene::Node* watcher, const std::string& problem) {
  if (scene::Node* old = watcher->getChildByName(kNoticeName)) old->removeFromParent();
  scene::Sprite* frame = ui::makeStoragePopup(problem, kNoticeName);
  if (frame == nullptr) return;  // the log and standard error have said it already
  watcher->addChild(frame);
  platform::logLine("storage: told the player: " + problem);
}

}  // namespace

void watchStorage() {
  scene::Node* watcher = scene::createAutoreleased<StorageWatcher>();
  if (watcher == nullptr) return;
  watcher->setName("storageWatcher");
  watcher->schedule(
      [watcher](float) {
        const std::string problem = platform::settingsProblemToTell();
        if (!problem.empty()) show(watcher, problem);
      },
      0.5f, "storage");
  scene::Director::getInstance()->setNotificationNode(watcher);
}

}  // namespace tarnwick
