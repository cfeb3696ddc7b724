// MenuButton.h: an image button with a caption drawn on it.
#pragma once

#include <string>

#include "scene/Label.h"
#include "scene/MenuItem.h"

namespace tarnwick {

// An image item (normal and pressed pictures) with a caption in "fonts/TrajanProBold.ttf",
// centred on the button at z-order 1, coloured (177, 225, 235) for skin "A" and white for skin
// "B". The font size is multiplied by "LargeFont" and then reduced until the caption fits the
// button. Colour and opacity changes cascade to the pictures and the caption. An empty caption
// gives a plain picture button. Game thread only.
class MenuButton : public scene::MenuItemSprite {
 public:
  // Null when the normal picture is missing.
  static MenuButton* create(const std::string& normalImage, const std::string& pressedImage,
                            const Callback& callback, const std::string& caption, float fontSize);
  bool initWithCaption(const std::string& normalImage, const std::string& pressedImage,
                       const Callback& callback, const std::string& caption, float fontSize);

  scene::Label* getCaption() const { return caption; }
  float getFontSize() const { return fontSize; }

  // The caption's share of the button width it may fill.
  static constexpr float kCaptionWidthShare = 0.9f;

 protected:
  MenuButton() = default;

 private:
  scene::Label* caption = nullptr;  // child
  float fontSize = 0.0f;
};

}  // namespace tarnwick
