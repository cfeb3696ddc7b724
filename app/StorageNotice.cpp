// StorageNotice.cpp: the storage-trouble pop-up above every scene.
#include "app/StorageNotice.h"

#include <string>

#include "platform/Log.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "widgets/Style.h"
#include "widgets/UiKit.h"

namespace tarnwick {
namespace {

constexpr const char* kNoticeName = "storageNotice";

void show(scene::Node* watcher, const std::string& problem) {
  if (scene::Node* old = watcher->getChildByName(kNoticeName)) old->removeFromParent();
  scene::Sprite* frame = ui::makePopupFrame();
  if (frame == nullptr) return;  // the log and standard error have said it already
  frame->setName(kNoticeName);
  const scene::Size size = frame->getContentSize();
  const float scale = keys::LargeFont.get();
  // No translation exists for this yet; the store's own words say what is wrong.
  const std::string text = "Your progress cannot be saved: " + problem;
  if (scene::Label* label =
          ui::makeLabel(text, ui::kBoldFont, 20.4f * scale, ui::darkColour(), size.width * 0.85f)) {
    label->setName("message");
    label->setPosition(size.width / 2, size.height * 0.6f);
    frame->addChild(label, 1);
  }
  scene::Menu* buttons = ui::makePopupMenu();
  if (scene::MenuItemSprite* ok = ui::makePopupButton(
          "STRING_OK_BTN_LABEL", 34.0f * scale,
          [frame](scene::Ref*) {
            ui::playClick();
            frame->removeFromParent();
          },
          ui::kBoldFont)) {
    ok->setPosition(size.width * 0.5f, size.height * 0.2f);
    buttons->addChild(ok);
  }
  frame->addChild(buttons, 2);
  watcher->addChild(frame);
  platform::logLine("storage: told the player: " + problem);
}

}  // namespace

void watchStorage() {
  scene::Node* watcher = scene::Node::create();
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
