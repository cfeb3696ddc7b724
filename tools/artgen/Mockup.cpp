// Mockup.cpp: a game screen put together from the generated pictures, for review.
#include "tools/artgen/Mockup.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tools/artgen/Boards.h"
#include "tools/artgen/Canvas.h"

namespace artgen {

namespace {

// Assembles a sample game screen by placing saved pictures and text on one image surface and
// saving that as a PNG. writeMockup owns the surface and context; Painter borrows the context and
// loads each picture from disk when it is placed. Later calls cover earlier ones, so the order of
// the calls is the layering: background, header, board, pieces, highlights, bars, then the
// optional pop-up. A picture that cannot be loaded is reported on stderr and skipped, and the
// return value reflects only whether the final PNG was saved.
class Painter {
 public:
  Painter(cairo_t* cr, std::string dir, double scale)
      : cr_(cr), dir_(std::move(dir)), scale_(scale) {}

  // Draws the picture with its top-left corner at (x, y) design units, scaled by k, rotated by
  // 'degrees' clockwise about its centre. Returns false when the file is missing.
  bool put(const std::string& name, double x, double y, double k = 1.0, double degrees = 0,
           double alpha = 1.0) {
    cairo_surface_t* img = nullptr;
    // The first folder with a loadable picture wins, so a name in wood hides the same name further
    // along. Cairo returns an error surface rather than null on failure, so its status is tested
    // and it is released before the next try.
    for (const char* sub : {"/wood/", "/othello/", "/"}) {
      img = cairo_image_surface_create_from_png((dir_ + sub + name).c_str());
      if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) break;
      cairo_surface_destroy(img);
      img = nullptr;
    }
    if (!img) {
      std::fprintf(stderr, "mockup: %s is missing\n", name.c_str());
      return false;
    }
    // Turns pixels back into design units: 1536 pixels at scale 2 are 768 units.
    const double w = cairo_image_surface_get_width(img) / scale_;
    const double h = cairo_image_surface_get_height(img) / scale_;
    cairo_save(cr_);
    // Moving the origin to the picture's centre makes it turn in place. A 100 x 80 pixel picture
    // at scale 2, k = 1 and (0, 4) has its centre at (25, 24); drawing from (-50, -40) at half
    // size puts its corner back at (0, 4).
    cairo_translate(cr_, x + w * k / 2, y + h * k / 2);
    cairo_rotate(cr_, degrees * 3.14159265358979 / 180);
    cairo_scale(cr_, k / scale_, k / scale_);
    cairo_set_source_surface(cr_, img, -w * scale_ / 2, -h * scale_ / 2);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
    cairo_surface_destroy(img);
    return true;
  }

 private:
  cairo_t* cr_;
  std::string dir_;
  double scale_;
};

// Maps a FEN-style letter, upper case for white, to a file name ending that the caller puts after
// the style prefix. Other characters, such as '.', give null, meaning an empty square.
const char* pieceFile(char c) {
  switch (c) {
    case 'P':
      return "_white_pawn.png";
    case 'p':
      return "_black_pawn.png";
    case 'N':
      return "_white_knight.png";
    case 'n':
      return "_black_knight.png";
    case 'B':
      return "_white_bishop.png";
    case 'b':
      return "_black_bishop.png";
    case 'R':
      return "_white_rook.png";
    case 'r':
      return "_black_rook.png";
    case 'Q':
      return "_white_queen.png";
    case 'q':
      return "_black_queen.png";
    case 'K':
      return "_white_king.png";
    case 'k':
      return "_black_king.png";
  }
  return nullptr;
}

}  // namespace

int writeMockup(const std::string& dir, double scale, const std::string& style, bool popup,
                const std::string& outPath) {
  const double W = 768, H = 1024;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(W * scale),
                                                  static_cast<int>(H * scale));
  cairo_t* cr = cairo_create(s);
  // From here on coordinates are design units, and Painter divides by the same scale so that
  // picture pixels match surface pixels at k = 1.
  cairo_scale(cr, scale, scale);
  Painter p(cr, dir, scale);
  const Colour dark = Colour::hex(0x182636);
  p.put("A_bg.png", 0, 0);
  // Header: menu button, frame with move and score, puzzle badge.
  p.put("button_menu_0.png", 0, 4);
  p.put("frame_ingame.png", 120, 4);
  p.put("separator.png", 382, 17);
  centredText(cr, "MOVE 1", 250, 49, 33, true, dark);
  centredText(cr, "1742", 515, 49, 33, true, dark);
  p.put("icon_level_number.png", 648, 4);
  centredText(cr, "No.", 708, 29, 22, true, Colour::hex(0xFFFFFF));
  centredText(cr, "042", 708, 64, 32, true, dark);
  p.put("line.png", 0, 98);
  // Board and a position (a two-mover from the catalogue's style of play).
  const double k = W / kBoardSize, top = 108;
  // Stretches the 674-unit board to the full 768 width, a factor of about 1.14. Pieces and
  // highlights use the same k to stay on their squares.
  p.put("A_chessboard.png", 0, top, k);
  // Row 0 is the top rank and column 0 the a-file, so the R in row 1, column 2 stands on c7.
  const char* rows[8] = {"....k...", "..R.....", "...K....", "........",
                         "......B.", ".....N..", "p.......", "........"};
  // The board's bottom margin is the known one, so the top margin is what remains: 674 - 58 - 584
  // = 32.
  const double innerTop = kBoardSize - kBoardBottom - kBoardInner;
  for (int r = 0; r < 8; ++r) {
    for (int f = 0; f < 8; ++f) {
      const char* file = pieceFile(rows[r][f]);
      if (!file) continue;
      // For the rook at r = 1, f = 2, x is (45 + 146) * k, about 218, and y is 108 + (32 + 73) *
      // k, about 228.
      p.put(style + file, (kBoardLeft + f * kSquare) * k, top + (innerTop + r * kSquare) * k, k);
    }
  }
  // A selected rook and its targets, in the board layer's translucent green.
  cairo_set_source_rgba(cr, 0, 1, 0, 50 / 255.0);
  // Covers the rook's rank except its own file, 2. Changing the rook's place in rows means
  // changing this list and the row offset below.
  for (int f : {0, 1, 3, 4, 5, 6, 7}) {
    cairo_rectangle(cr, (kBoardLeft + f * kSquare) * k, top + (innerTop + kSquare) * k, kSquare * k,
                    kSquare * k);
  }
  cairo_fill(cr);
  p.put("line.png", 0, top + W + 2);
  // Star bar: frame with three stars, undo, hint.
  const double bar = top + W + 12;
  p.put("frame_ingame.png", 0, bar);
  // Two full stars and one empty, 80 units apart.
  for (int i = 0; i < 3; ++i)
    p.put(i < 2 ? "A_star_full.png" : "A_star_empty.png", 150 + i * 80, bar + 6, 0.95);
  // Drawn at 40% opacity to look unavailable; the 0 is the rotation, given only to reach the alpha
  // argument.
  p.put("button_undo_0.png", 528, bar, 1.0, 0, 0.4);
  p.put("button_hint_0.png", 648, bar);
  p.put("banner_bg.png", 0, H - 48);

  if (popup) {
    // The pop-up is laid out at 480 x 560 units and enlarged by pk, about 1.37, to roughly 656 x
    // 766. It is centred across the screen and over the board's height.
    const double pk = 1.2 * k, pw = 480 * pk, ph = 560 * pk;
    const double px = (W - pw) / 2, py = top + (W - ph) / 2;
    // Dims what has been drawn so far, so it has to come before the pop-up's own pictures.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_paint(cr);
    p.put("popup_success.png", px, py, pk);
    centredText(cr, "SOLVED!", W / 2, py + 60 * pk, 40, true, dark);
    centredText(cr, "Score", W / 2 - 90, py + 125 * pk, 26, false, dark);
    centredText(cr, "1742", W / 2 + 90, py + 125 * pk, 28, true, dark);
    const double ws = 220 * 0.9 * pk, wx = (W - ws) / 2, wy = py + ph * 0.42 - ws / 2;
    p.put("A_wheel_bg.png", wx, wy, 0.9 * pk);
    // The segments share one position and turn about the picture's centre in steps of 51.5
    // degrees, close to 360 / 7. The first three use the other picture, matching the 3/7 label.
    for (int i = 0; i < 7; ++i)
      p.put(i < 3 ? "A_wheel_7_1.png" : "A_wheel_7_2.png", wx, wy, 0.9 * pk, i * 51.5);
    centredText(cr, "3/7", W / 2, wy + ws / 2, 34, true, dark);
    const char* labels[3] = {"Next puzzle", "Replay", "Next line"};
    for (int i = 0; i < 3; ++i) {
      // Centres the button on the assumption that its picture is 200 units wide before the 1.1
      // enlargement. Rows are about 90 units apart.
      const double bx = W / 2 - 100 * 1.1, by = py + ph * 0.655 + i * 72 * pk / 1.1;
      p.put(i == 1 ? "button_default_1.png" : "button_default_0.png", bx, by, 1.1);
      // The middle button uses its second picture, and its label sits two units lower to match.
      centredText(cr, labels[i], W / 2, by + (i == 1 ? 37 : 35), 24, true, Colour::hex(0xB1E1EB));
    }
    p.put("hideButton.png", px + pw * 0.88 - 28, py + ph * 0.06 - 20);
  }
  cairo_destroy(cr);
  // The result is stored before the surface is released, so cleanup happens whether or not the
  // save worked.
  const bool ok = cairo_surface_write_to_png(s, outPath.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok ? 0 : 1;
}

}  // namespace artgen
