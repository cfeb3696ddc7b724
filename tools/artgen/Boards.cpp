// Boards.cpp: wooden, felt and B-skin boards with their frames and coordinates.
#include "tools/artgen/Boards.h"

#include <cmath>
#include <string>

#include "tools/artgen/Canvas.h"

namespace artgen {

namespace {

// The braces in paintsFor fill these by position, so a new colour or a changed order here has to
// be repeated in each style there.
struct BoardPaints {
  Colour frameLight, frameDark, inlay, light, dark, label;
};

BoardPaints paintsFor(BoardStyle style) {
  switch (style) {
    case BoardStyle::Wood:
      return {Colour::hex(0x6B3F22), Colour::hex(0x3A2112), Colour::hex(0xD8B25A),
              Colour::hex(0xEBCF9B), Colour::hex(0xA8693C), Colour::hex(0xF0DDB0)};
    case BoardStyle::Felt:
      return {Colour::hex(0x5E3920), Colour::hex(0x331D10), Colour::hex(0xD8B25A),
              Colour::hex(0xE4E2BE), Colour::hex(0x3F7550), Colour::hex(0xF0DDB0)};
    case BoardStyle::SkinB:
      return {Colour::hex(0x2A4663), Colour::hex(0x121E2B), Colour::hex(0xBFD4E6),
              Colour::hex(0xDDE7EF), Colour::hex(0x5C80A3), Colour::hex(0xE9F1F8)};
  }
  // A style value without a case gets default colours instead of running off the end of the
  // function.
  return {};
}

// Long, slightly wavy fibres; 'along' picks vertical or horizontal grain.
void grain(cairo_t* cr, Random& rng, double x, double y, double w, double h, bool vertical,
           int lines, double darkAlpha) {
  // Save and restore keep the clip and the line width from leaking into the caller's drawing. The
  // clip is needed because a fibre near the edge can swing up to 2.5 units outside the rectangle.
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_set_line_width(cr, 0.8);
  for (int i = 0; i < lines; ++i) {
    // Position, swing, phase, tone and opacity are drawn from the generator in this order for each
    // fibre. Adding or moving a draw changes the fibres that come after it.
    const double t = rng.uniform();
    const double amp = rng.range(0.5, 2.5);
    const double phase = rng.range(0, 6.28);
    const bool dark = rng.uniform() < 0.7;
    // About 70 % of the fibres are dark brown and the rest pale. darkAlpha scales both kinds: with
    // 0.12 the opacity runs from 0.03 to 0.12.
    cairo_set_source_rgba(cr, dark ? 0.2 : 1, dark ? 0.1 : 0.95, dark ? 0.02 : 0.8,
                          rng.range(0.25, 1.0) * darkAlpha);
    if (vertical) {
      const double gx = x + t * w;
      cairo_move_to(cr, gx, y);
      // Eight straight pieces stand in for the curve. The angle moves on by 0.9 a step, 7.2 in
      // all, so a fibre makes a little more than one full wave of 6.28.
      for (int s = 1; s <= 8; ++s) {
        const double yy = y + h * s / 8;
        cairo_line_to(cr, gx + amp * std::sin(phase + s * 0.9), yy);
      }
    } else {
      const double gy = y + t * h;
      cairo_move_to(cr, x, gy);
      for (int s = 1; s <= 8; ++s) {
        const double xx = x + w * s / 8;
        cairo_line_to(cr, xx, gy + amp * std::sin(phase + s * 0.9));
      }
    }
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Felt: short random flecks instead of fibres.
void felt(cairo_t* cr, Random& rng, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_set_line_width(cr, 0.6);
  // The number is per call, not per area: with one call for each of the 64 squares a board gets
  // 10240 flecks.
  for (int i = 0; i < 160; ++i) {
    const double px = x + rng.uniform() * w, py = y + rng.uniform() * h;
    const double a = rng.range(0, 6.28);
    const bool dark = rng.uniform() < 0.5;
    cairo_set_source_rgba(cr, dark ? 0 : 1, dark ? 0 : 1, dark ? 0 : 1, rng.range(0.04, 0.1));
    cairo_move_to(cr, px, py);
    // Each fleck is 2.2 units long in a random direction; the clip cuts those that would cross
    // into the next square.
    cairo_line_to(cr, px + 2.2 * std::cos(a), py + 2.2 * std::sin(a));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

}  // namespace

// The parts are painted from back to front: frame, inlay, squares, labels. Each one covers some of
// what lies beneath it, so their order cannot be changed freely.
void drawBoard(cairo_t* cr, BoardStyle style) {
  const BoardPaints p = paintsFor(style);
  // A fixed seed for each style repeats the same pattern from run to run. The frame and the
  // squares share this generator, so a change to the number of frame fibres also alters the
  // squares.
  Random rng(style == BoardStyle::Wood ? 11 : style == BoardStyle::Felt ? 23 : 37);
  const double s = kBoardSize;
  const double top = s - kBoardBottom - kBoardInner;  // 32

  // Frame: a bevelled slab with a vertical light falloff and grain.
  roundedRect(cr, 2, 2, s - 4, s - 4, 16);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, s);
  addStop(g, 0, p.frameLight);
  addStop(g, 1, p.frameDark);
  cairo_set_source(cr, g);
  // The path is kept after the fill because the clip below takes the same rounded shape. The
  // context holds its own reference to the gradient, so it can be destroyed right away.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_save(cr);
  // Clipping keeps the fibres inside the rounded corners. It also uses up the path, so the shape
  // is built again for the light outline after the restore.
  cairo_clip(cr);
  grain(cr, rng, 0, 0, s, s, false, 140, style == BoardStyle::SkinB ? 0.05 : 0.12);
  cairo_restore(cr);
  roundedRect(cr, 2, 2, s - 4, s - 4, 16);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);

  // Inlay lines around the playing area.
  cairo_set_line_width(cr, 2.0);
  setColour(cr, p.inlay);
  // Each rectangle grows by its offset on both sides, 9 and 18 here, 4.5 and 9 below, which keeps
  // the lines centred on the playing area.
  cairo_rectangle(cr, kBoardLeft - 9, top - 9, kBoardInner + 18, kBoardInner + 18);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.0);
  cairo_rectangle(cr, kBoardLeft - 4.5, top - 4.5, kBoardInner + 9, kBoardInner + 9);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  // This dark area is filled completely and the squares then cover its middle, leaving a rim 2
  // units wide around them.
  cairo_rectangle(cr, kBoardLeft - 2, top - 2, kBoardInner + 4, kBoardInner + 4);
  cairo_fill(cr);

  // Squares: file f, row r from the top (rank 8 first); a8 is light.
  for (int r = 0; r < 8; ++r) {
    for (int f = 0; f < 8; ++f) {
      const double x = kBoardLeft + f * kSquare, y = top + r * kSquare;
      // The top left square has f + r = 0 and is light; a1 has 0 + 7 = 7 and is dark, and h1 has 7
      // + 7 = 14 and is light.
      const bool light = (f + r) % 2 == 0;
      const Colour base = light ? p.light : p.dark;
      cairo_pattern_t* sq = cairo_pattern_create_linear(x, y, x + kSquare, y + kSquare);
      // Each square runs from 6 % lighter at its top left corner to 6 % darker at the bottom
      // right.
      addStop(sq, 0, base.mix(Colour{1, 1, 1, 1}, 0.06));
      addStop(sq, 1, base.mix(Colour{0, 0, 0, 1}, 0.06));
      cairo_set_source(cr, sq);
      cairo_rectangle(cr, x, y, kSquare, kSquare);
      cairo_fill(cr);
      cairo_pattern_destroy(sq);
      if (style == BoardStyle::Felt) {
        felt(cr, rng, x, y, kSquare, kSquare);
      } else if (style == BoardStyle::Wood) {
        // Alternate the grain direction as a parquet maker would.
        grain(cr, rng, x, y, kSquare, kSquare, (f + r) % 2 == 0, 14, light ? 0.10 : 0.16);
      }
    }
  }

  // Coordinates: files along the bottom margin, ranks in the left margin.
  for (int i = 0; i < 8; ++i) {
    const std::string file(1, static_cast<char>('a' + i));
    // Ranks count down because row 0 is at the top: i = 0 gives '8' and i = 7 gives '1'.
    const std::string rank(1, static_cast<char>('8' - i));
    // i + 0.5 is the middle of a square, so each letter stands centred below its file, and each
    // digit below centred beside its rank.
    centredText(cr, file, kBoardLeft + (i + 0.5) * kSquare, s - kBoardBottom / 2 + 2, 26, true,
                p.label);
    centredText(cr, rank, kBoardLeft / 2, top + (i + 0.5) * kSquare, 24, true, p.label);
  }
}

}  // namespace artgen
