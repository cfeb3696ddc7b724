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
#include "scene/ScrollView.h"
#include "scene/Sprite.h"

namespace tarnwick::ui {

inline constexpr const char* kBoldFont = "fonts/TrajanProBold.ttf";
inline constexpr const char* kRegularFont = "fonts/Trajan Pro Regular.ttf";
// The Chinese, Japanese and Korean font, used for the whole of any text with those characters.
inline constexpr const char* kCjkFont = "fonts/fallback.ttc";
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

// `font`, or kCjkFont when `text` holds Chinese, Japanese or Korean characters: mixing the two
// typefaces in one text ("第1") shows digits of another weight beside the characters.
const char* fontFor(const std::string& text, const char* font);

// A label, or null when the renderer cannot make one; the colour is applied when given. The
// font is fontFor(text, font).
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

// A pop-up button from "button_default_0/1.png" captioned with the translation of `captionKey`
// in `font`, coloured `colour`. The item is named after the key, so scripts and tests find it
// in any language.
scene::MenuItemSprite* makePopupButton(const std::string& captionKey, float fontSize,
                                       const scene::MenuItem::Callback& callback,
                                       const char* font = kBoldFont,
                                       const scene::Color3B& colour = scene::Color3B::kWhite);

// A menu placed at the origin of its parent, so its items sit in the parent's coordinates.
scene::Menu* makeMenuAtOrigin();

// The header of a screen: the back button ("button_menu_0/1.png") in the top left corner,
// 0.165 of the visible width wide, and the title right-aligned near the top right corner in
// the dark colour at 0.42 of the button's height. `bottom` is the header's lower edge.
struct Header {
  scene::MenuItemSprite* back = nullptr;
  scene::Menu* menu = nullptr;
  scene::Label* title = nullptr;
  float bottom = 0.0f;
};
Header addHeader(scene::Node* parent, const std::string& title,
                 const scene::MenuItem::Callback& onBack, int zOrder = 5);

// A vertical scroll view of `viewSize` whose container is `contentHeight` high, or the view's
// height when the content is shorter (so content laid out from the container's top always
// starts at the top of the view), scrolled to the top.
scene::ScrollView* makeVerticalScrollView(const scene::Size& viewSize, float contentHeight);
// Sets the container's height as above and shows its top.
void setScrollContentHeight(scene::ScrollView* view, float contentHeight);

// The menu of a pop-up's buttons, at the origin of the pop-up: it is asked before the
// screen's own menus and tables (touch priority kPopupMenuPriority), so a pop-up's button wins
// over a button drawn under it.
inline constexpr int kPopupMenuPriority = -160;
scene::Menu* makePopupMenu();

// Sets every item of `menu` enabled or disabled (the menu itself stays enabled).
void setItemsEnabled(scene::Menu* menu, bool enabled);

// Replaces the running scene by `next` with a cross-fade of `seconds`; false (nothing changes)
// when `next` is null.
bool replaceWithFade(scene::Scene* next, float seconds);

}  // namespace tarnwick::ui
