// Mockup.h: a review aid that lays generated pictures out as a game screen would.
#pragma once

#include <string>

namespace artgen {

// Composes a 768 x 1024 game screen (header, board with a position, star bar, banner and,
// when 'popup' is set, the success pop-up with a 3-of-7 wheel) from the pictures in
// 'resolutionDir' (e.g. build/resources/1536x2048, whose pixel density is 'scale'), using the
// piece style "2D" or "3D". Returns 0 when the PNG was written. Layout follows the game's
// proportions but is only an approximation of the real screens.
int writeMockup(const std::string& resolutionDir, double scale, const std::string& style,
                bool popup, const std::string& outPath);

}  // namespace artgen
