// PlayUi.h: the pieces every play pop-up is built from: fonts, colours, labels, buttons, sound.
#pragma once

#include <string>

#include "scene/Color.h"
#include "scene/Label.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace tarnwick::playui {

inline constexpr const char* kBoldFont = "fonts/TrajanProBold.ttf";
inline constexpr const char* kRegularFont = "fonts/Trajan Pro Regular.ttf";
inline constexpr const char* kButtonNormal = "button_default_0.png";
inline constexpr const char* kButtonPressed = "button_default_1.png";

// The click "snd_set.wav", only when the stored "Sound" is on.
void playClick();
// `base` times the stored "LargeFont".
float fontSize(float base);
scene::Color3B lightColour();
scene::Color3B darkColour();
// A label with the font size scaled by "LargeFont"; never null (a label without a renderer is
// just empty).
scene::Label* label(const std::string& text, const char* font, float baseSize,
                    const scene::Color3B& colour = scene::Color3B::kWhite);
// A pop-up picture anchored at its centre; null when the picture is missing.
scene::Sprite* popup(const std::string& picture);
// A "button_default" button with a caption (cut to `maxChars` characters plus "..." when
// longer and maxChars > 0); null when the picture is missing.
scene::MenuItem* button(const std::string& caption, const scene::MenuItem::Callback& callback,
                        float baseSize = 30.0f, std::size_t maxChars = 0);
// The caption text as a button shows it: the first maxChars characters (UTF-8 code points)
// and "..." when longer.
std::string cutCaption(const std::string& caption, std::size_t maxChars);

}  // namespace tarnwick::playui
