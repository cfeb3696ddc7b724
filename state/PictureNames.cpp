// PictureNames.cpp: the picture groups of the two skins and the shared ones.
#include "state/PictureNames.h"

namespace tarnwick::pictures {
namespace {

// Builds lists of picture file names by joining prefixes, element names and suffixes; no file is
// opened and no state is kept, so each call returns a fresh vector. skin() puts together the
// board, the chess pieces named by piece() and the interface parts named by elements(), and
// likelyAfterMenu() filters common() plus skin(). The groups overlap: "banner_bg.png" is in both
// common() and mainMenu(), so a caller walking several lists meets repeats.
const char* const kColours[] = {"black", "white"};
const char* const kPieces[] = {"pawn", "knight", "rook", "bishop", "queen", "king"};

// Skin elements with one picture each; number_tile and piece_shadow exist in skin A only.
const char* const kSingleElements[] = {
    "window_1",         "window_2",         "number_tile", "header",       "popup_bg",
    "popupsmall_bg",    "marker_move",      "marker_ok",   "piece_shadow", "switch_on",
    "switch_off",       "icon_locked",      "wheel_bg",    "wheel_5deg_1", "wheel_5deg_2",
    "bmenu_switch_l_0", "bmenu_switch_r_0",
};

// Buttons with a normal (_0) and a pressed (_1) picture.
const char* const kTwoStateElements[] = {
    "button_menu",
    "button_levels",
    "button_hint",
    "button_undo",
    "button_coin",
    "button_reset",
    "popup_button1",
    "popup_button2",
    "arrow",
    "arrow_back",
    "bmenu1",
    "bmenu2",
    "bmenu3",
    "bmenu4",
    "bmenu5",
    "tributton_left",
    "tributton_center",
    "tributton_right",
    "doublebutton_left",
    "doublebutton_right",
    "bdouble_left",
    "bdouble_right",
    "btriple_left",
    "btriple_center",
    "btriple_right",
};

// The flag and the prefix must describe the same skin. Skin A gets 17 single names, 38 wheel names
// and 50 button names, 105 in all; skin B gets 103.
std::vector<std::string> elements(const std::string& prefix, bool skinA) {
  std::vector<std::string> names;
  for (const char* element : kSingleElements) {
    std::string name = element;
    // The element was copied into a std::string so that == compares text; on the table's raw
    // pointers it would compare addresses.
    if (!skinA && (name == "number_tile" || name == "piece_shadow")) continue;
    names.push_back(prefix + name + ".png");
  }
  // Both ends are included and there is no number 1: 19 numbers with two pictures each. The
  // suffixes are _1 and _2 here, not the _0 and _1 of the buttons.
  for (int n = 2; n <= 20; ++n) {
    names.push_back(prefix + "wheel_" + std::to_string(n) + "_1.png");
    names.push_back(prefix + "wheel_" + std::to_string(n) + "_2.png");
  }
  for (const char* element : kTwoStateElements) {
    names.push_back(prefix + element + "_0.png");
    names.push_back(prefix + element + "_1.png");
  }
  return names;
}

}  // namespace

std::string background(bool othelloEnabled) {
  return othelloEnabled ? "bg_android.jpg" : "bg.png";
}

// Nothing is checked, the parts are only joined: skin B passes its letter as the style, so ("B",
// "white", "king") gives "B_white_king.png".
std::string piece(const std::string& style, const std::string& colour, const std::string& kind) {
  return style + "_" + colour + "_" + kind + ".png";
}

// Only the exact text "A" selects skin A; "a" or an empty string gives skin B. The totals are 1 +
// 24 + 105 = 130 names for A and 2 + 12 + 103 = 117 for B.
std::vector<std::string> skin(const std::string& letter) {
  std::vector<std::string> names;
  if (letter == "A") {
    names.push_back("A_chessboard.png");
    for (const char* style : {"2D", "3D"}) {
      for (const char* colour : kColours) {
        for (const char* kind : kPieces) names.push_back(piece(style, colour, kind));
      }
    }
    // The loop keeps the returned vector alive until it ends, so its strings can be moved out
    // instead of copied.
    for (std::string& name : elements("A_", true)) names.push_back(std::move(name));
  } else {
    names.push_back("B_bg_overlay.png");
    names.push_back("B_chessboard.png");
    for (const char* colour : kColours) {
      for (const char* kind : kPieces) names.push_back(piece("B", colour, kind));
    }
    for (std::string& name : elements("B_", false)) names.push_back(std::move(name));
  }
  return names;
}

// These names carry no skin prefix, which keeps "button_menu_0.png" here apart from
// "A_button_menu_0.png" in skin().
std::vector<std::string> common() {
  return {
      "c_button_0.png",        "c_button_1.png",        "c_button_close_0.png",
      "c_button_close_1.png",  "c_quillfern_logo.png",  "c_window1.png",
      "c_window2_1.png",       "c_window2_2.png",       "c_window2_3.png",
      "icon_die.png",          "icon_level.png",        "icon_level_solved.png",
      "icon_level_locked.png", "icon_level_number.png", "icon_level_mask.png",
      "icon_lock.png",         "icon_coin_mini.png",    "icon_move_empty.png",
      "icon_move_full.png",    "star_full.png",         "star_empty.png",
      "star_mini_empty.png",   "star_mini_full.png",    "hint_step1.png",
      "hint_step2.png",        "checkbox_frame.png",    "checkbox_tick.png",
      "button_default_0.png",  "button_default_1.png",  "button_menu_0.png",
      "button_menu_1.png",     "separator.png",         "line.png",
      "frame_ingame.png",      "frame_settings.png",    "slider_bg.png",
      "slider_handle.png",     "popup_separator.png",   "popup_big.png",
      "popup_success.png",     "banner_bg.png",         "showButton.png",
      "hideButton.png",
  };
}

std::vector<std::string> mainMenu(const std::string& letter) {
  // Any letter but "A" falls back to "B_", in step with the overlay test below and with skin().
  const std::string prefix = letter == "A" ? "A_" : "B_";
  std::vector<std::string> names{prefix + "bg.png", "banner_bg.png"};
  if (letter != "A") names.push_back("B_bg_overlay.png");
  for (const char* element :
       {"bmenu1", "bmenu2", "bmenu3", "bmenu4", "bmenu5", "bmenu_fb", "button_coin"}) {
    names.push_back(prefix + element + "_0.png");
    names.push_back(prefix + element + "_1.png");
  }
  // The switch halves have just a _0 picture, already part of the element name; in the loop above
  // they would get wrong names such as "bmenu_switch_l_0_0.png".
  for (const char* element : {"bmenu_switch_l_0", "bmenu_switch_r_0"}) {
    names.push_back(prefix + element + ".png");
  }
  return names;
}

std::vector<std::string> likelyAfterMenu(const std::string& letter) {
  // Pop-ups, windows and the settings wheel are large and shown seldom: they load when shown.
  auto seldom = [](const std::string& name) {
    // These are substring tests, so "popup" also drops "A_popup_button1_0.png" and "window" drops
    // "c_window1.png". The underscores around "wheel" match names such as "A_wheel_bg.png" and
    // "A_wheel_2_1.png".
    return name.find("_wheel_") != std::string::npos || name.find("popup") != std::string::npos ||
           name.find("window") != std::string::npos;
  };
  std::vector<std::string> names;
  // The group is taken by value because the elements of a braced list are const: with a const
  // reference the move below would silently copy.
  for (std::vector<std::string> group : {common(), skin(letter)}) {
    for (std::string& name : group) {
      if (!seldom(name)) names.push_back(std::move(name));
    }
  }
  return names;
}

// The number in a name is not a unique key: 09 stands in both the week and the month badge.
std::vector<std::string> badges() {
  return {
      "badge_00_locked.png", "badge_01_firstlevel.png", "badge_02_firstlevelfull.png",
      "badge_03_5p.png",     "badge_04_10p.png",        "badge_05_50p.png",
      "badge_06_100p.png",   "badge_07_250p.png",       "badge_08_stars.png",
      "badge_09_week.png",   "badge_09_month.png",
  };
}

std::vector<std::string> spriteFrameSheets() {
  return {"quillfern_games_logo.plist", "finchwell_main_logo.plist"};
}

}  // namespace tarnwick::pictures
