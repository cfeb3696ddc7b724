// Scenery.cpp: backgrounds with paper or felt texture, the banner, logos and the splash.
#include "tools/artgen/Scenery.h"

#include <cmath>

#include "tools/artgen/Canvas.h"

namespace artgen {

namespace {
constexpr double kPi = 3.14159265358979323846;

void vignette(cairo_t* cr, double w, double h, const Colour& edge) {
  cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h * 0.45, std::min(w, h) * 0.25, w / 2,
                                                   h * 0.45, std::hypot(w, h) * 0.6);
  addStop(v, 0, edge.withAlpha(0));
  addStop(v, 1, edge);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
}

// The vane starts at (x, y) and runs len along the local x axis. In cairo y grows downwards, so
// the turn of -0.6 radians lifts the feather to the upper right. The shaft begins 0.12 of len
// behind the vane and sticks out as the writing point.
void quill(cairo_t* cr, double x, double y, double len, const Colour& c) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -0.6);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, len * 0.2, -len * 0.22, len * 0.75, -len * 0.2, len, -len * 0.05);
  cairo_curve_to(cr, len * 0.7, len * 0.05, len * 0.25, len * 0.12, 0, 0);
  setColour(cr, c);
  cairo_fill(cr);
  cairo_move_to(cr, -len * 0.12, len * 0.03);
  cairo_line_to(cr, len * 0.9, -len * 0.06);
  cairo_set_line_width(cr, len * 0.025);
  setColour(cr, c.mix(Colour{1, 1, 1, 1}, 0.6));
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The coordinates are in units of s / 100, so the eye's radius of 2.5 grows with the bird. Filling
// the body also empties the path, so the eye's arc is not joined to the outline.
void finch(cairo_t* cr, double x, double y, double s, const Colour& c) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s / 100, s / 100);
  cairo_move_to(cr, 10, 60);
  cairo_curve_to(cr, 20, 30, 50, 20, 66, 28);  // back
  cairo_curve_to(cr, 72, 18, 84, 18, 90, 26);  // head
  cairo_line_to(cr, 100, 30);                  // beak
  cairo_line_to(cr, 90, 34);
  cairo_curve_to(cr, 88, 56, 64, 70, 40, 68);  // breast
  cairo_line_to(cr, 4, 80);                    // tail
  cairo_close_path(cr);
  setColour(cr, c);
  cairo_fill(cr);
  cairo_arc(cr, 84, 26, 2.5, 0, 2 * kPi);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

// The layers go on in a fixed order: gradient, fibres, chequer, vignette. The round line cap is
// set outside any save, so it stays on the context for whatever the caller strokes next.
void drawBackdrop(cairo_t* cr, Backdrop kind, double w, double h) {
  // Each kind has its own constant seed, so its texture does not depend on the time or on what was
  // drawn before.
  Random rng(kind == Backdrop::Parchment ? 101 : kind == Backdrop::Felt ? 202 : 303);
  Colour top, bottom, edge;
  switch (kind) {
    case Backdrop::Parchment:
      top = Colour::hex(0xF6EBD0);
      bottom = Colour::hex(0xE8D4A8);
      edge = Colour::hex(0x8A6A3A, 0.35);
      break;
    case Backdrop::Felt:
      top = Colour::hex(0xDCE3C4);
      bottom = Colour::hex(0xB9C79C);
      edge = Colour::hex(0x2E4A2A, 0.35);
      break;
    case Backdrop::Navy:
      top = Colour::hex(0x2A4663);
      bottom = Colour::hex(0x101B27);
      edge = Colour::hex(0x000000, 0.4);
      break;
  }
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  addStop(g, 0, top);
  addStop(g, 1, bottom);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // Fibres: long faint strokes for paper, short flecks for felt.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The count does not follow w and h, so a larger canvas gets a thinner scatter of fibres.
  const int count = kind == Backdrop::Felt ? 2600 : 900;
  for (int i = 0; i < count; ++i) {
    // Every fibre takes its random values in the same order, from position to line width. Adding,
    // dropping or moving a call here changes all the fibres that follow.
    const double x = rng.uniform() * w, y = rng.uniform() * h;
    const double a = rng.range(0, 2 * kPi);
    const double len = kind == Backdrop::Felt ? rng.range(2, 5) : rng.range(10, 40);
    const bool dark = rng.uniform() < 0.6;
    cairo_set_source_rgba(cr, dark ? 0.35 : 1, dark ? 0.22 : 1, dark ? 0.08 : 0.95,
                          rng.range(0.02, kind == Backdrop::Navy ? 0.05 : 0.08));
    cairo_set_line_width(cr, rng.range(0.5, 1.4));
    cairo_move_to(cr, x, y);
    // The control points swing 0.4 radians to one side of the heading and 0.3 to the other, which
    // gives a slight S bend, while the end lies exactly len away along a.
    cairo_curve_to(cr, x + len * 0.3 * std::cos(a + 0.4), y + len * 0.3 * std::sin(a + 0.4),
                   x + len * 0.7 * std::cos(a - 0.3), y + len * 0.7 * std::sin(a - 0.3),
                   x + len * std::cos(a), y + len * std::sin(a));
    cairo_stroke(cr);
  }
  // A faint chequer watermark in the middle band, the game's motif.
  cairo_save(cr);
  // Twelve squares span the width whatever the height is. With w = 600 each is 50 wide, and the
  // sixteen rows reach 800 down from their start at 0.08 of h.
  const double sq = w / 12;
  for (int r = 0; r < 16; ++r) {
    for (int f = 0; f < 12; ++f) {
      if ((r + f) % 2) continue;
      cairo_rectangle(cr, f * sq, h * 0.08 + r * sq, sq, sq);
    }
  }
  cairo_set_source_rgba(cr, kind == Backdrop::Navy ? 1 : 0.4, kind == Backdrop::Navy ? 1 : 0.27,
                        kind == Backdrop::Navy ? 1 : 0.1, 0.025);
  cairo_fill(cr);
  cairo_restore(cr);
  // The vignette comes last so that it darkens the fibres and the chequer along with the gradient.
  vignette(cr, w, h, edge);
}

void drawBanner(cairo_t* cr, double w, double h) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  addStop(g, 0, Colour::hex(0x6B3F22));
  addStop(g, 1, Colour::hex(0x2E190C));
  cairo_rectangle(cr, 0, 3, w, h - 3);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  Random rng(7);
  cairo_set_line_width(cr, 0.8);
  for (int i = 0; i < 40; ++i) {
    // The grain bends by at most 2 either way, so a line starting at y = 5 keeps its centre at 3
    // or lower, under the gold strip painted later.
    const double y = rng.range(5, h);
    cairo_move_to(cr, 0, y);
    cairo_curve_to(cr, w * 0.3, y + rng.range(-2, 2), w * 0.7, y + rng.range(-2, 2), w, y);
    cairo_set_source_rgba(cr, 0, 0, 0, rng.range(0.05, 0.15));
    cairo_stroke(cr);
  }
  cairo_rectangle(cr, 0, 0, w, 3);
  setColour(cr, Colour::hex(0xD9B660));
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 6, w, 1);
  setColour(cr, Colour::hex(0xD9B660, 0.6));
  cairo_fill(cr);
}

void drawOverlay(cairo_t* cr, double w, double h) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  addStop(g, 0, Colour::hex(0x0B131C, 0.75));
  addStop(g, 1, Colour::hex(0x0B131C, 0));
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_move_to(cr, w * 0.2, h * 0.35);
  cairo_line_to(cr, w * 0.8, h * 0.35);
  setColour(cr, Colour::hex(0xA9C0D4, 0.7));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The star is filled after the line is stroked, so it covers the line's middle.
  starPath(cr, w / 2, h * 0.35, 9, 4);
  setColour(cr, Colour::hex(0xE9F1F8));
  cairo_fill(cr);
}

void drawMakerLogo(cairo_t* cr, double w, double h) {
  const Colour ink = Colour::hex(0x182636);
  // The quill is sized from h alone and the text is centred from w, so the two stay apart only in
  // a wide box. At 520 by 195 the feather ends near x = 144 and the text is centred on 322.
  quill(cr, h * 0.12, h * 0.85, h * 0.75, Colour::hex(0x3F7550));
  centredText(cr, "QUILLFERN", w * 0.62, h * 0.45, h * 0.28, true, ink);
  centredText(cr, "G A M E S", w * 0.62, h * 0.76, h * 0.14, false, Colour::hex(0x8C6A22));
}

void drawStudioLogo(cairo_t* cr, double w, double h) {
  const Colour ink = Colour::hex(0x182636);
  finch(cr, h * 0.05, h * 0.12, h * 0.8, Colour::hex(0xB0572B));
  centredText(cr, "FINCHWELL", w * 0.64, h * 0.45, h * 0.26, true, ink);
  centredText(cr, "S T U D I O", w * 0.64, h * 0.76, h * 0.14, false, Colour::hex(0x8C6A22));
}

void drawSplash(cairo_t* cr, double w, double h) {
  drawBackdrop(cr, Backdrop::Parchment, w, h);
  cairo_save(cr);
  // The offsets are half of the logo's fixed 520 by 195, which centres it on (w / 2, 0.40 h). Its
  // box clears the rule at 0.56 h once 0.16 h exceeds 97.5, that is from a height of about 610.
  cairo_translate(cr, w * 0.5 - 260, h * 0.40 - 97.5);
  drawMakerLogo(cr, 520, 195);
  cairo_restore(cr);
  cairo_move_to(cr, w * 0.3, h * 0.56);
  cairo_line_to(cr, w * 0.7, h * 0.56);
  setColour(cr, Colour::hex(0xB08A3A));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  centredText(cr, "TARNWICK", w / 2, h * 0.62, 40, true, Colour::hex(0x3E2312));
}

}  // namespace artgen
