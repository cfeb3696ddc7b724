// ScreenSupport.h: what every menu screen shares: skin pictures, fonts, colours, the click,
// the visible area, labels, pop-up frames and the scene change with a cross-fade.
#pragma once

#include <string>

#include "scene/Color.h"
#include "scene/Geometry.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace tarnwick::ui {

inline constexpr const char* kBoldFont = "fonts/TrajanProBold.ttf";
inline constexpr const char* kRegularFont = "fonts/Trajan Pro Regular.ttf";
inline constexpr const char* kClickSound = "snd_set.wav";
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

// Plays "snd_set.wav" when "Sound" is true; silent without an audio device.
void playClick();

// The visible part of the design area, in world points.
scene::Rect visibleRect();
scene::Vec2 visibleCentre();

// The translation of `key` in the language in use.
std::string tr(const std::string& key);

// A label, or null when the renderer cannot make one; the colour is applied when given.
scene::Label* makeLabel(const std::string& text, const char* font, float size,
                        const scene::Color3B& colour = scene::Color3B::kWhite,
                        float wrapWidth = 0.0f,
                        scene::TextAlignment alignment = scene::TextAlignment::Center);

// The day number written with three digits ("007", "042", "150"); larger days as they are.
std::string paddedDay(int day);

// The background shared by the screens: the skin's "_bg.png" centred on the visible area and
// scaled to cover it, with "banner_bg.png" along its lower edge. Null when the picture is missing.
scene::Sprite* makeScreenBackground();

// A pop-up frame ("popup.png" unless told otherwise) centred on the visible area; null when the
// picture is missing. Children are placed in the frame's own coordinates.
scene::Sprite* makePopupFrame(const std::string& picture = kPopupFrame);

// A pop-up button from "button_default_0/1.png" with a caption in `font`, coloured `colour`.
scene::MenuItemSprite* makePopupButton(const std::string& caption, float fontSize,
                                       const scene::MenuItem::Callback& callback,
                                       const char* font = kBoldFont,
                                       const scene::Color3B& colour = scene::Color3B::kWhite);

// A menu placed at the origin of its parent, so its items sit in the parent's coordinates.
scene::Menu* makeMenuAtOrigin();

// Sets every item of `menu` enabled or disabled (the menu itself stays enabled).
void setItemsEnabled(scene::Menu* menu, bool enabled);

// Replaces the running scene by `next` with a cross-fade of `seconds`; false (nothing changes)
// when `next` is null.
bool replaceWithFade(scene::Scene* next, float seconds);

}  // namespace tarnwick::ui
