// Pieces.h: the chess piece silhouettes and the three ways they are painted.
#pragma once

#include <cairo.h>

namespace artgen {

enum class PieceKind { Pawn, Knight, Bishop, Rook, Queen, King };

// Flat: even fills with a heavy navy outline, the "2D" (blue) set and the A skin's spares.
// Shaded: turned boxwood and rosewood with light from the upper left and a cast shadow, the
// "3D" (wood) set. SkinB: the flat shapes in the B skin's white and navy.
enum class PieceLook { Flat, Shaded, SkinB };

const char* pieceName(PieceKind kind);  // "pawn", "knight", ... as in the file names

// Paints one piece into the square (0, 0, size, size). The silhouette fills about 86% of the
// square's height and stands on a common base line, so pieces line up along a rank.
void drawPiece(cairo_t* cr, PieceKind kind, bool black, PieceLook look, double size);

}  // namespace artgen
