// UiKit.h: the pieces screens and play pop-ups are built from: labels, buttons, pop-up frames,
// the screen header and background, scroll views, menus and the scene change with a cross-fade.
#pragma once

#include <cstddef>
#include <string>

#include "scene/Color.h"
#include "scene/Geometry.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/ScrollView.h"
#include "scene/Sprite.h"
#include "widgets/Style.h"

namespace tarnwick::ui {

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

// A pop-up frame ("popup.png" unless told otherwise) centred on the visible area, with the
// modal shield that dims the screen behind it and keeps its touches; null when the picture is
// missing. Children are placed in the frame's own coordinates.
scene::Sprite* makePopupFrame(const std::string& picture = kPopupFrame);

// A pop-up button from "button_default_0/1.png" captioned with the translation of `captionKey`
// in `font`, in the one caption colour of every button (buttonCaptionColour). The item is named
// after the key, so scripts and tests find it in any language.
scene::MenuItemSprite* makePopupButton(const std::string& captionKey, float fontSize,
                                       const scene::MenuItem::Callback& callback,
                                       const char* font = kBoldFont);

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

// A label with the font size scaled by "LargeFont"; never null (a label without a renderer is
// just empty).
scene::Label* scaledLabel(const std::string& text, const char* font, float baseSize,
                          const scene::Color3B& colour = scene::Color3B::kWhite);
// A pop-up picture anchored at its centre, not yet placed; null when the picture is missing.
scene::Sprite* popupPicture(const std::string& picture);
// A "button_default" button with a caption (cut to `maxChars` characters plus "..." when
// longer and maxChars > 0); null when the picture is missing.
scene::MenuItem* captionButton(const std::string& caption,
                               const scene::MenuItem::Callback& callback, float baseSize = 30.0f,
                               std::size_t maxChars = 0);
// The caption text as a button shows it: the first maxChars characters (UTF-8 code points)
// and "..." when longer.
std::string cutCaption(const std::string& caption, std::size_t maxChars);

}  // namespace tarnwick::ui
