// Boards.h: the board pictures, whose inner playing area the board layer relies on.
#pragma once

#include <cairo.h>

namespace artgen {

// The board picture is kBoardSize design units square. Its 8 x 8 playing area starts
// kBoardLeft from the left edge and kBoardBottom from the bottom edge and is kBoardInner wide
// and high: the fractions 0.066765, 0.086053 and 0.8664690 of the picture that the board
// layer places its squares by. a8 is the top-left square and is light.
constexpr double kBoardSize = 674.0;
constexpr double kBoardLeft = 45.0;
constexpr double kBoardBottom = 58.0;
constexpr double kBoardInner = 584.0;
constexpr double kSquare = kBoardInner / 8.0;  // 73

enum class BoardStyle { Wood, Felt, SkinB };

void drawBoard(cairo_t* cr, BoardStyle style);

}  // namespace artgen
