// Style.h: the look every screen shares: fonts, design colours, the skin, the click, the
// visible area, translated text and the font scale of "LargeFont".
#pragma once

#include <functional>
#include <string>

#include "scene/Color.h"
#include "scene/Geometry.h"

namespace tarnwick::ui {

inline constexpr const char* kBoldFont = "fonts/TrajanProBold.ttf";
inline constexpr const char* kRegularFont = "fonts/Trajan Pro Regular.ttf";
// The Chinese, Japanese and Korean font, used for the whole of any text with those characters.
inline constexpr const char* kCjkFont = "fonts/fallback.ttc";
inline constexpr const char* kClickSound = "snd_set.wav";
inline constexpr const char* kMoveSound = "snd_move.wav";
inline constexpr const char* kCaptureSound = "snd_capture.wav";
inline constexpr const char* kWrongSound = "snd_wrong.wav";
inline constexpr const char* kSuccessSound = "snd_success.wav";
inline constexpr const char* kPopupFrame = "popup.png";
inline constexpr const char* kPopupButton = "button_default_0.png";
inline constexpr const char* kPopupButtonPressed = "button_default_1.png";

// Cross-fade lengths: leaving the main menu, and coming back to it (or opening a puzzle).
inline constexpr float kFadeFromMenu = 0.15f;
inline constexpr float kFadeBack = 0.25f;

// The skin letter ("AorBskin", "B" when missing) and a skin picture: the letter + `suffix`.
std::string skinLetter();
std::string skinPicture(const std::string& suffix);

// The two design colours of the text (dark 0x182636, light white).
scene::Color3B darkColour();
scene::Color3B lightColour();
// The caption colour of every button, pop-up buttons and tabs included: light blue on skin A,
// the light colour on skin B.
scene::Color3B buttonCaptionColour();

// Plays "snd_set.wav" when "Sound" is true; silent without an audio device.
void playClick();
// Plays the sound file `name` (one of the k...Sound names) the same way.
void playSound(const char* name);
// Tests hear which sounds would play (with "Sound" on); null stops listening.
void setSoundListenerForTesting(std::function<void(const std::string&)> listener);

// `base` times the stored "LargeFont".
float fontSize(float base);

// The visible part of the design area, in world points.
scene::Rect visibleRect();
scene::Vec2 visibleCentre();

// The translation of `key` in the language in use.
std::string tr(const std::string& key);

// `font`, or kCjkFont when `text` holds Chinese, Japanese or Korean characters: mixing the two
// typefaces in one text ("第1") shows digits of another weight beside the characters.
const char* fontFor(const std::string& text, const char* font);

}  // namespace tarnwick::ui
