// Icons.cpp: line-art symbols, the coin and the stars.
#include "tools/artgen/Icons.h"

#include <cmath>

namespace artgen {

namespace {
// Draws single-colour symbols, a coin and a star on a 100 x 100 grid that is scaled to the
// requested size s. Each function works from the current origin, so callers translate first, and a
// save/restore pair keeps the scale, colour and line settings from leaking out. Shapes come from
// cairo arcs and lines and from Canvas's path builders. drawIcon passes the coin on to drawCoin,
// which has its own colours.
constexpr double kPi = 3.14159265358979323846;
}

// Call with no path pending: several cases begin with cairo_arc, which would draw a line from a
// leftover current point. s must not be zero, since a zero scale puts the cairo context into an
// error state.
void drawIcon(cairo_t* cr, Icon icon, double s, const Colour& c) {
  cairo_save(cr);
  cairo_scale(cr, s / 100.0, s / 100.0);
  setColour(cr, c);
  // Nine grid units, so an icon with s = 50 has strokes 4.5 wide. Cases that change the width rely
  // on the final restore to undo it.
  cairo_set_line_width(cr, 9);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  switch (icon) {
    case Icon::None:
      break;
    case Icon::Menu:
      for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 22, 30 + i * 20);
        cairo_line_to(cr, 78, 30 + i * 20);
      }
      cairo_stroke(cr);
      break;
    case Icon::Levels:
      // Index i gives column i % 3 and row i / 3; i = 5 lands at (64, 41). Cells of 18 on a pitch
      // of 23 leave gaps of 5 and span 18 to 82.
      for (int i = 0; i < 9; ++i) roundedRect(cr, 18 + (i % 3) * 23, 18 + (i / 3) * 23, 18, 18, 3);
      cairo_fill(cr);
      break;
    case Icon::Hint:
      // Sweeps 270 degrees over the top, from lower left to lower right, leaving the bottom open
      // for the two lines that narrow to the neck.
      cairo_arc(cr, 50, 40, 22, 0.75 * kPi, 2.25 * kPi);
      cairo_line_to(cr, 60, 70);
      cairo_line_to(cr, 40, 70);
      cairo_close_path(cr);
      cairo_stroke(cr);
      cairo_move_to(cr, 41, 82);
      cairo_line_to(cr, 59, 82);
      cairo_stroke(cr);
      cairo_set_line_width(cr, 5);
      cairo_move_to(cr, 50, 30);
      cairo_line_to(cr, 50, 52);
      cairo_stroke(cr);
      break;
    case Icon::Undo:
      // Starts near (29, 47), beside the arrowhead's corner at (24, 42), and runs clockwise for
      // 297 degrees. Moving either one means moving the other.
      cairo_arc(cr, 52, 54, 24, -0.9 * kPi, 0.75 * kPi);
      cairo_stroke(cr);
      polyline(cr, {{16, 26}, {24, 42}, {40, 34}});
      cairo_stroke(cr);
      break;
    case Icon::Reset:
      cairo_arc(cr, 50, 50, 26, -0.85 * kPi, 0.1 * kPi);
      // Stroking here clears the path; otherwise the second arc would be joined to the end of the
      // first by a straight line.
      cairo_stroke(cr);
      cairo_arc(cr, 50, 50, 26, 0.15 * kPi, 1.1 * kPi);
      cairo_stroke(cr);
      polyline(cr, {{66, 70}, {76, 60}, {84, 72}});
      polyline(cr, {{34, 30}, {24, 40}, {16, 28}});
      cairo_stroke(cr);
      break;
    case Icon::Forward:
    case Icon::Play:
      polyline(cr, {{38, 22}, {66, 50}, {38, 78}});
      cairo_stroke(cr);
      break;
    case Icon::Back:
      polyline(cr, {{62, 22}, {34, 50}, {62, 78}});
      cairo_stroke(cr);
      break;
    case Icon::Close:
      cairo_move_to(cr, 28, 28);
      cairo_line_to(cr, 72, 72);
      cairo_move_to(cr, 72, 28);
      cairo_line_to(cr, 28, 72);
      cairo_stroke(cr);
      break;
    case Icon::Down:
      polyline(cr, {{24, 38}, {50, 64}, {76, 38}});
      cairo_stroke(cr);
      break;
    case Icon::Up:
      polyline(cr, {{24, 62}, {50, 36}, {76, 62}});
      cairo_stroke(cr);
      break;
    case Icon::Share:
      cairo_move_to(cr, 30, 50);
      cairo_line_to(cr, 70, 28);
      cairo_move_to(cr, 30, 50);
      cairo_line_to(cr, 70, 72);
      cairo_stroke(cr);
      for (const auto& p : {std::pair{30.0, 50.0}, {70.0, 28.0}, {70.0, 72.0}}) {
        // Without a new sub-path, lines would link the discs and the fill would cover the area
        // between them.
        cairo_new_sub_path(cr);
        cairo_arc(cr, p.first, p.second, 11, 0, 2 * kPi);
      }
      cairo_fill(cr);
      break;
    case Icon::Die: {
      roundedRect(cr, 16, 16, 68, 68, 14);
      cairo_stroke(cr);
      const double pips[5][2] = {{34, 34}, {66, 34}, {50, 50}, {34, 66}, {66, 66}};
      for (const auto& p : pips) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, p[0], p[1], 6.5, 0, 2 * kPi);
      }
      cairo_fill(cr);
      break;
    }
    case Icon::Lock:
      // Cairo links the arc's end at (68, 42) to the right leg; the left leg needs its own move.
      // Both legs end at y = 50, inside the body that starts at 48, so no gap shows.
      cairo_arc(cr, 50, 42, 18, kPi, 2 * kPi);
      cairo_line_to(cr, 68, 50);
      cairo_move_to(cr, 32, 50);
      cairo_line_to(cr, 32, 42);
      cairo_stroke(cr);
      roundedRect(cr, 22, 48, 56, 40, 7);
      cairo_fill(cr);
      break;
    case Icon::Tick:
      cairo_set_line_width(cr, 13);
      polyline(cr, {{20, 52}, {42, 74}, {82, 26}});
      cairo_stroke(cr);
      break;
    case Icon::Star:
      // A five-pointed star reaches further up than down from its centre. At y = 53 with radius 40
      // it spans about 13 to 85, which looks centred in the box.
      starPath(cr, 50, 53, 40, 17);
      cairo_fill(cr);
      break;
    case Icon::Trophy:
      cairo_move_to(cr, 30, 20);
      cairo_line_to(cr, 70, 20);
      cairo_curve_to(cr, 70, 50, 60, 60, 50, 60);
      cairo_curve_to(cr, 40, 60, 30, 50, 30, 20);
      cairo_fill(cr);
      cairo_move_to(cr, 50, 60);
      cairo_line_to(cr, 50, 76);
      cairo_move_to(cr, 34, 80);
      cairo_line_to(cr, 66, 80);
      cairo_stroke(cr);
      cairo_set_line_width(cr, 6);
      cairo_arc(cr, 28, 32, 10, 0.5 * kPi, 1.5 * kPi);
      cairo_stroke(cr);
      // Mirrors the left handle by going backwards from bottom to top through the right side.
      // cairo_arc with these angles would go round the left instead.
      cairo_arc_negative(cr, 72, 32, 10, 0.5 * kPi, -0.5 * kPi);
      cairo_stroke(cr);
      break;
    case Icon::Gear:
      for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        // Teeth begin on the ring's centreline at radius 22, so the ring drawn afterwards covers
        // their inner ends. For i = 2 the tooth runs from (50, 72) to (50, 84).
        cairo_move_to(cr, 50 + 22 * std::cos(a), 50 + 22 * std::sin(a));
        cairo_line_to(cr, 50 + 34 * std::cos(a), 50 + 34 * std::sin(a));
      }
      cairo_set_line_width(cr, 11);
      cairo_stroke(cr);
      cairo_set_line_width(cr, 9);
      cairo_arc(cr, 50, 50, 22, 0, 2 * kPi);
      cairo_stroke(cr);
      break;
    case Icon::Info:
      cairo_arc(cr, 50, 26, 7, 0, 2 * kPi);
      cairo_fill(cr);
      cairo_set_line_width(cr, 12);
      cairo_move_to(cr, 50, 44);
      cairo_line_to(cr, 50, 78);
      cairo_stroke(cr);
      break;
    case Icon::Globe:
      cairo_arc(cr, 50, 50, 32, 0, 2 * kPi);
      cairo_stroke(cr);
      cairo_set_line_width(cr, 5);
      cairo_save(cr);
      cairo_translate(cr, 50, 50);
      cairo_scale(cr, 0.45, 1.0);
      cairo_arc(cr, 0, 0, 32, 0, 2 * kPi);
      // Restoring before the stroke keeps the pen round: the path stays an ellipse 14.4 units to
      // each side, but its line has an even width.
      cairo_restore(cr);
      cairo_move_to(cr, 18, 50);
      cairo_line_to(cr, 82, 50);
      cairo_stroke(cr);
      break;
    case Icon::Coin:
      // Drops the icon scale first, because drawCoin applies s / 100 itself and would otherwise
      // scale twice. Returning here skips the final restore, which keeps saves and restores
      // balanced; c has no effect on the coin.
      cairo_restore(cr);
      drawCoin(cr, s);
      return;
  }
  cairo_restore(cr);
}

void drawCoin(cairo_t* cr, double s) {
  cairo_save(cr);
  cairo_scale(cr, s / 100.0, s / 100.0);
  // The dark disc reaches down to y = 96 and the face above it to 92, so a crescent stays visible
  // below as the coin's thickness.
  cairo_arc(cr, 50, 52, 44, 0, 2 * kPi);
  setColour(cr, Colour::hex(0x7A5414));
  cairo_fill(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(10, 6, 90, 94);
  addStop(g, 0, Colour::hex(0xFFF0A8));
  addStop(g, 0.45, Colour::hex(0xE2B53E));
  addStop(g, 1, Colour::hex(0x9C6C18));
  cairo_arc(cr, 50, 49, 43, 0, 2 * kPi);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // The context holds its own reference to the gradient, so releasing ours here is enough.
  cairo_pattern_destroy(g);
  cairo_arc(cr, 50, 49, 33, 0, 2 * kPi);
  setColour(cr, Colour::hex(0x9C6C18, 0.8));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Centred two units below the face, so the star's extent of about 29 to 69 is balanced around
  // the face's centre at 49.
  starPath(cr, 50, 51, 22, 9.5);
  setColour(cr, Colour::hex(0xB8861F));
  cairo_fill_preserve(cr);
  setColour(cr, Colour::hex(0xFFF3C0, 0.8));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void drawStar(cairo_t* cr, double s, bool full) {
  cairo_save(cr);
  cairo_scale(cr, s / 100.0, s / 100.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Both states share this outline, so a full star covers an empty one of the same size exactly.
  starPath(cr, 50, 54, 46, 20);
  if (full) {
    cairo_pattern_t* g = cairo_pattern_create_linear(10, 8, 80, 96);
    addStop(g, 0, Colour::hex(0xFFF2A6));
    addStop(g, 0.5, Colour::hex(0xE9B83A));
    addStop(g, 1, Colour::hex(0xA8731A));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, Colour::hex(0x7A4E10));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // A smaller star of nearly the same proportions, in translucent cream, lightens the middle.
    starPath(cr, 50, 54, 28, 12);
    setColour(cr, Colour::hex(0xFFF8D0, 0.45));
    cairo_fill(cr);
  } else {
    // The translucent black only darkens what is already there, so the background shows through
    // the hollow.
    setColour(cr, Colour::hex(0x000000, 0.18));
    cairo_fill_preserve(cr);
    setColour(cr, Colour::hex(0x8C6A3A, 0.9));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

}  // namespace artgen
