// Style.cpp: the shared look: skin, colours, the click sound, the visible area, translations.
#include "widgets/Style.h"

#include "platform/SettingsKeys.h"
#include "platform/SoundEffects.h"
#include "scene/Director.h"
#include "scene/FileUtils.h"
#include "scene/Label.h"
#include "state/LanguageManager.h"
#include "state/ResourceManager.h"

namespace tarnwick::ui {

// Answers questions of look and sound from the stored settings, which are read on each call and
// not kept here; nodes already built keep what they were given. Button captions take their colour
// by skin letter, clicks go through playSound, and fontFor picks a typeface by scanning the text.
std::string skinLetter() {
  return keys::AorBskin.get();
}

std::string skinPicture(const std::string& suffix) {
  return skinLetter() + suffix;
}

scene::Color3B darkColour() {
  return scene::Color3B::fromRgb(static_cast<unsigned>(ResourceManager::getcolorDarkSkinB()));
}

scene::Color3B lightColour() {
  return scene::Color3B::fromRgb(static_cast<unsigned>(ResourceManager::getcolorLightSkinB()));
}

scene::Color3B buttonCaptionColour() {
  return skinLetter() == "A" ? scene::Color3B{177, 225, 235} : lightColour();
}

void playClick() {
  playSound(kClickSound);
}

namespace {
std::function<void(const std::string&)>& soundListener() {
  static std::function<void(const std::string&)> listener;
  return listener;
}
}  // namespace

void setSoundListenerForTesting(std::function<void(const std::string&)> listener) {
  soundListener() = std::move(listener);
}

void playSound(const char* name) {
  if (!keys::Sound.get()) return;
  // The listener is told after the setting is checked but before the file is looked up, so it also
  // hears names whose file is not found.
  if (soundListener()) soundListener()(name);
  const std::string path = scene::FileUtils::getInstance()->fullPathForFilename(name);
  if (!path.empty()) platform::soundEffects().playEffect(path);
}

float fontSize(float base) {
  return base * keys::LargeFont.get();
}

scene::Rect visibleRect() {
  scene::Director* director = scene::Director::getInstance();
  return {director->getVisibleOrigin(), director->getVisibleSize()};
}

scene::Vec2 visibleCentre() {
  const scene::Rect area = visibleRect();
  return {area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2};
}

std::string tr(const std::string& key) {
  return LanguageManager::Translate(key);
}

const char* fontFor(const std::string& text, const char* font) {
  // Decodes just enough UTF-8 to find a character of those scripts (all are 3 or 4 bytes).
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of the character: below 0x80 one byte, below 0xE0 two, below
    // 0xF0 three, otherwise four. The second test below keeps a character cut off at the end of
    // the text from being read past it.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length >= 3 && i + length <= text.size()) {
      // The mask keeps the lead byte's payload, and each following byte adds six bits. For "第" (E7
      // AC AC) cp goes from 0x7 to 0x1EC to 0x7B2C.
      char32_t cp = lead & (length == 3 ? 0x0F : 0x07);
      for (std::size_t k = 1; k < length; ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      }
      if (scene::Label::breaksAnywhere(cp)) return kCjkFont;
    }
    i += length;
  }
  return font;
}

}  // namespace tarnwick::ui
