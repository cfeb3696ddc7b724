// PictureNames.h: the file names of the game's pictures, grouped the way they are preloaded.
#pragma once

#include <string>
#include <vector>

namespace tarnwick::pictures {

inline constexpr const char* kSplash = "launchscreen_quillfern.png";

// "bg.png", or "bg_android.jpg" with the othello board style.
std::string background(bool othelloEnabled);
// The pictures of skin "A" (board, the 24 2D and 3D pieces, the A elements) or, for any other
// letter, of skin "B" (overlay, board, the 12 B pieces, the B elements).
std::vector<std::string> skin(const std::string& letter);
// Buttons, windows, icons, stars, hints and frames shared by both skins.
std::vector<std::string> common();
// What the main menu draws first with skin "A" or "B": the skin's background (with its overlay
// for "B"), the banner, the menu buttons (both states), the coin button and the mode switch.
std::vector<std::string> mainMenu(const std::string& letter);
// The screens a menu leads to most often, the puzzle grid and the board: the shared pictures
// and the skin's, without the pop-ups, windows and the settings wheel.
std::vector<std::string> likelyAfterMenu(const std::string& letter);
std::vector<std::string> badges();
// Sprite-frame sheets (property lists naming frames in one texture).
std::vector<std::string> spriteFrameSheets();

// "2D_white_queen.png" and the like: style "2D" or "3D", colour "white" or "black", piece
// "pawn", "knight", "bishop", "rook", "queen" or "king".
std::string piece(const std::string& style, const std::string& colour, const std::string& kind);

}  // namespace tarnwick::pictures
