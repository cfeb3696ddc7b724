// StoragePopup.cpp: the layout of the cannot-save pop-up.
#include "widgets/StoragePopup.h"

#include "platform/SettingsKeys.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "widgets/Style.h"
#include "widgets/UiKit.h"

namespace tarnwick::ui {

scene::Sprite* makeStoragePopup(const std::string& problem, const std::string& name) {
  scene::Sprite* frame = makePopupFrame();
  if (frame == nullptr) return nullptr;
  frame->setName(name);
  const scene::Size size = frame->getContentSize();
  const float scale = keys::LargeFont.get();
  const float textWidth = size.width * 0.85f;
  if (scene::Label* label =
          makeLabel(tr("STRING_CANNOT_SAVE"), kBoldFont, 20.4f * scale, darkColour(), textWidth)) {
    label->setName("message");
    label->setPosition(size.width / 2, size.height * 0.66f);
    frame->addChild(label, 1);
  }
  // The cause stays in the store's words (a path and the database's message): it is what a
  // player passes on when asking for help, and there is no translating it.
  if (scene::Label* detail =
          makeLabel(problem, kRegularFont, 14.0f * scale, darkColour(), textWidth)) {
    detail->setName("detail");
    const float width = detail->getContentSize().width;
    if (width > textWidth) detail->setScale(textWidth / width);
    detail->setPosition(size.width / 2, size.height * 0.4f);
    frame->addChild(detail, 1);
  }
  scene::Menu* buttons = makePopupMenu();
  if (scene::MenuItemSprite* ok = makePopupButton(
          "STRING_OK_BTN_LABEL", 34.0f * scale,
          [frame](scene::Ref*) {
            playClick();
            frame->removeFromParent();
          },
          kBoldFont)) {
    ok->setPosition(size.width * 0.5f, size.height * 0.2f);
    buttons->addChild(ok);
  }
  frame->addChild(buttons, 2);
  return frame;
}

}  // namespace tarnwick::ui
