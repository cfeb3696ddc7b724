// UiKit.cpp: the shared builders of labels, buttons, frames, headers and scroll views.
#include "widgets/UiKit.h"

#include <algorithm>

#include "platform/SettingsKeys.h"
#include "scene/Director.h"
#include "scene/Transition.h"
#include "widgets/BackgroundLayer.h"
#include "widgets/MenuButton.h"
#include "widgets/ModalShield.h"

namespace tarnwick::ui {

// Assembles engine nodes into the pieces of a screen or pop-up and hands them back for the caller
// to place or add; addHeader adds its own to the parent. Text given to makeLabel passes through
// fontFor, and pop-up button captions are first translated by tr. A pop-up takes its frame from
// makePopupFrame, which brings the modal shield, and its buttons must go in a menu from
// makePopupMenu, whose priority of -160 is asked before the shield's -150.
scene::Label* makeLabel(const std::string& text, const char* font, float size,
                        const scene::Color3B& colour, float wrapWidth,
                        scene::TextAlignment alignment) {
  scene::Label* label = scene::Label::createWithTTF(text, fontFor(text, font), size,
                                                    scene::Size(wrapWidth, 0), alignment);
  if (label != nullptr) label->setColor(colour);
  return label;
}

std::string paddedDay(int day) {
  std::string digits = std::to_string(day);
  // Day 7 gets two zeros in front and becomes "007". Negative numbers are left alone, as zeros
  // would land before the minus sign.
  if (day >= 0 && digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits;
}

scene::Sprite* makeScreenBackground() {
  scene::Sprite* background = scene::Sprite::create(skinPicture("_bg.png"));
  if (background == nullptr) return nullptr;
  const scene::Rect area = visibleRect();
  const scene::Size size = background->getContentSize();
  const float scale = BackgroundLayer::coverScale(size, area.size, false);
  background->setScale(scale);
  background->setPosition(visibleCentre());
  if (scene::Sprite* banner = scene::Sprite::create("banner_bg.png")) {
    // The strip lies along the lower edge of the visible area, which is the picture's own lower
    // edge unless covering a wider screen crops the picture.
    const scene::Vec2 centre = visibleCentre();
    banner->setAnchorPoint({0, 0});
    // World points are turned into the picture's own units, since the strip is its child. With a
    // 640x960 picture over a 768x1024 area at the origin, the scale is 1.2 and the centre (384,
    // 512): x is -320 + 320 = 0 and y is -426.7 + 480 = 53.3, the height at which the visible area
    // cuts the picture.
    banner->setPosition((area.origin.x - centre.x) / scale + size.width / 2,
                        (area.origin.y - centre.y) / scale + size.height / 2);
    // Dividing by the picture's scale cancels it: the strip spans the visible width and keeps its
    // own height on screen.
    banner->setScale(area.size.width / scale / banner->getContentSize().width, 1.0f / scale);
    background->addChild(banner, 1);
  }
  return background;
}

scene::Sprite* makePopupFrame(const std::string& picture) {
  scene::Sprite* frame = scene::Sprite::create(picture);
  if (frame == nullptr) return nullptr;
  frame->setPosition(visibleCentre());
  ModalShield::attachTo(frame);
  return frame;
}

scene::MenuItemSprite* makePopupButton(const std::string& captionKey, float fontSize,
                                       const scene::MenuItem::Callback& callback,
                                       const char* font) {
  scene::Sprite* normal = scene::Sprite::create(kPopupButton);
  if (normal == nullptr) return nullptr;
  scene::MenuItemSprite* button = scene::MenuItemSprite::create(
      normal, scene::Sprite::create(kPopupButtonPressed), nullptr, callback);
  if (button == nullptr) return nullptr;
  button->setName(captionKey);
  const scene::Size size = button->getContentSize();
  if (scene::Label* label = makeLabel(tr(captionKey), font, fontSize, buttonCaptionColour())) {
    // Shrink a long caption until it fits the button.
    float fitted = fontSize;
    // The limit is nine tenths of the button, 270 on one 300 wide. The size passed in is used as
    // it is, so callers apply "LargeFont" themselves.
    while (label->getContentSize().width > size.width * 0.9f && fitted > 6.0f) {
      fitted -= 1.0f;
      label->setFontSize(fitted);
    }
    label->setPosition(size.width / 2, size.height / 2);
    label->setName("caption");
    button->addChild(label, 1);
  }
  return button;
}

scene::Menu* makeMenuAtOrigin() {
  scene::Menu* menu = scene::Menu::create();
  if (menu != nullptr) menu->setPosition(0, 0);
  return menu;
}

// When the back button cannot be made, the header comes back with null members and a bottom of 0,
// and nothing has been added to the parent. Positions are worked out from the visible area in
// world points, so the parent's own space has to match it.
Header addHeader(scene::Node* parent, const std::string& title,
                 const scene::MenuItem::Callback& onBack, int zOrder) {
  Header header;
  const scene::Rect area = visibleRect();
  scene::Sprite* normal = scene::Sprite::create("button_menu_0.png");
  if (normal == nullptr) return header;
  header.back = scene::MenuItemSprite::create(normal, scene::Sprite::create("button_menu_1.png"),
                                              nullptr, onBack);
  if (header.back == nullptr) return header;
  header.back->setScale(0.165f * area.size.width / header.back->getContentSize().width);
  // Read after setScale, because the bounding box includes the scale: on an area 640 wide the
  // button shows 105.6 wide whatever its picture's size. The position, the title's size and the
  // header's bottom all follow from this.
  const scene::Size shown = header.back->getBoundingBox().size;
  const float top = area.origin.y + area.size.height;
  header.back->setPosition(area.origin.x + 10 + shown.width / 2, top - 10 - shown.height / 2);
  header.menu = makeMenuAtOrigin();
  header.menu->addChild(header.back);
  parent->addChild(header.menu, zOrder);
  header.title =
      makeLabel(title, kBoldFont, 0.42f * shown.height * keys::LargeFont.get(), darkColour());
  if (header.title != nullptr) {
    // Anchored at the middle of its right edge, the title grows leftwards and stays level with the
    // button's centre.
    header.title->setAnchorPoint({1.0f, 0.5f});
    header.title->setPosition(area.origin.x + area.size.width - 24, top - 10 - shown.height / 2);
    parent->addChild(header.title, zOrder);
  }
  header.bottom = top - 10 - shown.height;
  return header;
}

scene::ScrollView* makeVerticalScrollView(const scene::Size& viewSize, float contentHeight) {
  scene::ScrollView* view = scene::ScrollView::create(viewSize);
  if (view == nullptr) return nullptr;
  view->setDirection(scene::ScrollView::Direction::Vertical);
  setScrollContentHeight(view, contentHeight);
  return view;
}

void setScrollContentHeight(scene::ScrollView* view, float contentHeight) {
  const scene::Size size = view->getViewSize();
  // With a view 400 high, content of 250 gets a container of 400 and content of 900 one of 900.
  // The size is set before the offset, so that the minimum offset is taken from the new height.
  view->setContainerSize({size.width, std::max(contentHeight, size.height)});
  view->setContentOffset(view->getMinContainerOffset());
}

scene::Menu* makePopupMenu() {
  scene::Menu* menu = makeMenuAtOrigin();
  if (menu != nullptr) menu->setTouchPriority(kPopupMenuPriority);
  return menu;
}

void setItemsEnabled(scene::Menu* menu, bool enabled) {
  if (menu == nullptr) return;
  for (scene::Node* child : menu->getChildren()) {
    // Children that are not menu items are passed over.
    if (auto* item = dynamic_cast<scene::MenuItem*>(child)) item->setEnabled(enabled);
  }
}

bool replaceWithFade(scene::Scene* next, float seconds) {
  if (next == nullptr) return false;
  scene::Director* director = scene::Director::getInstance();
  // With no scene running there is nothing to fade from, so `next` starts at once and `seconds` is
  // not used.
  if (director->getRunningScene() == nullptr) {
    director->runWithScene(next);
    return true;
  }
  director->replaceScene(scene::TransitionCrossFade::create(seconds, next));
  return true;
}

// Takes the unscaled size and uses `font` as given; makeLabel does the reverse, expecting a size
// already scaled and choosing the font by the text.
scene::Label* scaledLabel(const std::string& text, const char* font, float baseSize,
                          const scene::Color3B& colour) {
  scene::Label* result = scene::Label::createWithTTF(text, font, fontSize(baseSize));
  if (result) result->setColor(colour);
  return result;
}

scene::Sprite* popupPicture(const std::string& picture) {
  scene::Sprite* sprite = scene::Sprite::create(picture);
  if (sprite) sprite->setAnchorPoint(scene::Vec2(0.5f, 0.5f));
  return sprite;
}

std::string cutCaption(const std::string& caption, std::size_t maxChars) {
  if (maxChars == 0) return caption;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so a cut falls on a
    // character's first byte. "第12" with maxChars 2 is cut at byte 4, giving "第1...", while a text
    // of exactly maxChars characters is returned whole.
    if ((static_cast<unsigned char>(caption[i]) & 0xC0) == 0x80) continue;
    if (chars == maxChars) return caption.substr(0, i) + "...";
    ++chars;
  }
  return caption;
}

// baseSize must be unscaled: MenuButton multiplies it by "LargeFont" itself, and a size from
// fontSize() would be scaled twice.
scene::MenuItem* captionButton(const std::string& caption,
                               const scene::MenuItem::Callback& callback, float baseSize,
                               std::size_t maxChars) {
  return MenuButton::create(kPopupButton, kPopupButtonPressed, callback,
                            cutCaption(caption, maxChars), baseSize);
}

}  // namespace tarnwick::ui
