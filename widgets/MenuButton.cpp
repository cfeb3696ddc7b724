// MenuButton.cpp: the captioned image button and its shrink-to-fit caption.
#include "widgets/MenuButton.h"

#include "platform/SettingsKeys.h"
#include "scene/Sprite.h"
#include "widgets/Style.h"

namespace tarnwick {
namespace {

// Builds a button whose caption is sized to its picture. create allocates the object and
// initWithCaption does the work in a fixed order: the pictures come first, because the caption's
// room and centre are both taken from the content size they give the button.
constexpr float kSmallestFont = 6.0f;

}  // namespace

MenuButton* MenuButton::create(const std::string& normalImage, const std::string& pressedImage,
                               const Callback& callback, const std::string& caption,
                               float fontSize) {
  auto* button = new MenuButton();
  if (!button->initWithCaption(normalImage, pressedImage, callback, caption, fontSize)) {
    // Not yet autoreleased, so a failed button is freed here.
    delete button;
    return nullptr;
  }
  button->autorelease();
  return button;
}

bool MenuButton::initWithCaption(const std::string& normalImage, const std::string& pressedImage,
                                 const Callback& callback, const std::string& text, float size) {
  scene::Sprite* normal = scene::Sprite::create(normalImage);
  if (normal == nullptr) return false;
  scene::Sprite* pressed = scene::Sprite::create(pressedImage);
  if (!initWithNodes(normal, pressed, nullptr, callback)) return false;
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);

  fontSize = size * keys::LargeFont.get();
  caption = scene::Label::createWithTTF(text, ui::kBoldFont, fontSize);
  if (caption == nullptr) return true;  // a button without its caption still works
  caption->setColor(ui::buttonCaptionColour());
  const float room = getContentSize().width * kCaptionWidthShare;
  // The width is measured again after each one-point step. On a button 200 wide the room is 180; a
  // caption still wider at 7 points goes to 6 and stops there, even if it overflows.
  while (caption->getContentSize().width > room && fontSize > kSmallestFont) {
    fontSize -= 1.0f;
    caption->setFontSize(fontSize);
  }
  caption->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  addChild(caption, 1);
  return true;
}

}  // namespace tarnwick
