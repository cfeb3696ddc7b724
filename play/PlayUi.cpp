// PlayUi.cpp: labels, buttons, pop-up pictures and the click sound of the play screens.
#include "play/PlayUi.h"

#include "platform/SoundEffects.h"
#include "scene/FileUtils.h"
#include "screens/widgets/MenuButton.h"
#include "state/ResourceManager.h"
#include "state/SettingsKeys.h"

namespace tarnwick::playui {

// Gives the play pop-ups their sound, fonts, colours, labels and buttons. The stored settings are
// read at each call, so a changed Sound or LargeFont affects the next click or label, while a
// label already made keeps its size. button passes its caption through cutCaption first.
void playClick() {
  if (!keys::Sound.get()) return;
  const std::string path = scene::FileUtils::getInstance()->fullPathForFilename("snd_set.wav");
  if (!path.empty()) platform::soundEffects().playEffect(path);
}

float fontSize(float base) { return base * keys::LargeFont.get(); }

scene::Color3B lightColour() {
  return scene::Color3B::fromRgb(static_cast<unsigned>(ResourceManager::getcolorLightSkinB()));
}

scene::Color3B darkColour() {
  return scene::Color3B::fromRgb(static_cast<unsigned>(ResourceManager::getcolorDarkSkinB()));
}

scene::Label* label(const std::string& text, const char* font, float baseSize,
                    const scene::Color3B& colour) {
  scene::Label* result = scene::Label::createWithTTF(text, font, fontSize(baseSize));
  if (result) result->setColor(colour);
  return result;
}

scene::Sprite* popup(const std::string& picture) {
  scene::Sprite* sprite = scene::Sprite::create(picture);
  if (sprite) sprite->setAnchorPoint(scene::Vec2(0.5f, 0.5f));
  return sprite;
}

std::string cutCaption(const std::string& caption, std::size_t maxChars) {
  if (maxChars == 0) return caption;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a cut falls
    // just before a new character and splits none. With maxChars 2, "été" becomes "ét...", while
    // "ét" comes back whole.
    if ((static_cast<unsigned char>(caption[i]) & 0xC0) == 0x80) continue;
    if (chars == maxChars) return caption.substr(0, i) + "...";
    ++chars;
  }
  return caption;
}

scene::MenuItem* button(const std::string& caption, const scene::MenuItem::Callback& callback,
                        float baseSize, std::size_t maxChars) {
  return MenuButton::create(kButtonNormal, kButtonPressed, callback, cutCaption(caption, maxChars),
                            baseSize);
}

}  // namespace tarnwick::playui
